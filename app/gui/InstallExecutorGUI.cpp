/*
 * Runs the installer behind a Qt Quick window, from creating the application object to returning
 * the process exit code. Run prepares the session, loads a small loader page and enters the event
 * loop; the page shown is whatever windowSource names. With a splash image, the remaining loading
 * waits until the root object emits splashLoaded, otherwise it starts before the engine loads any
 * page. Both routes end in LoadMainWindow, which creates the presenter, publishes it to QML and
 * switches windowSource. The exit code is collected in exitCode by the completion slot or by
 * SetExitCode, and read once the event loop has ended.
 */
#include "app/gui/InstallExecutorGUI.h"

#include "app/gui/QmlEnums.h"
#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/Manifest.h"
#include "installclient/IInstaller.h"

#include <QIcon>
#include <QOpenGLContext>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTimer>

// The resource bundle lives in this static library; the linker would drop it otherwise.
static void InitGuiResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this function stands outside
    // the ones below.
    Q_INIT_RESOURCE(tarvo_gui);
}

namespace TarvoInstaller {
namespace InstallClient {

namespace {

const QString mainWindowSource = QStringLiteral("qrc:/qml/MainWindow.qml");
const QString splashSource = QStringLiteral("qrc:/qml/Splashscreen.qml");

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : { 16, 20, 24, 32, 40, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/img/app-icon/pellix-%1x%1.png").arg(size));
    return icon;
}

} // namespace

// The order matters: the scaling attribute takes effect only if set before the application object
// exists, and the window icon is set once it does.
InstallExecutorGUI::InstallExecutorGUI(std::unique_ptr<Parser> parser, int argc, char** argv)
    : InstallExecutor(std::move(parser), argc, argv)
{
    InitGuiResources();
    QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    Core::Log::LogMessage(QStringLiteral("Creating QGuiApplication..."));
    // Qt allows one application object at a time. Without this reset, make_unique would build the
    // new one before the assignment destroyed the old one.
    application.reset();
    application = std::make_unique<QGuiApplication>(argumentCount, argumentVector);
    Core::Log::LogMessage(QStringLiteral("QGuiApplication is created."));
    QGuiApplication::setWindowIcon(ApplicationIcon());
}

// The pages go before the presenter they read (no binding sees it vanish), and both before
// the session they point into.
InstallExecutorGUI::~InstallExecutorGUI()
{
    engine.reset();
    presenter.reset();
}

void InstallExecutorGUI::Initialize()
{
    InstallExecutor::Initialize();
}

int InstallExecutorGUI::Run()
{
    // The cast yields null both for a missing application and for one that is not graphical, so
    // one test covers both.
    if (!qobject_cast<QGuiApplication*>(application.get()))
    {
        Core::Log::LogError(QStringLiteral("QGuiApplication is not initialized."));
        return Core::Error;
    }
    if (!installer)
    {
        Core::Log::LogError(
            QStringLiteral("Cannot run the graphical installer: no installer session."));
        return Core::Error;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tarvo.example"));
    try
    {
        installer->SetConsoleMode(false);
        const Core::ReturnCode loaded = installer->LoadConfigurationManifests();
        if (loaded != Core::Success)
        {
            Core::Log::LogError(QStringLiteral(
                "Install executor could not load package manager manifest, exiting."));
            return loaded;
        }
        // Must come before the engine loads QML: Splashscreen is declared CONSTANT, so a page that
        // read it too early would never be told of the change.
        RunPreamble();
    }
    catch (const Core::CoreException& error)
    {
        Core::Log::LogError(error.GetReason());
        // A failed preamble does not end the run. The main window still opens and can learn of the
        // failure through IsPackageValid.
        initializationSuccessful = false;
        LoadMainWindow();
    }
    // Does nothing if LoadMainWindow has already run and created the engine.
    CreateEngine();
    // The loader page can look up installerExecutor as soon as it is loaded, so the property is
    // set before load.
    engine->rootContext()->setContextProperty(QStringLiteral("installerExecutor"), this);
    Core::Log::LogMessage(QStringLiteral("Loading qml..."));
    engine->load(QUrl(QStringLiteral("qrc:/qml/WindowLoader.qml")));
    if (engine->rootObjects().isEmpty())
    {
        Core::Log::LogError(QStringLiteral("Cannot start QML engine with WindowLoader"));
        return Core::Error;
    }
    QObject* root = engine->rootObjects().first();
    if (!root)
    {
        Core::Log::LogError(QStringLiteral("Cannot load the GUI: qml root object is null!"));
        return Core::Error;
    }
    // A zero timer fires only once exec is processing events, so the connection made on the next
    // line is in place before onEventLoopStarted can lead to splashLoaded.
    QTimer::singleShot(0, root, [root] { QMetaObject::invokeMethod(root, "onEventLoopStarted"); });
    connect(root, SIGNAL(splashLoaded()), this, SLOT(FinishLoadingInstaller()));
    Core::Log::LogMessage(QStringLiteral("Qml loaded. Starting the application event loop..."));
    const int result = QGuiApplication::exec();
    Core::Log::LogMessage(QStringLiteral("Qt application finished with code {}"), result);
    // An event loop that ends with a nonzero code overrides whatever was recorded; exitCode counts
    // only when the loop returned 0.
    return result != 0 ? int(Core::Error) : exitCode;
}

// The package is loaded before a product is activated, and the splash image is asked for after
// both. Exceptions of type CoreException thrown in here, including from the route without a
// splash, are caught in Run.
void InstallExecutorGUI::RunPreamble()
{
    LogDownloadCacheChange(ApplyDownloadCacheOption());
    if (parser->IsSet(Parser::PackagePath))
    {
        const QString path = parser->GetValue(Parser::PackagePath);
        Core::Log::LogMessage(
            QStringLiteral("Package path is set. Loading package from '%1'").arg(path));
        installer->LoadPackage(path);
    }
    ActivateNamedProduct();
    splashImage = installer->GetSplashScreen();
    if (!splashImage.isEmpty())
        windowSource = splashSource;
    else
        FinishLoadingInstaller();
}

// The command line names the product first; the download configuration is asked only if it gives
// no id. If the id is still empty, no product is activated and FinishLoadingInstaller can go
// straight to the main window.
void InstallExecutorGUI::ActivateNamedProduct()
{
    QString id = parser->GetValue(Parser::ProductId);
    QString version = parser->GetValue(Parser::ProductVersion);
    QString language = parser->GetValue(Parser::ProductLanguage);
    if (id.isEmpty())
        installer->GetActiveProductFromDownloadConfig(id, version, language);
    if (id.isEmpty())
        return;
    const Core::InstallMode mode = parser->ParseAction(parser->GetValue(Parser::InstallAction));
    // Core::None means that no mode was requested, so the overload without a mode is called
    // instead of passing None on.
    const int result = mode == Core::None
        ? installer->SetActiveProduct(id, version, language)
        : installer->SetActiveProduct(id, version, language, mode);
    Core::Log::LogMessage(
        QStringLiteral("Setting '%1' as active product with action %2 returned %3")
            .arg(DataModel::Manifest::GenerateObjectId(id, version, language))
            .arg(int(mode))
            .arg(result));
}

// May be called from both Run and LoadMainWindow; whichever comes first creates the engine. The
// backend must be chosen here, since Qt accepts the choice only before the first Quick window is
// constructed.
void InstallExecutorGUI::CreateEngine()
{
    if (engine)
        return;
    // Without a usable OpenGL (a virtual display, an offscreen platform) the scene graph
    // would abort the process; it draws in software instead, unless a backend was chosen.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
    {
        // The context serves only to test whether one can be created, and is destroyed at the end
        // of this block.
        QOpenGLContext probe;
        if (!probe.create())
        {
            Core::Log::LogWarning(
                QStringLiteral("No OpenGL context: the window is drawn in software."));
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        }
    }
    Core::Log::LogMessage(QStringLiteral("Creating qml engine..."));
    engine = std::make_unique<QQmlApplicationEngine>();
    Core::Log::LogMessage(QStringLiteral("Qml engine created."));
}

// Reached directly from RunPreamble, or from the splashLoaded signal once the splash window is up.
// Without an active product the main window opens at once; with one, it waits for the package load
// to report back.
void InstallExecutorGUI::FinishLoadingInstaller()
{
    Core::Log::LogMessage(QStringLiteral("Loading installer cache..."));
    installer->LoadInstallerCache();
    Core::Log::LogMessage(QStringLiteral("Installer cache is loaded."));
    if (!installer->IsActiveProductSet())
    {
        LoadMainWindow();
        return;
    }
    // Connected before the load starts, so that a quick completion is not missed. The queued
    // connection delivers the result through the event loop, hence not before exec runs, even if
    // loading finishes inside the call below.
    productLoadConnection =
        connect(installer.get(), &IInstaller::LoadProductUnifiedPackagesComplete, this,
            &InstallExecutorGUI::LoadProductUnifiedPackagesComplete, Qt::QueuedConnection);
    installer->LoadProductUnifiedPackages();
}

void InstallExecutorGUI::LoadProductUnifiedPackagesComplete(bool ok)
{
    initializationSuccessful = ok;
    LoadMainWindow();
}

// Opens the main window after a finished load, without a product, or after a failed preamble. The
// last two never made productLoadConnection, so disconnect returns false there and just the
// warning is logged.
void InstallExecutorGUI::LoadMainWindow()
{
    if (!disconnect(productLoadConnection))
        Core::Log::LogWarning(
            QStringLiteral("Cannot disconnect product ready signal from loading installer window"));
    QmlEnums::RegisterInstallerTypes();
    // UniqueConnection keeps the slot from running twice per completion if this method is called
    // again.
    connect(installer.get(), &IInstaller::installationCompleted, this,
        &InstallExecutorGUI::onInstallActionCompleted, Qt::UniqueConnection);
    Core::Log::LogMessage(QStringLiteral("Creating qml presenter..."));
    // The null parent leaves the unique_ptr as sole owner. Context properties do not take
    // ownership of objects either, so the presenter and the helpers must outlive the pages that
    // use them.
    presenter = std::make_unique<UI::DataPresenter>(installer.get(), nullptr);
    Core::Log::LogMessage(QStringLiteral("Qml presenter is created."));
    CreateEngine();
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("installerData"), presenter.get());
    context->setContextProperty(QStringLiteral("mouseHelper"), &mouseHelper);
    context->setContextProperty(QStringLiteral("utilitiesHelper"), &utilitiesHelper);
    // Changed last, because the signal makes the loader page switch to the main window, whose
    // bindings need the context properties set above.
    windowSource = mainWindowSource;
    emit windowSourceChanged();
}

void InstallExecutorGUI::onInstallActionCompleted(ExecutionStatus status)
{
    const int value = static_cast<int>(status);
    // Rejects values outside 0 to Cancel before the switch; otherwise its default branch would
    // turn an unknown value into Core::Error. The exit code set earlier stays.
    if (value > static_cast<int>(ExecutionStatus::Cancel) || value < 0)
    {
        Core::Log::LogWarning(
            QStringLiteral("Sequence returned execution code %1. Not setting any exit code to "
                           "executor.")
                .arg(value));
        return;
    }
    switch (status)
    {
    case ExecutionStatus::Success:
    case ExecutionStatus::SuccessWithFail:
        exitCode = Core::Success;
        break;
    case ExecutionStatus::Cancel:
        exitCode = Core::Cancel;
        break;
    // The remaining values in range, neither a success nor a cancel, count as errors.
    default:
        exitCode = Core::Error;
        break;
    }
    Core::Log::LogMessage(
        QStringLiteral("Sequence returned execution code %1. Setting exit code %2 to executor.")
            .arg(value)
            .arg(exitCode));
}

void InstallExecutorGUI::SetExitCode(Core::ReturnCode code)
{
    exitCode = code;
    Core::Log::LogMessage(
        QStringLiteral("Setting installer exit code to %1 from GUI").arg(int(code)));
}

bool InstallExecutorGUI::isCurrentProductSpecified() const
{
    return installer && installer->IsActiveProductSet();
}

// False while there is no presenter; afterwards true if the two lists together hold at least one
// entry, for example no warnings and one critical.
bool InstallExecutorGUI::showAfterLoadingPrerequisites() const
{
    return presenter
        && (presenter->GetWarningPrerequisites().size()
               + presenter->GetCriticalPrerequisites().size())
        > 0;
}

void InstallExecutorGUI::SetWindowSource(const QString& source)
{
    // An unchanged source emits nothing, so the page on show is not loaded again.
    if (source == windowSource)
        return;
    windowSource = source;
    emit windowSourceChanged();
}

} // namespace InstallClient
} // namespace TarvoInstaller

// The graphical run mode end to end on the signed sample product: the real main window of
// the embedded pages over the real session, driven as a user would: welcome page with the
// licence accepted, custom components, the consent page, the prerequisite checks, the
// progress page, the success popup and the installed-products page; then the dashboard's
// remove of the product. Runs as nobody; the product goes into the test's temporary folder.

#include "WizardDriver.h"

#include "app/gui/InstallExecutorGUI.h"
#include "installclient/Installer.h"
#include "tests/installclient/SessionFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using InstallClient::InstallExecutorGUI;
using InstallClient::UI::DataPresenter;
using Driver = TarvoInstaller::Test::WizardDriver;

namespace {

constexpr const char* productId = "tarvo.sample.product";

// Does not own the executor. The steps of the wizard run while Run is blocking and reach the
// executor through this pointer, so it has to be set before Run is called.
InstallExecutorGUI* running = nullptr;

// Null until a test has set running, and possibly also while the executor has no presenter yet,
// which is why the first wizard step waits for it.
DataPresenter* Presenter()
{
    return running ? running->GetPresenter() : nullptr;
}

// The mode over a session of the test's own instead of the one beside the program.
class TestedExecutor : public InstallExecutorGUI
{
public:
    using InstallExecutorGUI::InstallExecutorGUI;
    // Takes ownership and replaces the session held so far, so it has to be called before Run;
    // passing null leaves the mode without a session.
    void UseSession(std::unique_ptr<InstallClient::IInstaller> session)
    {
        installer = std::move(session);
    }
};

// The program name is put in front because the parser is given a whole command line, with the
// options starting at the second entry.
std::unique_ptr<InstallExecutorGUI::Parser> ParserFor(const QStringList& options)
{
    auto parser = std::make_unique<InstallExecutorGUI::Parser>();
    EXPECT_TRUE(parser->Parse(QStringList{ "tarvo-installer" } + options));
    return parser;
}

class InstallExecutorGUITest : public SessionFixture
{
protected:
    // The executor is created first from its options alone. The session follows after the base
    // fixture's SetUp, because its manifest and log folder come from that fixture.
    void SetUp() override
    {
        executor = std::make_unique<TestedExecutor>(ParserFor({ "--package-path=" + SamplePackage(),
                                                        QStringLiteral("--product-id=") + productId,
                                                        "--product-ver=1.0.0" }),
            argc, argv);
        SessionFixture::SetUp();
        auto session = std::make_unique<InstallClient::Installer>(WriteInstallerManifest());
        session->SetLogDir(Path("logs"));
        // The session is both sender and receiver, so the connection ends together with it, and
        // the user log is opened each time the current product changes.
        QObject::connect(session.get(), &InstallClient::IInstaller::currentProductChanged,
            session.get(), &InstallClient::IInstaller::OpenUserLogFile);
        executor->UseSession(std::move(session));
    }

    void TearDown() override { executor.reset(); }

    // An enabled control with that text is on the window.
    static std::function<bool()> Showing(const QString& text)
    {
        // The text is captured by value, since the driver calls the returned function long after
        // the argument is gone. The button is searched for anew on each call because pages come
        // and go.
        return [text] { return Driver::Enabled(Driver::FindButton("text", text)); };
    }

    static std::function<void()> Press(const QString& text)
    {
        return [text] { Driver::Activate(Driver::FindButton("text", text)); };
    }

    // These are members placed before the executor, so they outlive it: members are destroyed in
    // reverse order, and the executor was given argc and argv.
    int argc = 1;
    char name[16] = "tarvo-installer";
    char* argv[2] = { name, nullptr };
    std::unique_ptr<TestedExecutor> executor;
};

TEST_F(InstallExecutorGUITest, InstallThroughTheWizardThenRemoveFromTheDashboard)
{
    const QString target = Path("target");
    const QString tool = QDir(target).filePath("bin/sample-tool");
    Driver driver;
    // Each entry holds a name, a condition to wait for and an action to take once it is met. A
    // step's condition therefore has to describe the page that the action before it leads to.
    driver.Start({
        { "welcome page",
            [] { return Driver::FindWithMethod("toggleEula()") != nullptr && Presenter(); },
            [] {} },
        { "licence accepted", [] { return true; },
            [&] {
                QMetaObject::invokeMethod(Driver::FindWithMethod("toggleEula()"), "toggleEula");
                Presenter()->SetInstallationLocation(target);
            } },
        { "custom installation", Showing("Customize"), Press("Customize") },
        { "components page",
            [] { return Driver::Enabled(Driver::FindButton("accessibleName", "Next")); },
            [] { Driver::Activate(Driver::FindButton("accessibleName", "Next")); } },
        { "consent page", Showing("I consent to the collection of my information"),
            Press("I consent to the collection of my information") },
        { "install", Showing("Install"), Press("Install") },
        { "success popup", Showing("Go to Installed Products"),
            [&] {
                // Checked while the popup is still open, so the file is known to be there when the
                // run reports success and before anything else is done.
                EXPECT_TRUE(QFileInfo(tool).isFile());
                Driver::Activate(Driver::FindButton("text", "Go to Installed Products"));
            } },
        { "installed-products page",
            [] {
                return Driver::MainWindow()->property("dashboardShown").toBool()
                    && Presenter()->GetInstalledProducts()->GetInstalledProductsCount() == 1;
            },
            [] {
                // Row 0 is the installed sample product, since the condition above let the step
                // start only with exactly one product in the model.
                auto* product =
                    Presenter()
                        ->GetInstalledProducts()
                        ->index(0, 0)
                        .data(InstallClient::UI::InstalledProductsModel::ProductDataRole)
                        .value<InstallClient::ProductUIModel*>();
                // Parameters of functions written in QML are of type QVariant, so both arguments
                // are wrapped; a call with the bare types would not find the function.
                QMetaObject::invokeMethod(Driver::MainWindow(), "onProductAction",
                    Q_ARG(QVariant, QVariant::fromValue<QObject*>(product)),
                    Q_ARG(QVariant, int(Core::Remove)));
            } },
        { "remove confirmed", Showing("Remove"), Press("Remove") },
        { "removed", Showing("Go to Installed Products"),
            [&] {
                EXPECT_FALSE(QFileInfo::exists(tool));
                Driver::Activate(Driver::FindButton("text", "Go to Installed Products"));
            } },
        { "empty dashboard",
            [] {
                return Driver::MainWindow()->property("dashboardShown").toBool()
                    && Presenter()->GetInstalledProducts()->GetInstalledProductsCount() == 0;
            },
            [] { QMetaObject::invokeMethod(Driver::MainWindow(), "closeWithoutConfirmation"); } },
    });
    running = executor.get();
    // Blocks until the last step closes the window, so the driver has to be started before it and
    // can be questioned only afterwards.
    const int code = executor->Run();
    EXPECT_EQ(driver.Failure(), "") << driver.Done().join(", ").toStdString();
    EXPECT_EQ(driver.Done().size(), 11);
    // The last finished action, a successful remove, sets the exit code.
    EXPECT_EQ(code, int(Core::Success));
}

TEST_F(InstallExecutorGUITest, ExitCodeFollowsTheLastFinishedAction)
{
    struct Case
    {
        int status;
        int code;
    };
    // Each row starts from a code no status gives; statuses above Cancel leave it.
    const QList<Case> cases = { { 0, 1 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 0 }, { 5, 2 },
        { 6, 4 }, { 9, 4 } };
    for (const Case& c : cases)
    {
        // Setting the code anew for each row keeps one row's result from hiding the next. Status 5
        // must turn it into 2, while 6 and 9 must leave the 4 set here.
        executor->SetExitCode(Core::AdminRightsRequired);
        // The slot is found by name and argument type at run time, so the type is written in full
        // to match its signature; the assertion catches a call that found nothing.
        ASSERT_TRUE(QMetaObject::invokeMethod(executor.get(), "onInstallActionCompleted",
            Q_ARG(TarvoInstaller::InstallClient::ExecutionStatus,
                static_cast<InstallClient::ExecutionStatus>(c.status))));
        EXPECT_EQ(executor->GetExitCode(), c.code) << c.status;
    }
    QSignalSpy source(executor.get(), &InstallExecutorGUI::windowSourceChanged);
    executor->SetWindowSource("qrc:/qml/MainWindow.qml");
    executor->SetWindowSource("qrc:/qml/MainWindow.qml");
    EXPECT_EQ(source.count(), 1);
    // The options from SetUp do name a product, yet the executor does not report one before it has
    // been run.
    EXPECT_FALSE(executor->IsProductSpecified());
}

TEST_F(InstallExecutorGUITest, ConfigurationThatCannotLoadEndsBeforeAnyWindow)
{
    executor->UseSession(nullptr);
    EXPECT_EQ(executor->Run(), int(Core::Error));

    // An installer that needs administrator rights, run as nobody.
    auto session = std::make_unique<InstallClient::Installer>(
        WriteInstallerManifest(QJsonObject{ { "adminRightsRequired", true } }));
    session->SetLogDir(Path("logs"));
    // The same executor is used again after a failed Run, which works because each run starts from
    // the session it is given.
    executor->UseSession(std::move(session));
    EXPECT_EQ(executor->Run(), int(Core::AdminRightsRequired));
    // The run ended before the engine and the presenter were made, so there was nothing to show a
    // window for.
    EXPECT_EQ(executor->GetEngine(), nullptr);
    EXPECT_EQ(executor->GetPresenter(), nullptr);
}

} // namespace

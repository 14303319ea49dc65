// Shows one screen with fixture data on a real terminal:
//   tarvo_screen_gallery <welcome|licence|components|consent|progress|dashboard|splash|confirmation> [signal file]
// Every signal the screen emits is appended to the signal file; the first one that is not a
// showing's start or end closes the gallery.

#include <QCoreApplication>
#include <QFile>
#include <QMetaMethod>
#include <QThread>
#include <QTimer>

#include "app/cli/screens/ConfirmationScreenCli.h"
#include "app/cli/screens/DashboardScreenCli.h"
#include "app/cli/screens/EulaScreenCli.h"
#include "app/cli/screens/ProgressScreenCli.h"
#include "app/cli/screens/SoftwareImprovementProgramScreenCli.h"
#include "app/cli/screens/SplashScreenCli.h"
#include "app/cli/screens/ToolsScreenCli.h"
#include "app/cli/screens/WelcomeScreenCli.h"
#include "core/cliwidgets/CliWidget.h"
#include "core/cliwidgets/TerminalLock.h"
#include "tests/app/cli/screens/ComponentFixtures.h"
#include "tests/app/cli/screens/FixtureTranslator.h"

#include <clocale>
#include <cstdio>
#include <curses.h>
#include <functional>
#include <memory>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient::CLI;

namespace {

// Builds the named screen and fills it with fixed data, so that it looks the same on each run. All
// setters run here on the calling thread, before main moves the screen to its own thread. An
// unknown or empty name gives a null pointer, which main turns into the usage text.
std::unique_ptr<BaseScreen> makeScreen(const QString& name)
{
    if (name == "welcome")
    {
        auto screen = std::make_unique<WelcomeScreenCli>();
        screen->SetDescription("Studio Suite for embedded development");
        screen->SetInstallationLocation("/opt/studio");
        screen->SetInstallationSize(1536LL * 1024 * 1024);
        screen->SetDownloadSize(700LL * 1024 * 1024);
        screen->SetInstallerVersion("3.1.0");
        screen->AddIDE("Eclipse");
        for (const char* component : { "Compiler", "Debugger", "Libraries", "Größenanalyse" })
            screen->AddComponent(component);
        return screen;
    }
    if (name == "licence")
    {
        auto screen = std::make_unique<EulaScreenCli>();
        QString html = "<h1>Licence agreement</h1>";
        // Thirty clauses are more than a 24-row terminal can hold, so the text has to scroll; the
        // entity shows whether HTML is decoded.
        for (int i = 1; i <= 30; ++i)
            html += QStringLiteral("<p>%1. The licensee may use the software &amp; its "
                                   "documentation as this clause says.</p>")
                        .arg(i);
        screen->SetEulaText(html);
        return screen;
    }
    if (name == "consent")
    {
        auto screen = std::make_unique<SoftwareImprovementProgramScreenCli>();
        screen->SetConsentText("The improvement programme collects anonymous data about how "
                               "the installer is used, so that later versions work better.");
        return screen;
    }
    if (name == "progress")
    {
        auto screen = std::make_unique<ProgressScreenCli>();
        screen->showComponentStatus = false;
        // Exactly half of the download is done, and the total lies beyond the range of 32 bits.
        screen->UpdateDownloadProgress("Downloading", 3000000000ull, 6000000000ull);
        screen->UpdateInstallProgress("Installing Compiler", 1, 4);
        return screen;
    }
    if (name == "components")
    {
        auto screen = std::make_unique<ToolsScreenCli>();
        QList<ComponentStruct> list;
        const char* names[] = { "Compiler", "Debugger", "Libraries", "Analyzer", "Größen",
            "Samples", "Documentation" };
        // The first three components are selected. The lines after the loop add a mandatory one
        // and a disabled one with its reason, so that one picture holds several row states.
        for (int i = 0; i < 7; ++i)
            list.append(Test::MakeComponent(names[i], i < 3, i == 1));
        list[2].mandatory = true;
        list[3].disabled = true;
        list[3].reasonBrief = "Needs a newer system library";
        screen->SetComponentList(list);
        screen->UpdateRequiredSize("4.5 GB");
        screen->UpdateAvailableSize("120 GB");
        return screen;
    }
    if (name == "dashboard")
    {
        auto screen = std::make_unique<DashboardScreenCli>();
        QList<BaseProductInfo> products;
        // Ten products with versions from 2021.0 to 2030.0; only the second has an update waiting.
        for (int i = 1; i <= 10; ++i)
        {
            BaseProductInfo product;
            product.name = QStringLiteral("Product %1").arg(i);
            product.version = QStringLiteral("%1.0").arg(2020 + i);
            product.index.id = QStringLiteral("product.%1").arg(i);
            product.updateAvailable = i == 2;
            products.append(product);
        }
        screen->SetProducts(products);
        screen->SetInstallerVersion("3.1.0");
        return screen;
    }
    if (name == "splash")
        return std::make_unique<SplashScreenCli>();
    if (name == "confirmation")
    {
        auto screen = std::make_unique<ConfirmationScreenCli>();
        screen->SetConfirmationText("Do you want to quit the installation?");
        screen->SetConfirmationButtonText("Quit", "Continue");
        return screen;
    }
    return nullptr;
}

} // namespace

// The main thread runs the event loop and logs signals, while the screen lives on a second thread.
// The first signal other than WindowsStarted or WindowsStopped hides the screen, and
// WindowsStopped ends the loop. The exit code is 2 for an unknown screen, 1 for a signal file that
// can't be opened, and otherwise the result of the event loop.
int main(int argc, char** argv)
{
    // Curses takes its character encoding from the locale, so this must come before initscr for
    // names such as "Größen" to be drawn properly.
    std::setlocale(LC_ALL, "");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    Test::FixtureTranslator translator;
    QCoreApplication::installTranslator(&translator);
    BaseScreen::SetProductName("Studio 2.0");
    // A missing argument gives an empty name here, and so the usage text. Both early exits come
    // before initscr, while stderr still writes to an ordinary terminal.
    std::unique_ptr<BaseScreen> screen = makeScreen(args.value(1));
    if (!screen)
    {
        std::fprintf(stderr,
            "usage: %s welcome|licence|components|consent|progress|dashboard|splash|confirmation "
            "[signal file]\n",
            argv[0]);
        return 2;
    }
    QFile signalFile(args.value(2));
    // The signal file is optional: without a second argument the file name is empty and the file
    // is never opened.
    if (!signalFile.fileName().isEmpty() && !signalFile.open(QIODevice::Append))
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(signalFile.fileName()));
        return 1;
    }

    initscr();
    noecho();
    cbreak();
    keypad(stdscr, TRUE);
    // Reading a key now returns at once when none is waiting, instead of blocking the thread that
    // reads.
    nodelay(stdscr, TRUE);
    curs_set(0);
    Core::CliWidgets::InitColorsPairs();

    QThread thread;
    // The move has to come before the thread starts. The screen then belongs to the new thread,
    // and ShowScreen runs there when started is emitted.
    screen->moveToThread(&thread);
    screen->threadStarted = true;
    QObject::connect(&thread, &QThread::started, screen.get(), &BaseScreen::ShowScreen);
    // Goes through the meta-object, inherited methods included, so a new screen needs no code
    // here. Only signals without parameters get a relay. QObject's own destroyed also appears in
    // that form, through its default argument, and is left out by name.
    const QMetaObject* meta = screen->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
    {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal || method.parameterCount() != 0
            || method.name() == "destroyed" || method.name() == "objectNameChanged")
            continue;
        const QByteArray name = method.name();
        // A connection made from a QMetaMethod needs a slot and can't take a lambda. Each signal
        // therefore starts a timer of its own with no delay, whose timeout runs the lambda on the
        // main thread.
        auto* relay = new QTimer(&app); // a receiver object on the main thread
        relay->setSingleShot(true);
        // The name is copied because it ends with this turn of the loop; what is captured by
        // reference lives in main until after exec returns.
        QObject::connect(relay, &QTimer::timeout, &app, [&, name] {
            signalFile.write(name + "\n");
            // Flushed after each signal, so that another process can follow the file while the
            // gallery runs.
            signalFile.flush();
            if (name == "WindowsStopped")
                app.quit();
            else if (name != "WindowsStarted")
                screen->HideWindow();
        });
        // The signal comes from the screen's thread, and a timer may only be started from its own,
        // so the call is queued to the main thread.
        QObject::connect(screen.get(), method, relay,
            relay->metaObject()->method(relay->metaObject()->indexOfSlot("start()")),
            Qt::QueuedConnection);
    }
    thread.start();
    const int result = app.exec();
    // The thread must have finished before endwin, so that nothing draws on a closed terminal, and
    // before the QThread is destroyed, which Qt does not allow while it runs.
    thread.quit();
    thread.wait();
    endwin();
    return result;
}

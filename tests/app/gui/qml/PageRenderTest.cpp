// Loads the main window over the stand-in session, shows each page of the wizard and the
// dashboard, renders it into <build>/pages/<page>.png and checks its key texts, that the
// image is not blank and that QML reported no error.

#include "standin/PageCapture.h"
#include "standin/StandInSession.h"

#include "app/gui/InstallerPage.h"
#include "app/gui/QmlEnums.h"
#include "core/GlobalVariables.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <functional>
#include <memory>

using namespace TarvoInstaller::GuiStandIn;
using TarvoInstaller::InstallClient::UI::InstallerPage;

namespace {

// One page to render. The file name also becomes the test's name, so it must be unique in the
// table. The prepare function may be null; otherwise it adjusts the sample session before the
// window is loaded.
struct PageCase
{
    // GoogleTest finds this function by argument lookup and prints the file name for a case
    // instead of its raw bytes.
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.file; }
    const char* file;
    int page;
    std::function<void(StandInSession&)> prepare;
    QStringList keyTexts;
};

void Mode(StandInSession& session, int mode)
{
    session.data.setProperty("CurrentMode", mode);
}

// The cases choose a step by its index here: 2 is IdeIntegration, 3 TarvoSIP and 4 Install.
const QList<int> installSequence = { InstallerPage::Welcome, InstallerPage::Components,
    InstallerPage::IdeIntegration, InstallerPage::TarvoSIP, InstallerPage::Install };

// Holds no state of its own; each case builds a new session, engine and window in the test body.
class PageRenderTest : public ::testing::TestWithParam<PageCase>
{ };

TEST_P(PageRenderTest, ShowsItsKeyTextsAndRendersAnImage)
{
    const PageCase& pageCase = GetParam();
    // The list of problems is shared by the whole process, so without this a problem from one page
    // would also fail the next.
    QmlProblems::Clear();
    // The session outlives the engine, as the run mode's objects outlive its QML.
    StandInSession session;
    QQmlEngine engine;
    session.FillSample();
    // The default is step 1, Components. It is set before the prepare function runs, so that a
    // case can replace it.
    session.steps.SetPages(installSequence, 1);
    if (pageCase.prepare)
        pageCase.prepare(session);
    // Publishing comes after all preparation and before the window is loaded, so that its first
    // bindings already see the case's values.
    session.Publish(engine);

    QString error;
    // Declared after the engine and the session, so the window is destroyed before both.
    const std::unique_ptr<QQuickWindow> mainWindow = OpenMainWindow(engine, error);
    ASSERT_TRUE(mainWindow) << qPrintable(error);
    QQuickWindow* window = mainWindow.get();

    // The method is called by name, with the page wrapped in a QVariant because that is how QML
    // exposes untyped function parameters. The call returns false if no such method matches.
    ASSERT_TRUE(QMetaObject::invokeMethod(window, "showPage", Q_ARG(QVariant, pageCase.page)));
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(WaitForFrame(*window));

    const QStringList texts = VisibleTexts(window->contentItem());
    // Each expected string must equal a whole entry, not a part of one, so the trailing blank in
    // "Download size: " matters. A failure lists the texts that were found.
    for (const QString& expected : pageCase.keyTexts)
        EXPECT_TRUE(texts.contains(expected)) << qPrintable(expected) << " missing from "
                                              << qPrintable(texts.join(QLatin1String(" | ")));

    const QImage image = Grab(*window);
    // A null image ends the test here, since the checks after it would have nothing to measure.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1280, 720));
    // A flat fill has one colour; the page must show at least 17.
    EXPECT_GT(DistinctColours(image), 16);
    // The image is written even when a text, size or colour check has failed, because those checks
    // do not stop the test. It can then be looked at to find the cause.
    EXPECT_TRUE(SavePng(image, QStringLiteral(TARVO_TEST_BINARY_DIR "/pages"),
        QString::fromUtf8(pageCase.file)));
    // Checked last, so that problems raised while the page is shown and drawn count as well as
    // those from loading.
    EXPECT_TRUE(QmlProblems::Get().isEmpty())
        << qPrintable(QmlProblems::Get().join(QLatin1Char('\n')));
}

// A case without a prepare function uses the sample data with the install sequence at step 1. The
// page shown is chosen separately from the step, so cases that depend on the step set it
// themselves. The remove, modify, repair and download cases change only the mode and keep the
// default steps.
const PageCase pageCases[] = {
    { "welcome", InstallerPage::Welcome, nullptr,
        { "Summary", "What's Included", "\u2022 Sample Compiler (2.1.0)",
            "Select your installation mode", "license agreement", "Recommended Installation",
            "Continue", "Customize", "Installation size: 135 MB", "Download size: 49 MB" } },
    { "components", InstallerPage::Components, nullptr,
        { "Welcome", "Select Components", "Sample Compiler", "Sample Documentation",
            "2.1.0 | 120 MB", "+ Expand all", "Installation Location", "/opt/sample/toolkit" } },
    { "components-download-only", InstallerPage::ComponentsForDownloadOnly,
        [](StandInSession& s) { Mode(s, TarvoInstaller::Core::Download); },
        { "Download size: ", "Download", "Download Location", "/tmp/sample-download",
            "2.1.0 | 40 MB" } },
    { "ide-integration", InstallerPage::IdeIntegration,
        [](StandInSession& s) { s.steps.SetPages(installSequence, 2); },
        { "Integrate IDE", "Would you like to integrate with an IDE? (optional)", "Eclipse* IDE",
            "Use my own Eclipse IDE (user-provided Eclipse)", "Skip Eclipse IDE configuration" } },
    { "software-improvement-program", InstallerPage::TarvoSIP,
        [](StandInSession& s) { s.steps.SetPages(installSequence, 3); },
        { "Tarvo\u00ae Software Improvement Program",
            "I consent to the collection of my information",
            "I do NOT consent to the collection of my information", "Install" } },
    { "install", InstallerPage::Install,
        [](StandInSession& s) { s.steps.SetPages(installSequence, 4); },
        { "Installation in progress", "Sample Compiler", "Sample Runtime", "Cancel" } },
    { "remove", InstallerPage::Remove,
        [](StandInSession& s) { Mode(s, TarvoInstaller::Core::Remove); },
        { "Removal in progress", "Cancel" } },
    { "modify", InstallerPage::Modify,
        [](StandInSession& s) { Mode(s, TarvoInstaller::Core::Modify); },
        { "Modification in progress" } },
    { "repair", InstallerPage::Repair,
        [](StandInSession& s) { Mode(s, TarvoInstaller::Core::Repair); },
        { "Repair in progress" } },
    { "download", InstallerPage::Download,
        [](StandInSession& s) { Mode(s, TarvoInstaller::Core::Download); },
        { "Download in progress" } },
    { "dashboard", InstallerPage::Dashboard,
        [](StandInSession& s) { Mode(s, TarvoInstaller::Core::None); },
        { "Installed Products", "Installed Toolkit", "1.0.0", "Release Notes", "Modify", "More",
            "Update Available", "View log file", "/opt/installed/toolkit", "Select version:" } },
    { "installation-fail", InstallerPage::InstallationFail, nullptr,
        { "Unable to complete installation", "Close and relaunch the installer", "FAQs",
            "Installation Guide", "Developer Forums", "Cannot write to /opt/sample.",
            "View log file", "Quit" } },
    { "prerequisites", InstallerPage::Prerequisites, nullptr,
        { "Prerequisites Check", "Critical Prerequisites", "Warnings" } },
    { "prerequisites-after-loading", InstallerPage::PrerequisitesAfterLoading, nullptr,
        { "Critical Prerequisites", "Warnings", "Quit" } },
    { "proxy", InstallerPage::Proxy, nullptr,
        { "Cannot establish connection with current proxy settings", "Use System Proxy", "No Proxy",
            "Use Custom Proxy", "HTTP Proxy:", "Port:", "Requires Authentification",
            "Username:", "Password:", "Quit" } },
    { "product-update", InstallerPage::ProductUpdate,
        [](StandInSession& s) { Mode(s, TarvoInstaller::Core::Update); },
        { "Downloading product update", "Cancel" } },
};

INSTANTIATE_TEST_SUITE_P(EveryPage, PageRenderTest, ::testing::ValuesIn(pageCases),
    [](const ::testing::TestParamInfo<PageCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so
        // "ide-integration" becomes "ide_integration".
        std::string name = info.param.file;
        for (char& c : name)
            c = c == '-' ? '_' : c;
        return name;
    });

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the first QQuickWindow is made, as the backend cannot be changed
    // afterwards. The software backend draws without a GPU.
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    // Lives until main returns, so the windows and engines that the tests create have an
    // application throughout.
    QGuiApplication app(argc, argv);
    QmlProblems::Install();
    // Done once for the process and before a test loads QML, since imports of the enum module need
    // the registered types.
    TarvoInstaller::InstallClient::QmlEnums::RegisterInstallerTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Every page of the wizard and the dashboard over the real presenter on a session of the
// signed sample product: the pages must find every name they use (no QML error), show the
// product's own texts, and render into <build>/pages-real/<page>.png.

#include "standin/PageCapture.h"
#include "standin/StandInModels.h"

#include "app/gui/InstallerPage.h"
#include "app/gui/MouseHelper.h"
#include "app/gui/QmlEnums.h"
#include "app/gui/UtilitiesHelper.h"
#include "tests/app/gui/PresenterFixture.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

// Q_INIT_RESOURCE declares its function in the enclosing namespace: it must stay global.
static void InitGuiResources()
{
    // Registers the compiled-in bundle so that qrc:/ paths resolve; a bundle linked in from a
    // static library is not registered by itself.
    Q_INIT_RESOURCE(tarvo_gui);
}

namespace TarvoInstaller {
namespace Test {
namespace {

using GuiStandIn::QmlProblems;
using InstallClient::UI::InstallerPage;

// Adds to the presenter fixture what has to stand before an engine loads a page: the resource
// bundle, a renderer, the enum module and the message collector.
class RealPresenterPageTest : public PresenterFixture
{
protected:
    void SetUp() override
    {
        PresenterFixture::SetUp();
        InitGuiResources();
        // Has to come before the first QQuickWindow, because Qt fixes the scene graph backend at
        // that point. The software renderer needs no graphics driver.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        InstallClient::QmlEnums::RegisterInstallerTypes();
        QmlProblems::Install();
    }
};

// Opens the main window once and walks it through the table of pages, so a later page runs on the
// state the earlier ones left. An ASSERT ends the whole walk, while an EXPECT records the failure
// and lets the remaining pages run.
TEST_F(RealPresenterPageTest, EveryPageFindsThePresentersNames)
{
    Start(Core::Install);
    ASSERT_TRUE(presenter->GetCurrentProduct());
    presenter->ConfigurePageSequenceFromWelcome(Core::Install, true);
    const QString product = presenter->GetCurrentProduct()->GetName();
    auto* topLevel = presenter->GetCurrentProductTopLevelComponents();
    // Row 0 is read next, so an empty model has to stop the test here.
    ASSERT_GT(topLevel->rowCount(), 0);
    const QString firstComponent = topLevel->GetData(0, 257).toString();

    // Declared before the engine and therefore destroyed after it; the window, declared last, goes
    // first. QML bindings thus never outlive the objects they name.
    GuiStandIn::StandInExecutor executor;
    InstallClient::UI::MouseHelper mouse;
    InstallClient::UI::UtilitiesHelper utilities;
    QQmlEngine engine;
    // The names must be in the root context before the window is created, since its bindings look
    // them up while loading.
    engine.rootContext()->setContextProperty(QStringLiteral("installerData"), presenter.get());
    engine.rootContext()->setContextProperty(QStringLiteral("installerExecutor"), &executor);
    engine.rootContext()->setContextProperty(QStringLiteral("mouseHelper"), &mouse);
    engine.rootContext()->setContextProperty(QStringLiteral("utilitiesHelper"), &utilities);

    QmlProblems::Clear();
    QString error;
    const std::unique_ptr<QQuickWindow> mainWindow = GuiStandIn::OpenMainWindow(engine, error);
    ASSERT_TRUE(mainWindow) << qPrintable(error);
    QQuickWindow* window = mainWindow.get();

    const struct
    {
        const char* file;
        InstallerPage page;
        // Fragments that must occur in the visible text. An empty list leaves the product name,
        // colour and problem checks to judge the page.
        QStringList keyTexts;
    } pages[] = {
        { "welcome", InstallerPage::Welcome,
            { QStringLiteral("Select your installation mode"),
                QStringLiteral("\u2022 ") + firstComponent } },
        { "components", InstallerPage::Components,
            { QStringLiteral("Select Components"), firstComponent } },
        { "ide-integration", InstallerPage::IdeIntegration,
            { QStringLiteral("None of the selected components support IDE integration.") } },
        { "software-improvement-program", InstallerPage::TarvoSIP,
            { QStringLiteral("I consent to the collection of my information") } },
        { "install", InstallerPage::Install, { QStringLiteral("Installation in progress") } },
        { "prerequisites", InstallerPage::Prerequisites,
            { QStringLiteral("Prerequisites Check") } },
        { "prerequisites-after-loading", InstallerPage::PrerequisitesAfterLoading, {} },
        { "proxy", InstallerPage::Proxy, { QStringLiteral("Use Custom Proxy") } },
        { "installation-fail", InstallerPage::InstallationFail,
            { QStringLiteral("Unable to complete installation") } },
        { "dashboard", InstallerPage::Dashboard, { QStringLiteral("Installed Products") } },
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.file);
        // Starts each page with an empty list, so the check at the end of the pass reports
        // problems under the page that raised them.
        QmlProblems::Clear();
        // A QML function takes its arguments as QVariant, hence the wrapped int. The call returns
        // false when the window has no matching showPage.
        ASSERT_TRUE(QMetaObject::invokeMethod(window, "showPage", Q_ARG(QVariant, int(page.page))));
        ASSERT_TRUE(GuiStandIn::WaitForFrame(*window));
        // Texts are matched within the page's lines: the product's own values follow them.
        const QString shown =
            GuiStandIn::VisibleTexts(window->contentItem()).join(QLatin1Char('\n'));
        for (const QString& expected : page.keyTexts)
        {
            EXPECT_TRUE(shown.contains(expected))
                << qPrintable(expected) << " missing from " << qPrintable(shown);
        }
        if (page.page != InstallerPage::Dashboard)
        {
            EXPECT_TRUE(shown.contains(product)) << qPrintable(product);
        }
        const QImage image = GuiStandIn::Grab(*window);
        // At least 17 sampled colours are needed. A failed grab yields a null image, which counts
        // 0 and fails here too.
        EXPECT_GT(GuiStandIn::DistinctColours(image), 16);
        EXPECT_TRUE(GuiStandIn::SavePng(image, QStringLiteral(TARVO_TEST_BINARY_DIR "/pages-real"),
            QString::fromUtf8(page.file)));
        EXPECT_TRUE(QmlProblems::Get().isEmpty())
            << qPrintable(QmlProblems::Get().join(QLatin1Char('\n')));
    }
}

} // namespace
} // namespace Test
} // namespace TarvoInstaller

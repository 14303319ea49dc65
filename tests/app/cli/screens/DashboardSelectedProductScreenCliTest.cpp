#include "ScreenHarness.h"

#include "app/cli/screens/DashboardSelectedProductScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::ScreenHarness;
using Test::WaitUntil;
using DashboardSelectedProductScreenCliTest = Test::ScreenTest;

TEST_F(DashboardSelectedProductScreenCliTest, ActionsFollowTheShownButtons)
{
    using Screen = DashboardSelectedProductScreenCli;
    struct Case
    {
        const char* name;
        bool download;
        bool update;
        std::vector<const char*> signalOrder; // by Tab then Enter, one button after another
    };
    const std::vector<Case> cases = {
        { "all", true, true,
            { "Back", "Modify", "Remove", "Repair", "Download", "Update", "Quit" } },
        { "without download and update", false, false,
            { "Back", "Modify", "Remove", "Repair", "Quit" } },
    };
    BaseScreen::SetProductName("Studio 2.0");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        terminal.Clear();
        Screen screen;
        BaseProductInfo product;
        product.name = "Studio";
        screen.SetProduct(product);
        screen.getStartedLink = QUrl("https://example.org/start");
        screen.cliLinks = QStringList{ "Docs: https://example.org/docs", "100% %s" };
        screen.showDownloadOnly = c.download;
        screen.showInstallUpdate = c.update;
        ScreenHarness harness(screen);
        for (auto [signal, name] :
            std::vector<std::pair<void (Screen::*)(), const char*>>{ { &Screen::Modify, "Modify" },
                { &Screen::Remove, "Remove" }, { &Screen::Repair, "Repair" },
                { &Screen::Download, "Download" }, { &Screen::Update, "Update" } })
            harness.Record<Screen>(signal, name);
        harness.Show();
        EXPECT_EQ(terminal.Row(3, 2, 17), "Selected product:");
        EXPECT_EQ(terminal.Row(5, 2, 10), "Studio 2.0");
        EXPECT_EQ(terminal.Row(7, 2, 16), "Getting started:");
        EXPECT_EQ(terminal.Row(8, 2, 25), "https://example.org/start");
        EXPECT_EQ(terminal.Row(10, 2, 30), "Docs: https://example.org/docs");
        EXPECT_EQ(terminal.Row(12, 2, 7), "100% %s");
        const std::string row = c.download
            ? "Back  Modify  Remove  Repair  Download only  "
              "Install update        Close"
            : "Back  Modify  Remove  Repair  " + std::string(37, ' ') + "Close";
        EXPECT_EQ(terminal.Row(23, 2, static_cast<int>(row.size())), row);
        for (size_t i = 0; i < c.signalOrder.size(); ++i)
        {
            harness.Press(Key::Tab);
            harness.Press(Key::Enter);
            EXPECT_TRUE(harness.WaitForSignal(c.signalOrder[i])) << c.signalOrder[i];
        }
        EXPECT_TRUE(harness.Hide());
        EXPECT_EQ(screen.GetProduct().name, "Studio");
    }
}

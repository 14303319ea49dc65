#include "ScreenHarness.h"

#include "app/cli/screens/DashboardScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using InstallClient::CLI::BaseProductInfo;
using InstallClient::CLI::DashboardScreenCli;
using Test::ScreenHarness;
using Test::WaitUntil;
using DashboardScreenCliTest = Test::ScreenTest;

namespace {

BaseProductInfo product(const QString& name, const QString& version, bool update = false)
{
    BaseProductInfo info;
    info.name = name;
    info.version = version;
    info.index.id = name;
    info.updateAvailable = update;
    return info;
}

} // namespace

TEST_F(DashboardScreenCliTest, ButtonTextKeepsNameAndVersion)
{
    struct Case
    {
        const char* name;
        QString productName;
        bool update;
        QString text;
    };
    const std::vector<Case> cases = {
        { "fits one row", QString(72, 'n'), false, QString(72, 'n') + " | 1.0" },
        { "padded at 80", QString(74, 'n'), false, QString(74, 'n').leftJustified(80) + "1.0" },
        { "long name not cut", QString(85, 'n'), true,
            QString(85, 'n') + "1.0 (update available)" },
        { "percent kept", "100% %s", true, "100% %s | 1.0 (update available)" },
    };
    DashboardScreenCli screen;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screen.GetProductName(product(c.productName, "1.0", c.update)), c.text);
    }
}

TEST_F(DashboardScreenCliTest, ListScrollsFocusFollowsSelectionAndButtonsEmit)
{
    DashboardScreenCli screen;
    QList<BaseProductInfo> products;
    for (int i = 0; i < 10; ++i)
        products.append(product(QStringLiteral("P%1").arg(i), "1.0"));
    screen.SetProducts(products);
    screen.SetInstallerVersion("3.1");
    BaseProductInfo selected;
    QObject::connect(
        &screen, &DashboardScreenCli::ProductSelected, &screen,
        [&selected](BaseProductInfo info) { selected = info; }, Qt::DirectConnection);
    ScreenHarness harness(screen);
    harness.Record<DashboardScreenCli>(&DashboardScreenCli::ProductSelected, "ProductSelected");
    InstallClient::CLI::BaseScreen::SetProductName("Ignored");
    harness.Show();
    EXPECT_EQ(terminal.Row(0, 0, 22), "  Installed products  ");
    EXPECT_EQ(terminal.Row(4, 2, 8), "P0 | 1.0");
    EXPECT_EQ(terminal.Row(18, 2, 8), "P7 | 1.0");
    EXPECT_EQ(terminal.Row(21, 2, 24), "Installer version: 3.1  ");
    EXPECT_EQ(terminal.Row(23, 2, 5), "Close");
    EXPECT_TRUE(TarvoInstaller::Test::Highlighted(2, 4));
    EXPECT_EQ(terminal.At(80, 4).text, "X");
    harness.Press(KEY_DOWN);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("ProductSelected"));
    EXPECT_EQ(selected.name, "P1");
    EXPECT_TRUE(harness.Hide());

    screen.SetSelectedProduct(products[9].index);
    harness.Show();
    EXPECT_EQ(terminal.Row(18, 2, 8), "P9 | 1.0");
    EXPECT_TRUE(TarvoInstaller::Test::Highlighted(2, 18));
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Quit"));
    EXPECT_TRUE(harness.Hide());

    screen.SetProducts({});
    screen.SetInstallerVersion("");
    harness.Show();
    EXPECT_EQ(terminal.Row(4, 2, 26), "No products are installed.");
    EXPECT_EQ(terminal.Row(21, 2, 9), "         ");
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Quit", 2));
    EXPECT_TRUE(harness.Hide());
}

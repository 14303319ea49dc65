/*
 * Checks the warning shown when a tool that others need is about to be removed. The screen gets
 * component records and parent indexes, looks the names up and offers Remove and Keep. The test
 * reads the drawn list, presses both buttons, and at the end calls MakeUpWarning directly to see
 * how a long list is cut.
 */
#include "ComponentFixtures.h"
#include "ScreenHarness.h"

#include "app/cli/screens/ToolsDeselectionWarningCli.h"
#include "core/cliwidgets/KeyCodes.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::MakeComponent;
using Test::ScreenHarness;
using ToolsDeselectionWarningCliTest = Test::ScreenTest;

TEST_F(ToolsDeselectionWarningCliTest, ListsRequiringComponentsAndReportsTheChoice)
{
    using InstallClient::Index;
    ToolsDeselectionWarningCli screen;
    screen.components = { MakeComponent("A", true), MakeComponent("B", true),
        MakeComponent("Base", true) };
    screen.componentIndex = screen.components[2].model->GetIndex();
    // This id matches no component record. It sits between A and B, and the rows checked below are
    // adjacent, so an unknown parent is skipped without leaving a gap.
    Index missing;
    missing.id = "missing";
    screen.requiredParents = { screen.components[0].model->GetIndex(), missing,
        screen.components[1].model->GetIndex() };
    screen.recommendedAndOptionalParents = { missing };
    std::vector<QString> removed;
    // The direct connection runs the lambda at the moment of emission, and it is made before the
    // recorder below, so the id is stored by the time WaitForSignal returns.
    QObject::connect(
        &screen, &ToolsDeselectionWarningCli::Remove, &screen,
        [&removed](Index index) { removed.push_back(index.id); }, Qt::DirectConnection);
    ScreenHarness harness(screen);
    harness.Record<ToolsDeselectionWarningCli>(&ToolsDeselectionWarningCli::Remove, "Remove");
    harness.Record<ToolsDeselectionWarningCli>(&ToolsDeselectionWarningCli::Keep, "Keep");
    harness.Show();
    EXPECT_EQ(terminal.Row(9, 2, 25), "This tool is required by:");
    EXPECT_EQ(terminal.Row(10, 0, 10), "        A ");
    EXPECT_EQ(terminal.Row(11, 0, 10), "        B ");
    EXPECT_EQ(terminal.Row(12, 0, 31), "  Removing it removes them too.");
    EXPECT_EQ(terminal.Row(23, 2, 14), "Remove    Keep");
    harness.Press(Key::Enter); // nothing focused yet
    harness.Press(Key::Tab);
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Remove"));
    EXPECT_EQ(removed, std::vector<QString>{ "base" });
    harness.Press(KEY_BTAB); // from Remove round to Keep
    harness.Press(Key::Enter);
    EXPECT_TRUE(harness.WaitForSignal("Keep"));
    // One Remove in total also proves that the Enter pressed before any focus emitted nothing.
    EXPECT_EQ(harness.Count("Remove"), 1u);
    EXPECT_TRUE(harness.Hide());

    QList<Index> many;
    for (int i = 0; i < 20; ++i)
    {
        screen.components.append(MakeComponent(QStringLiteral("P%1").arg(i), true));
        many.append(screen.components.last().model->GetIndex());
    }
    // Twenty parents on lines of their own would need at least nineteen breaks; twelve show that
    // the list is cut short.
    const std::string text = screen.MakeUpWarning(screen.componentIndex, many, {});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
}

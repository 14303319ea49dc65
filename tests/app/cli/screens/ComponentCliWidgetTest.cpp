#include <QSignalSpy>

#include "ComponentFixtures.h"
#include "tests/core/cliwidgets/HeadlessTerminal.h"

#include "core/cliwidgets/KeyCodes.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient::CLI;
using Test::MakeComponent;

TEST(ComponentCliWidgetTest, RowTextFollowsTheRecord)
{
    struct Case
    {
        const char* name;
        bool selected, installed, disabled, mandatory, upgraded;
        std::string text;
    };
    const std::vector<Case> cases = {
        { "selected installed", true, true, false, false, true,
            "[x] Compiler 2.1 | 1.5 GB <already installed>" },
        { "to be removed", false, true, false, false, false, "[ ] Compiler 2.1 <will be removed>" },
        { "upgraded", true, false, false, false, true,
            "[x] Compiler 2.1 | 1.5 GB <will be upgraded>" },
        { "not selected upgrade", false, false, false, false, true, "[ ] Compiler 2.1" },
        { "mandatory", true, false, false, true, false, "x Compiler 2.1 | 1.5 GB" },
        { "disabled", false, false, true, false, false, "Compiler 2.1" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ComponentStruct record = MakeComponent("Compiler", c.selected, c.installed);
        record.disabled = c.disabled;
        record.mandatory = c.mandatory;
        record.hasUpgradedVersions = c.upgraded;
        ComponentCliWidget row(record, { 0, 0 }, 77);
        EXPECT_EQ(row.GetFullText(), c.text);
    }
}

TEST(ComponentCliWidgetTest, KeysAndClicksBecomeRequests)
{
    TarvoInstaller::Test::HeadlessTerminal::Instance().Clear();
    ComponentCliWidget row(MakeComponent("Compiler", false), { 0, 0 }, 77);
    QSignalSpy select(&row, &ComponentCliWidget::Select);
    QSignalSpy deselect(&row, &ComponentCliWidget::Deselect);
    QSignalSpy expand(&row, &ComponentCliWidget::Expand);
    QSignalSpy collapse(&row, &ComponentCliWidget::Collapse);
    row.OnClicked();
    EXPECT_EQ(select.count(), 1);
    EXPECT_TRUE(row.ProcessInput('e'));
    EXPECT_TRUE(row.ProcessInput(10));
    EXPECT_FALSE(row.ProcessInput('c'));
    EXPECT_EQ(expand.count(), 2);
    row.expandedView = true;
    EXPECT_TRUE(row.ProcessInput(Core::CliWidgets::Key::Escape));
    EXPECT_TRUE(row.ProcessInput(KEY_LEFT));
    EXPECT_TRUE(row.ProcessInput(10));
    EXPECT_EQ(collapse.count(), 2);
    EXPECT_EQ(expand.count(), 2);

    ComponentStruct disabled = MakeComponent("Compiler", true);
    disabled.disabled = true;
    disabled.reasonBrief = QString(160, 'r');
    row.Update(disabled);
    row.OnClicked();
    EXPECT_EQ(deselect.count(), 0);
    EXPECT_EQ(row.GetActualHeight(), 6u);
    disabled.reasonBrief.clear();
    row.Update(disabled);
    EXPECT_EQ(row.GetActualHeight(), 4u);
}

#include "HeadlessTerminal.h"

#include "core/cliwidgets/ProgressWidgets.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::CliWidgets;
using TarvoInstaller::Test::HeadlessTerminal;

namespace {

std::string bar(int hashes, int dashes, const char* percentage)
{
    return std::string(static_cast<size_t>(hashes), '#')
        + std::string(static_cast<size_t>(dashes), '-') + percentage;
}

} // namespace

TEST(ProgressWidgetsTest, BarShowsTruncatedPercentage)
{
    struct Case
    {
        const char* name;
        uint64_t current;
        uint64_t total;
        std::string bar;
    };
    const std::vector<Case> cases = {
        { "half", 100, 200, bar(36, 37, "  50%") },
        { "over the total", 250, 200, bar(73, 0, " 100%") },
        { "a third", 1, 3, bar(24, 49, "  33%") },
        { "zero total counts as 100", 50, 0, bar(36, 37, "  50%") },
        { "large counts", 3000000000ull, 6000000000ull, bar(36, 37, "  50%") },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ProgressCliWidget progress({ 2, 5 }, 80, true, WhiteOnBlack, YellowOnBlack);
        EXPECT_EQ(progress.GetBarText(), bar(0, 73, "   0%"));
        progress.UpdateProgress("Download", c.current, c.total);
        EXPECT_EQ(progress.GetBarText(), c.bar);
    }
}

TEST(ProgressWidgetsTest, LabelFillsOrIsCutToTheBarWidth)
{
    HeadlessTerminal::Instance().Clear();
    ProgressCliWidget progress({ 2, 5 }, 80, false, WhiteOnBlack, YellowOnBlack);
    progress.UpdateProgress(QString(78, 'a'), 0, 10);
    EXPECT_EQ(progress.GetLabelText(), std::string(78, 'a'));
    progress.UpdateProgress(QString(79, 'b'), 10, 10);
    EXPECT_EQ(progress.GetLabelText(), std::string(74, 'b') + " ...");
    EXPECT_EQ(progress.GetBarText(), std::string(78, '#'));
    EXPECT_EQ(HeadlessTerminal::Instance().Row(5, 2, 78), std::string(74, 'b') + " ...");
    progress.UpdateProgress("100% %s", 0, 10);
    EXPECT_EQ(HeadlessTerminal::Instance().Row(5, 2, 8), "100% %s ");

    ProgressCliWidget narrow({ 2, 5 }, 2, true, WhiteOnBlack, YellowOnBlack);
    narrow.UpdateProgress("abcdef", 1, 2);
    EXPECT_EQ(narrow.GetLabelText(), "a ...");
    EXPECT_EQ(narrow.GetBarText(), "  50%");
}

TEST(ProgressWidgetsTest, TableShowsShortenedRowsAndBlanksTheRest)
{
    HeadlessTerminal::Instance().Clear();
    ComponentsCliWidget table({ 2, 4 }, { 80, 15 }, WhiteOnBlack, YellowOnBlack);
    table.DrawWidget();
    EXPECT_EQ(HeadlessTerminal::Instance().Row(4, 2 + 64, 6), "STATUS");
    EXPECT_EQ(HeadlessTerminal::Instance().Row(5, 2, 78), std::string(78, '-'));

    QVector<QPair<QString, QString>> pairs;
    pairs.append({ QString(70, 'n'), QString(20, 's') });
    for (int i = 1; i < 12; ++i)
        pairs.append({ QStringLiteral("c%1 100%").arg(i), "done" });
    table.UpdateComponentStatus(pairs);
    auto rows = table.GetRowTexts();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], std::string(59, 'n') + " ... " + std::string(9, 's') + " ... ");
    EXPECT_EQ(rows[8], QString("c8 100%").leftJustified(64).toStdString() + "done          ");

    table.UpdateComponentStatus({ { "a", "ok" }, { "b", "ok" } });
    rows = table.GetRowTexts();
    EXPECT_EQ(rows[2], std::string(78, ' '));
    EXPECT_EQ(HeadlessTerminal::Instance().Row(14, 2, 4), "    ");
}

/*
 * Tests the expanded view of one parent component: its own row, its description, and its
 * sub-components grouped by kind of dependency. Fixtures build a parent model whose dependencies
 * point at the models in the component list, and the screen joins the two through the parent
 * index. Keys only produce requests, which Requests keeps as text in order of arrival; a new state
 * appears when the owner passes another component list and asks for an update.
 */
#include "ComponentFixtures.h"
#include "ScreenHarness.h"

#include "app/cli/screens/ToolsExpandScreenCli.h"
#include "core/cliwidgets/KeyCodes.h"
#include "tests/support/LogCapture.h"

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::CliWidgets;
using namespace TarvoInstaller::InstallClient::CLI;
using InstallClient::ComponentUIModel;
using InstallClient::Index;
using Test::Highlighted;
using Test::MakeComponent;
using Test::ScreenHarness;
using ToolsExpandScreenCliTest = Test::ScreenTest;

namespace {

// Builds the parent record. Its dependencies share the model objects of the given records, so the
// screen can match a sub-component to its entry in the component list by index. The parent starts
// visible at top level and is not marked selected here.
ComponentStruct MakeParent(const QString& html, const QList<ComponentStruct>& required,
    const QList<ComponentStruct>& recommended, const QList<ComponentStruct>& optional)
{
    // 1536 * 1024 * 1024 bytes is 1.5 GB, the size expected on the parent's row; the cast makes
    // the product 64 bits wide.
    auto model = Test::MakeComponentModel(QStringLiteral("parent"), QStringLiteral("Parent"),
        QStringLiteral("2.1"), int64_t(1536) * 1024 * 1024, 0, html);
    for (const ComponentStruct& record : required)
        model->AddDependency(record.model, DataModel::DependencyType::Required);
    for (const ComponentStruct& record : recommended)
        model->AddDependency(record.model, DataModel::DependencyType::Recommended);
    for (const ComponentStruct& record : optional)
        model->AddDependency(record.model, DataModel::DependencyType::Optional);
    ComponentStruct parent;
    parent.model = model;
    parent.topLevelVisible = true;
    return parent;
}

// The requests the screen sends, as "Select addon [parent]".
struct Requests
{
    // The connected lambdas hold this object's address, so it must stay in place, neither copied
    // nor moved, for as long as the screen can emit. The tests declare it after the screen and
    // before the harness.
    explicit Requests(ToolsExpandScreenCli& screen)
    {
        // Makes one handler for each signal name. The name is captured by value because the
        // handler outlives this call; an empty parent list gives "[]".
        auto record = [this](const char* name) {
            return [this, name](Index index, QList<Index> parents) {
                std::string line = std::string(name) + " " + index.id.toStdString() + " [";
                for (const Index& parent : parents)
                    line += parent.id.toStdString();
                received.push_back(line + "]");
            };
        };
        QObject::connect(&screen, &ToolsExpandScreenCli::Select, &screen, record("Select"),
            Qt::DirectConnection);
        QObject::connect(&screen, &ToolsExpandScreenCli::Deselect, &screen, record("Deselect"),
            Qt::DirectConnection);
        // Collapse carries no parent list, so it needs a handler of its own.
        QObject::connect(
            &screen, &ToolsExpandScreenCli::Collapse, &screen,
            [this](Index index) { received.push_back("Collapse " + index.id.toStdString()); },
            Qt::DirectConnection);
    }
    std::vector<std::string> received;
};

} // namespace

TEST_F(ToolsExpandScreenCliTest, SubComponentsComeInGroupsAndRequestsNameTheParent)
{
    TarvoInstaller::Test::LogCapture log;
    QList<ComponentStruct> list = { MakeComponent("Addon", false), MakeComponent("Bonus", false),
        MakeComponent("Core", true), MakeComponent("Extra", false) };
    // Bonus is hidden at top level but is still expected as a sub-component on row 18: the flag
    // does not apply inside an expanded parent.
    list[1].topLevelVisible = false;
    // The text has 60 + 9 + 31 = 100 characters, enough to wrap, and its percent signs must be
    // drawn literally.
    const QString description = QString(60, 'd') + " 100% %s " + QString(31, 'e');
    list.append(
        MakeParent("<p>" + description + "</p>", { list[2] }, { list[0] }, { list[1], list[3] }));
    list.last().selected = true;
    const Index parent = list.last().model->GetIndex();

    ToolsExpandScreenCli screen;
    screen.UpdateRequiredSize("12 MB");
    screen.UpdateAvailableSize("20 GB");
    screen.SetComponentList(list);
    screen.SetParentIndex(parent);
    screen.SetFocusIndex(parent);
    Requests requests(screen);
    ScreenHarness harness(screen);
    harness.Record<ToolsExpandScreenCli>(&ToolsExpandScreenCli::Collapse, "Collapse");
    harness.Record<ToolsExpandScreenCli>(&ToolsExpandScreenCli::Select, "Select");
    harness.Show();

    EXPECT_EQ(terminal.Row(0, 2, 21), "Customize the package");
    EXPECT_EQ(terminal.Row(2, 30, 5), "12 MB");
    EXPECT_EQ(terminal.Row(5, 2, 23), "[x] Parent 2.1 | 1.5 GB");
    EXPECT_TRUE(Highlighted(2, 5));
    // The first description row starts at column 2 and holds 78 characters up to column 80; the
    // other 22 continue at column 0 of the next row.
    EXPECT_EQ(terminal.Row(8, 2, 78), description.left(78).toStdString());
    EXPECT_EQ(terminal.Row(9, 0, 22), description.mid(78).toStdString());
    // The groups follow in the order required, recommended, optional, whatever the order of the
    // component list: Core is on row 12, Addon on 15 and Bonus on 18. Core has a plain "x" instead
    // of brackets because a required sub-component can't be toggled.
    EXPECT_EQ(terminal.Row(11, 10, 13), "[CLIIncluded]");
    EXPECT_EQ(terminal.Row(12, 12, 19), "x Core 2.1 | 1.5 GB");
    EXPECT_EQ(terminal.Row(15, 12, 13), "[ ] Addon 2.1");
    EXPECT_EQ(terminal.Row(18, 12, 13), "[ ] Bonus 2.1");
    EXPECT_EQ(terminal.Row(23, 2, 56), "Back  Press Space to select/deselect, Escape to collapse");

    // The parent is selected, so Space asks to deselect it, and with no parent above it the
    // request carries an empty list.
    harness.Press(Key::Space); // the parent's own row
    harness.Press(KEY_DOWN); // Core: required, no toggle
    harness.Press(Key::Space);
    harness.Press(KEY_DOWN); // Addon
    harness.Press(Key::Space);
    ASSERT_TRUE(harness.WaitForSignal("Select"));
    harness.Press(Key::Escape);
    ASSERT_TRUE(harness.WaitForSignal("Collapse"));
    // Collapse can be reached in two ways, by Escape inside the list and by the Back button. Both
    // must emit the same signal, hence the wait for a count of two.
    harness.Press(Key::Tab); // leaves the list for Back
    harness.Press(Key::Enter);
    ASSERT_TRUE(harness.WaitForSignal("Collapse", 2));
    // Four entries in this exact order show that Space on Core sent nothing and that only the
    // sub-component's request names the parent.
    EXPECT_EQ(requests.received,
        (std::vector<std::string>{ "Deselect parent []", "Select addon [parent]", "Collapse parent",
            "Collapse parent" }));
    // Of the two collapses, just one leaves an entry with this text in the log.
    EXPECT_EQ(log.EntriesContaining("ToolsExpandScreenCli::OnCollapse").size(), 1u);

    // The owner's record says not mandatory: a required sub-component stays without a toggle.
    list[2].selected = false;
    // The new list replaces the records while the screen is up, and UpdateComponents redraws them.
    // Core loses its "x" but gains no brackets, since being required comes from the parent's
    // dependency and not from the record.
    screen.SetComponentList(list);
    screen.UpdateComponents();
    EXPECT_EQ(terminal.Row(12, 12, 11), "Core 2.1   ");
    EXPECT_TRUE(harness.Hide());

    // With the focus set before Show, the list has to open already scrolled to Extra.
    screen.SetFocusIndex(list[3].model->GetIndex()); // below the visible rows
    harness.Show();
    bool inView = false;
    // The exact row is left open: Extra may stand anywhere from row 12 to 21, but it must be found
    // and highlighted. If it is not drawn, inView stays false and the test fails.
    for (uint32_t row = 12; row <= 21; ++row)
        if (terminal.Row(row, 12, 13) == "[ ] Extra 2.1")
            inView = Highlighted(12, row);
    EXPECT_TRUE(inView);
    EXPECT_TRUE(harness.Hide());
}

// Covers the two ways to have no sub-components: a parent without dependencies, which still shows
// its row and description, and an index that matches no record, which leaves those places blank.
TEST_F(ToolsExpandScreenCliTest, MissingParentOrDependenciesLeaveNoListAndKeysChangeNothing)
{
    const QList<ComponentStruct> lone = { MakeComponent("Addon", false),
        MakeParent("<b>Alone</b>", {}, {}, {}) };
    // The blank row5 has 14 characters, as long as "[ ] Parent 2.1", so both cases compare the
    // same cells.
    struct Case
    {
        const char* parentId;
        const char* row5;
    } cases[] = { { "parent", "[ ] Parent 2.1" }, { "unknown", "              " } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.parentId);
        // The terminal is shared by both cases, and the second one expects blanks where the first
        // has drawn text.
        terminal.Clear();
        ToolsExpandScreenCli screen;
        screen.SetComponentList(lone);
        Index index;
        index.id = c.parentId;
        screen.SetParentIndex(index);
        Requests requests(screen);
        ScreenHarness harness(screen);
        harness.Show();
        EXPECT_EQ(terminal.Row(5, 2, 14), c.row5);
        const bool hasParent = std::string(c.parentId) == "parent";
        EXPECT_EQ(terminal.Row(8, 2, 5), hasParent ? "Alone" : "     ");
        EXPECT_EQ(terminal.Row(11, 10, 13), std::string(13, ' '));
        EXPECT_EQ(terminal.Row(12, 12, 13), std::string(13, ' '));
        for (int key : { int(Key::Tab), int(Key::Tab), int(Key::Space), int(Key::Escape) })
            harness.Press(key);
        EXPECT_TRUE(harness.Hide());
        // With a known parent the keys must lead to at least one request; with an unknown one they
        // must lead to none, because there is no index to send.
        EXPECT_EQ(requests.received.empty(), !hasParent);
    }
}

// At 80 characters a row the description would need 25 rows, more than there are between row 8 and
// the buttons on row 23. It must be cut after row 16, so that a blank row, the group heading and
// one component row still fit.
TEST_F(ToolsExpandScreenCliTest, LongDescriptionKeepsOneListRowAboveTheButtons)
{
    QList<ComponentStruct> list = { MakeComponent("Addon", false) };
    list.append(MakeParent(QString(2000, 'w'), {}, { list[0] }, {}));
    ToolsExpandScreenCli screen;
    screen.SetComponentList(list);
    screen.SetParentIndex(list.last().model->GetIndex());
    ScreenHarness harness(screen);
    harness.Show();
    EXPECT_EQ(terminal.Row(16, 0, 80), std::string(80, 'w'));
    EXPECT_EQ(terminal.Row(17, 0, 80), std::string(80, ' '));
    EXPECT_EQ(terminal.Row(18, 10, 13), "[CLIIncluded]");
    EXPECT_EQ(terminal.Row(19, 12, 13), "[ ] Addon 2.1");
    EXPECT_EQ(terminal.Row(22, 0, 80), std::string(80, ' '));
    EXPECT_EQ(terminal.Row(23, 2, 4), "Back");
    EXPECT_TRUE(harness.Hide());
}

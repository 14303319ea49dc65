/*
 * Checks how Select and Deselect spread through the component graph. The first test is a table in
 * which each case acts on a fresh graph and names the exact set of components that remain
 * selected. The second uses two graphs, an installed and an incoming product, where a component
 * selected in the incoming graph can satisfy a dependency in the installed one. After the
 * operations the tests also check that no node is left marked as explored.
 */
#include "installclient/graph/Selection.h"

#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::PackageFixture;
using Names = std::set<std::string>;

namespace {

// One row of the table. The action gets a built graph with nothing selected yet, and the set lists
// the components expected to be selected, so one too many fails just like a missing one.
struct SelectionCase
{
    const char* name;
    std::function<void(PackageFixture&)> act;
    Names selected;
};

void SelectRoot(PackageFixture& f, bool skip)
{
    Select(&f.graph, f.graph.root, skip);
}

TEST(SelectionTest, SelectAndDeselectTruthTable)
{
    TarvoInstaller::Test::LogCapture capture(false);
    // The full result of selecting the root. The fixture also has docs, which is missing here
    // because it is a visible optional component.
    const Names all{ "suite", "core", "shared", "tools", "helper", "extras", "grp", "member" };
    const SelectionCase cases[] = {
        { "root pulls required, recommended and hidden optional, not visible optional",
            [](PackageFixture& f) { SelectRoot(f, false); }, all },
        { "skip leaves visible recommended out", [](PackageFixture& f) { SelectRoot(f, true); },
            { "suite", "core", "shared", "extras", "grp" } },
        { "disabled required child fails its parent",
            [](PackageFixture& f) {
                // The node is disabled before the root is selected. The required chain through
                // core and extras up to suite then fails, while tools, helper, grp and member,
                // which do not need shared, remain selected.
                f.Node("shared")->data.SetDisableState(DisabledByPreRequisite, "t", "d");
                SelectRoot(f, false);
            },
            { "tools", "helper", "grp", "member" } },
        { "disabled node is never selected",
            [](PackageFixture& f) {
                f.Node("suite")->data.SetDisableState(DisabledByPreRequisite, "t", "d");
                SelectRoot(f, false);
            },
            {} },
        { "shared child kept while another parent holds it",
            [](PackageFixture& f) {
                SelectRoot(f, false);
                // Taking extras away removes one holder of shared. The other parent is still
                // selected, so shared stays.
                Deselect(&f.graph, f.Node("extras"));
            },
            { "suite", "core", "shared", "tools", "helper", "grp", "member" } },
        { "group deselected with its last member",
            [](PackageFixture& f) {
                SelectRoot(f, false);
                Deselect(&f.graph, f.Node("member"));
            },
            { "suite", "core", "shared", "tools", "helper", "extras" } },
        { "requiring parents deselected upwards",
            [](PackageFixture& f) {
                SelectRoot(f, false);
                // Here shared is removed after a complete selection. Its requiring parents core
                // and extras go, then suite, and with suite also grp and member. The remaining
                // tools and helper hold each other.
                Deselect(&f.graph, f.Node("shared"));
            },
            { "tools", "helper" } },
        { "cycle of a required and a recommended edge",
            [](PackageFixture& f) {
                SelectRoot(f, false);
                // tools requires helper, so both leave the selection although they form a cycle.
                // The walk has to end despite the loop.
                Deselect(&f.graph, f.Node("helper"));
            },
            { "suite", "core", "shared", "extras", "grp", "member" } },
        { "unselected node: deselect does nothing",
            [](PackageFixture& f) { Deselect(&f.graph, f.Node("docs")); }, {} },
    };
    for (const SelectionCase& row : cases)
    {
        // Each case needs a graph of its own, because the actions change selection and disable
        // states in place.
        PackageFixture fixture;
        fixture.Build();
        row.act(fixture);
        EXPECT_EQ(fixture.Selected(), row.selected) << row.name;
        EXPECT_FALSE(fixture.AnyExplored()) << row.name;
    }
}

TEST(SelectionTest, CoexistenceDeselectKeepsParentsSatisfiedByTheOtherGraph)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture installed;
    installed.Build();
    SelectRoot(installed, false);
    // The incoming product consists of three components. It has no extras, which matters for the
    // last step of the test.
    PackageFixture incoming({ "suite", "core", "shared" });
    incoming.Build();
    SelectRoot(incoming, false);

    // core of the incoming product satisfies the installed suite's dependency on core.
    Deselect(&installed.graph, &incoming.graph, installed.Node("core"));
    // The component itself goes even though its parent stays: the other graph takes over the
    // dependency, not the selection of this node.
    EXPECT_EQ(installed.Node("core")->data.selected, 0);
    EXPECT_EQ(installed.Node("suite")->data.selected, 1);
    // The edge from the parent is switched off while the parent remains selected, so the installed
    // graph no longer counts core as held by it.
    EXPECT_FALSE(installed.Node("core")->parents.front().data->active);

    // Nothing in the other graph holds shared for extras: the requiring parent goes.
    incoming.Node("shared")->data.selected = 0;
    // The incoming shared was cleared by hand just before, without Deselect, so the other incoming
    // nodes keep their state. An unselected node in the other graph does not satisfy a dependency.
    Deselect(&installed.graph, &incoming.graph, installed.Node("shared"));
    EXPECT_TRUE(capture.ContainsText("Can't resolve required dependency of node with id: 'extras' "
                                     "and version: '1.0' to node with id: "
                                     "'shared' and version: '[1.0,10.0)'"));
    EXPECT_EQ(installed.Node("extras")->data.selected, 0);
    EXPECT_FALSE(installed.AnyExplored());
}

} // namespace

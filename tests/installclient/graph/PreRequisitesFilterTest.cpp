/*
 * Runs PreRequisitesFilter over a selected graph whose nodes carry checks with a preset outcome,
 * and looks at what each failure does to the nodes. Critical failures disable and deselect a
 * component, while warnings and critical-retry failures are recorded and leave the node enabled.
 * Results are read either from the filter itself or from a container supplied by the caller. The
 * first test also runs a second filter over the same graph to show that a condition which holds
 * again lifts the block.
 */
#include "installclient/graph/PreRequisitesFilter.h"

#include "installclient/graph/Selection.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::FixedCheck;
using TarvoInstaller::Test::PackageFixture;
using Sequence = DataModel::PreRequisiteSequence;
using Severity = DataModel::PreRequisiteType;

namespace {

// Returns a shared pointer so that one check can hang on several nodes, and so that a test can
// change its outcome after attaching it. The check is registered for a single sequence.
std::shared_ptr<FixedCheck> Check(const char* id, Severity severity, Sequence sequence, bool passes)
{
    return std::make_shared<FixedCheck>(QLatin1String(id), severity, QVector<Sequence>{ sequence },
        passes);
}

TEST(PreRequisitesFilterTest, InstallationConditionsDisableAndEnableBack)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    // Selected before the filter runs; otherwise the expected loss of selection in grp and member
    // would prove nothing.
    Select(&fixture.graph, fixture.graph.root, false);
    const auto condition =
        Check("member-condition", Severity::Critical, Sequence::InstallationCondition, false);
    fixture.Node("member")->data.installationConditionChecks = { condition };
    // The same id from two components: one result listing both.
    const auto shared =
        Check("shared-warning", Severity::Warning, Sequence::InstallationCondition, false);
    fixture.Node("core")->data.installationConditionChecks = { shared };
    fixture.Node("extras")->data.installationConditionChecks = { shared };

    // With a null results pointer the filter keeps the results itself, and the test reads them
    // through GetResults.
    PreRequisitesFilter first(&fixture.graph, Core::InstallMode::Install,
        Sequence::InstallationCondition, nullptr);
    // The name depends on the sequence: the same class calls itself PreRequisitesFilter when it is
    // created for AfterLoading.
    EXPECT_EQ(first.GetName(), QStringLiteral("InstallConditionFilter"));
    first.Execute();
    // A reference into the graph, so the expectations after the second run see the updated state
    // of the same node.
    const ComponentData& member = fixture.Node("member")->data;
    EXPECT_EQ(member.disableState, DisabledByInstallCondition);
    EXPECT_EQ(member.disableDescription, QStringLiteral("description member-condition"));
    // The group falls with its member: once member is disabled, grp has no selected member left.
    EXPECT_EQ(fixture.Node("grp")->data.selected, 0);
    // Results are keyed by check id, so core and extras share the entry of shared-warning instead
    // of one replacing the other.
    EXPECT_EQ(first.GetResults().value(QStringLiteral("shared-warning")).componentNodes.size(), 2);
    EXPECT_EQ(fixture.Node("core")->data.disableState, Enabled);

    // The condition holds now: member is enabled again; its parent grp is not selected,
    // so member stays unselected.
    condition->passes = true;
    // A new filter object over the same graph. The block it lifts is stored in the node, not in
    // the first filter.
    PreRequisitesFilter second(&fixture.graph, Core::InstallMode::Install,
        Sequence::InstallationCondition, nullptr);
    second.Execute();
    EXPECT_EQ(member.disableState, Enabled);
    EXPECT_EQ(member.selected, 0);
    EXPECT_TRUE(capture.ContainsText(
        "Component 'member,v=1.0' is not blocked by InstallCondition anymore, enable it back."));
    EXPECT_FALSE(fixture.AnyExplored());
}

TEST(PreRequisitesFilterTest, CriticalAfterLoadingDisablesAndFillsTheCallersResults)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    Select(&fixture.graph, fixture.graph.root, false);
    fixture.Node("tools")->data.preRequisiteChecks = { Check("tools-check", Severity::Critical,
        Sequence::AfterLoading, false) };
    fixture.Node("helper")->data.preRequisiteChecks = { Check("helper-check",
        Severity::CriticalRetry, Sequence::AfterLoading, false) };
    PreRequisiteManager::ExecutedPrerequisites results;
    // An entry left from earlier use of the container. Execute must drop it, or callers that reuse
    // their container would see outdated failures.
    results.insert(QStringLiteral("stale"), {});
    PreRequisitesFilter filter(&fixture.graph, Core::InstallMode::Install, Sequence::AfterLoading,
        &results);
    EXPECT_EQ(filter.GetName(), QStringLiteral("PreRequisitesFilter"));
    filter.Execute();
    // A critical failure does two things to the node: it records the reason for disabling and
    // takes the selection away.
    EXPECT_EQ(fixture.Node("tools")->data.disableState, DisabledByPreRequisite);
    EXPECT_EQ(fixture.Node("tools")->data.selected, 0);
    // A critical-retry failure changes no node.
    EXPECT_EQ(fixture.Node("helper")->data.disableState, Enabled);
    // Two entries, tools-check and helper-check: the critical-retry failure is reported to the
    // caller although its node stays enabled.
    EXPECT_EQ(results.keys().size(), 2);
    EXPECT_FALSE(results.contains(QStringLiteral("stale")));
    EXPECT_FALSE(fixture.AnyExplored());
}

} // namespace

/*
 * Checks the result record and the helpers for its map without running a prerequisite. A result is
 * empty until something is filled in, and only a filled one collects component nodes, which ties a
 * failure to the components it concerns. Uniting two maps keeps several values under one id, so
 * callers that want each id once go through UniqueIds.
 */
#include "prerequisites/PreRequisiteResult.h"

#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using PreRequisiteManager::ExecutedPrerequisites;
using PreRequisiteManager::PreRequisiteResult;

namespace {

// Nodes are never dereferenced by a result: addresses of plain objects stand in for them.
InstallClient::GraphNode<InstallClient::ComponentData>* Node(int& object)
{
    return reinterpret_cast<InstallClient::GraphNode<InstallClient::ComponentData>*>(&object);
}

TEST(PreRequisiteResultTest, OnlyAFilledResultGainsNodesInOrderWithRepeats)
{
    int first = 0;
    int second = 0;
    PreRequisiteResult empty;
    EXPECT_TRUE(empty.IsEmpty());
    // Adding a node to an empty result is silently ignored; otherwise a passed check would start
    // to carry components.
    empty.PushBackComponentNode(Node(first));
    EXPECT_TRUE(empty.componentNodes.isEmpty());

    PreRequisiteResult emptyId;
    emptyId.preRequisiteId.SetId(QLatin1String(""));
    EXPECT_FALSE(emptyId.IsEmpty());

    PreRequisiteResult titled;
    titled.title = QStringLiteral("t");
    EXPECT_FALSE(titled.IsEmpty());
    titled.PushBackComponentNode(Node(second));
    // The null node is dropped, so four calls leave three entries. The repeated node stays and the
    // order of the calls is kept: second, first, second.
    titled.PushBackComponentNode(nullptr);
    titled.PushBackComponentNode(Node(first));
    titled.PushBackComponentNode(Node(second));
    EXPECT_EQ(titled.componentNodes,
        (QVector<InstallClient::GraphNode<InstallClient::ComponentData>*>{ Node(second),
            Node(first), Node(second) }));
}

// The key id ends up with two values, the passed one already there and the failed one added. A
// lookup must give the failed one, since it was inserted last.
TEST(PreRequisiteResultTest, UnitingKeepsBothValuesAndLooksUpTheLastOne)
{
    ExecutedPrerequisites target;
    target.insert(QStringLiteral("id"), PreRequisiteResult());
    ExecutedPrerequisites added;
    PreRequisiteResult failed;
    failed.title = QStringLiteral("failed");
    added.insert(QStringLiteral("id"), failed);
    added.insert(QStringLiteral("other"), PreRequisiteResult());
    PreRequisiteManager::Unite(target, added);
    EXPECT_EQ(target.count(QStringLiteral("id")), 2);
    EXPECT_EQ(target.value(QStringLiteral("id")).title, QStringLiteral("failed"));
    // The map now holds three values but only two different ids, id and other.
    EXPECT_EQ(PreRequisiteManager::UniqueIds(target).size(), 2);
}

} // namespace

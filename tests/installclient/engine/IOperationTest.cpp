/*
 * Pins down what operations have in common, using DownloadOnlyOperation for most checks because it
 * finishes as soon as it is executed, without an event loop. Operations are built from an object
 * id and two optional actions, run at most once, and report each end through the Finished signal.
 * Operations that share one counter number themselves in the order they join it. The last tests
 * cover who deletes the actions and the mapping between completion statuses and their names.
 */
#include "installclient/engine/operations/ComponentOperations.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient::Operations;

namespace {

// Counts its destruction and the calls it receives.
struct CountingPost : IPostOperationAction
{
    explicit CountingPost(int& destroyed)
        : destroyed(destroyed)
    {
    }
    ~CountingPost() override { ++destroyed; }
    void PostComplete(OperationCompletionStatus) override { }
    void PostRollback(OperationCompletionStatus) override { }
    // A reference, because the test reads the count after the operation has deleted this object.
    int& destroyed;
};

struct EmptyPre : IPreOperationAction
{
    void RetreiveProperties(QHash<QString, QString>& properties) override { properties.clear(); }
};

} // namespace

TEST(IOperationTest, NewOperationDefaults)
{
    DownloadOnlyOperation operation(QStringLiteral("4"), nullptr, nullptr);
    EXPECT_EQ(operation.GetObjectId(), QStringLiteral("4"));
    EXPECT_EQ(operation.GetId(), QStringLiteral("4"));
    EXPECT_FALSE(operation.CanExecute());
    EXPECT_FALSE(operation.SkipRollback());
    EXPECT_FALSE(operation.DisableRollback());
    EXPECT_TRUE(operation.GetFailDescription().isEmpty());
    // The id is fixed at construction, while the description follows the current object id.
    operation.SetObjectId(QStringLiteral("core,v=1.0"));
    EXPECT_EQ(operation.GetId(), QStringLiteral("4"));
    EXPECT_EQ(operation.GetDescription(), QStringLiteral("Download core,v=1.0"));
}

TEST(IOperationTest, ExecuteRunsOnceAndRollbackReportsAtOnce)
{
    T::LogCapture log;
    DownloadOnlyOperation operation(QStringLiteral("0"), nullptr, nullptr);
    QSignalSpy finished(&operation, &IOperation::Finished);
    // Finished arrives before Execute returns, so the spy can be read without waiting.
    operation.Execute();
    ASSERT_EQ(finished.count(), 1);
    operation.Execute();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(log.ContainsText("Operation is already executed."));
    // Rollback emits a second Finished; at(1) is that emission and at(0) its first argument.
    operation.Rollback();
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(1).at(0).value<OperationCompletionStatus>(),
        OperationCompletionStatus::Success);
}

TEST(IOperationTest, GroupsNumberInJoiningOrder)
{
    T::LogCapture log;
    auto counter = std::make_shared<quint32>(0);
    DownloadOnlyOperation first(QStringLiteral("0"), nullptr, nullptr);
    DownloadOnlyOperation second(QStringLiteral("1"), nullptr, nullptr);
    DownloadOnlyOperation third(QStringLiteral("2"), nullptr, nullptr);
    for (DownloadOnlyOperation* operation : { &first, &second, &third })
        operation->SetGroup(counter);
    EXPECT_EQ(*counter, 3u);
    // A group can be joined once. The second call leaves the first membership intact, as the
    // message "2 of 3" below shows.
    second.SetGroup(std::make_shared<quint32>(0));
    EXPECT_TRUE(log.ContainsText("Group for current operation is already set."));
    // The second operation joined when the counter stood at 2, yet it reports a total of 3: the
    // total comes from the shared counter, not from a copy taken on joining.
    EXPECT_EQ(second.GetProgressInfo()->GetMessage(), QStringLiteral("Downloading 2 of 3: "));
    EXPECT_EQ(third.GetProgressInfo()->GetMessage(), QStringLiteral("Downloading 3 of 3: "));

    DownloadOnlyOperation alone(QStringLiteral("3"), nullptr, nullptr);
    EXPECT_EQ(alone.GetProgressInfo()->GetMessage(), QStringLiteral("Downloading"));
}

TEST(IOperationTest, ActionsOwnership)
{
    int destroyed = 0;
    auto pre = std::make_shared<EmptyPre>();
    {
        // The operation shares the pre action but takes over the raw post action, so the caller
        // must not delete it.
        InstallOperation operation(QStringLiteral("0"), pre, new CountingPost(destroyed));
        EXPECT_EQ(pre.use_count(), 2);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pre.use_count(), 1);
}

TEST(IOperationTest, StatusNames)
{
    // The map runs from name to status; key() searches it backwards.
    EXPECT_EQ(operationStatusMap.size(), 3);
    EXPECT_EQ(operationStatusMap.key(OperationCompletionStatus::SuccessWithFail),
        QStringLiteral("SuccessWithFail"));
    EXPECT_EQ(operationStatusMap.value(QStringLiteral("Fail")), OperationCompletionStatus::Fail);
}

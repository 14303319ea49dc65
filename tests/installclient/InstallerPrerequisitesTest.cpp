// The session's prerequisite checks on the sample product: requests to the checker worker,
// the pending-request flag, and the results split by severity.

#include "core/CoreException.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/PreRequisitesChecker.h"
#include "tests/installclient/ActiveSample.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;
using PreRequisiteManager::ExecutedPrerequisites;
using PreRequisiteManager::PreRequisiteResult;
using Sequence = DataModel::PreRequisiteSequence;
using Type = DataModel::PreRequisiteType;

namespace {

// Leaves componentNodes empty, so such a result belongs to no node of the graph. Tests of the
// after-loading filter have to fill it in.
PreRequisiteResult Result(const char* id, Type type)
{
    PreRequisiteResult result;
    result.preRequisiteId = DataModel::PreRequisiteId(QString::fromLatin1(id), type);
    result.title = QStringLiteral("Title of ") + QString::fromLatin1(id);
    return result;
}

// Sorted, so that comparisons do not depend on the order in which the session lists its results.
QStringList Ids(const QList<PreRequisiteResult>& results)
{
    QStringList ids;
    for (const PreRequisiteResult& result : results)
        ids << result.preRequisiteId.GetId();
    ids.sort();
    return ids;
}

// Delivers results as the checker worker's answer does.
void Deliver(Installer& session, const ExecutedPrerequisites& results, Sequence sequence)
{
    // Called by name through the meta-object, which works without public access but returns false
    // when the slot's name or argument types do not match; the type names must therefore stay as
    // spelled here. With a direct connection the slot has finished on return, and callers can
    // check its effects without waiting.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&session, "ProcessPreRequisitesResults", Qt::DirectConnection,
            Q_ARG(TarvoInstaller::PreRequisiteManager::ExecutedPrerequisites, results),
            Q_ARG(TarvoInstaller::DataModel::PreRequisiteSequence, sequence)));
}

// Adds nothing to the base and gives these tests a suite name of their own.
class InstallerPrerequisitesTest : public ActiveSampleFixture
{ };

} // namespace

TEST_F(InstallerPrerequisitesTest, ChecksAreAnsweredOnceAndASecondRequestIsSkipped)
{
    LogCapture capture;
    auto session = ActiveSession();
    QSignalSpy checked(session.get(), &IInstaller::PrerequisitesChecked);
    QSignalSpy beforeInstall(session.get(), &IInstaller::PreRequisitesCheckBeforeInstall);

    // The answer arrives through the event loop, which does not run before the next call, so this
    // request is still pending there. The general call and the ones for a single sequence share
    // the pending flag.
    session->CheckPrerequisites(Sequence::AfterComponentSelection);
    session->CheckPrerequisitesAfterComponentSelection();
    EXPECT_TRUE(capture.ContainsText("Skip CheckPrerequisitesAfterComponentSelection"));
    ASSERT_TRUE(checked.wait(10000));
    // The quiet 300 ms show that the skipped request was dropped and not put off until the first
    // was done.
    EXPECT_FALSE(checked.wait(300));
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked.first().first().value<Sequence>(), Sequence::AfterComponentSelection);

    checked.clear();
    // Accepted although a request was skipped above, because the answer cleared the flag.
    session->CheckPrerequisites(Sequence::BeforeInstall);
    session->CheckPrerequisitesBeforeInstall();
    EXPECT_TRUE(capture.ContainsText("Skip CheckPrerequisitesBeforeInstall"));
    ASSERT_TRUE(checked.wait(10000));
    EXPECT_EQ(checked.first().first().value<Sequence>(), Sequence::BeforeInstall);
    // The bytes the selection needs, per installation directory.
    ASSERT_EQ(beforeInstall.size(), 1);
    // The fourth argument maps an installation directory to a number of bytes, and the product's
    // current location must be among its keys.
    const auto sizes = beforeInstall.first()[3].value<QHash<QString, int64_t>>();
    EXPECT_TRUE(sizes.contains(session->GetActiveProductInstallationLocation()))
        << sizes.keys().join(", ").toStdString();

    // The sample's checks pass on this machine.
    EXPECT_TRUE(session->GetCriticalPrerequisites().isEmpty());

    checked.clear();
    // Needs no wait: the signal for this sequence is emitted before the call returns.
    session->CheckPrerequisites(Sequence::AfterLoading);
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked.first().first().value<Sequence>(), Sequence::AfterLoading);

    checked.clear();
    capture.Clear();
    // InstallationCondition has the value 3, as the logged text shows. Like the out-of-range 7 it
    // is logged as an error and emits nothing, so a caller must not wait for an answer.
    session->CheckPrerequisites(Sequence::InstallationCondition);
    session->CheckPrerequisites(static_cast<Sequence>(7));
    EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
        (std::vector<std::string>{
            "ERROR : Checking prerequisites for sequence 3 is not implemented",
            "ERROR : Checking prerequisites for sequence 7 is not implemented" }));
    EXPECT_FALSE(checked.wait(300));
}

TEST_F(InstallerPrerequisitesTest, AFailedRequestLeavesNoRequestPending)
{
    auto session = ActiveSession();
    session->ClearActiveProduct();
    const QString noGraph =
        "<Installer>: Cannot get active product's graph: active product or graph is null.";
    // The request throws because there is no graph. A pending flag left set by either call would
    // make the check at the end of the test be skipped.
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(
                  [&] { session->CheckPrerequisitesAfterComponentSelection(); }),
        noGraph);
    EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(
                  [&] { session->CheckPrerequisitesBeforeInstall(); }),
        noGraph);

    // Choosing the product is not enough for a check: its graph went with ClearActiveProduct and
    // has to be loaded again.
    ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Core::InstallMode::Install), 0);
    QSignalSpy loaded(session.get(), &IInstaller::LoadProductUnifiedPackagesComplete);
    session->LoadProductUnifiedPackages();
    ASSERT_TRUE(loaded.wait(60000));
    QSignalSpy checked(session.get(), &IInstaller::PrerequisitesChecked);
    session->CheckPrerequisitesAfterComponentSelection();
    EXPECT_TRUE(checked.wait(10000));
}

TEST_F(InstallerPrerequisitesTest, ResultsAreSplitBySeverity)
{
    auto session = ActiveSession();
    ExecutedPrerequisites results;
    results.insert("critical", Result("critical", Type::Critical));
    // CriticalRetry is kept in the critical list, so the two types cannot be told apart by list.
    results.insert("retry", Result("retry", Type::CriticalRetry));
    results.insert("warning", Result("warning", Type::Warning));
    // A result with no id or type set goes into neither list.
    results.insert("empty", PreRequisiteResult());
    QSignalSpy checked(session.get(), &IInstaller::PrerequisitesChecked);
    // The signal is emitted during the delivery, so the count is checked at once.
    Deliver(*session, results, Sequence::AfterComponentSelection);
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(Ids(session->GetCriticalPrerequisites()), (QStringList{ "critical", "retry" }));
    EXPECT_EQ(Ids(session->GetWarningPrerequisites()), QStringList{ "warning" });

    struct Case
    {
        // AfterLoading gives empty lists below although the same results are stored, because none
        // of them names the product's root node.
        Sequence sequence;
        Type type;
        QStringList ids;
    };
    // The stored lists whatever sequence is asked; after loading only the product's own.
    const std::vector<Case> cases = {
        { Sequence::AfterComponentSelection, Type::Critical, { "critical", "retry" } },
        { Sequence::BeforeInstall, Type::CriticalRetry, { "critical", "retry" } },
        { Sequence::BeforeInstall, Type::Warning, { "warning" } },
        { Sequence::AfterLoading, Type::Critical, {} },
        { Sequence::AfterLoading, Type::Warning, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ids(session->GetPrerequisitesForSequence(c.sequence, c.type)), c.ids)
            << int(c.sequence) << " " << int(c.type);

    // A new delivery replaces both lists.
    Deliver(*session, ExecutedPrerequisites{ { "only", Result("only", Type::Warning) } },
        Sequence::BeforeInstall);
    EXPECT_TRUE(session->GetCriticalPrerequisites().isEmpty());
    EXPECT_EQ(Ids(session->GetWarningPrerequisites()), QStringList{ "only" });
    // The stored results outlive the product: the after-loading list becomes empty for lack of a
    // root to compare with, while the other sequences still return them.
    session->ClearActiveProduct();
    EXPECT_TRUE(
        session->GetPrerequisitesForSequence(Sequence::AfterLoading, Type::Warning).isEmpty());
    EXPECT_EQ(Ids(session->GetPrerequisitesForSequence(Sequence::AfterComponentSelection,
                  Type::Warning)),
        QStringList{ "only" });
}

TEST_F(InstallerPrerequisitesTest, AfterLoadingOnlyTheProductsOwnResultsAreListed)
{
    auto session = ActiveSession();
    // The graph reaches the test through the session's request to the directory worker.
    QSignalSpy requested(session.get(), &IInstaller::InstallationDirectorySetRequested);
    QSignalSpy processed(session.get(), &IInstaller::InstallationLocationProcessed);
    // The location itself does not matter here. The request is made because its signal carries the
    // graph pointer.
    session->SetInstallationLocation(Path("target"));
    ASSERT_TRUE(processed.wait(10000));
    ASSERT_EQ(requested.size(), 1);
    auto* graph = requested.first().first().value<ComponentGraph*>();
    ASSERT_TRUE(graph && graph->root && graph->pool);
    // A real node of the product's graph that is not the root, needed to tell a component's result
    // from the product's.
    ComponentNode* core = graph->pool->FindObject(Key("tarvo.sample.core"));
    ASSERT_NE(core, nullptr);

    PreRequisiteResult product = Result("product", Type::Critical);
    // The root is one of two nodes here and not the first, so the filter has to search the whole
    // list.
    product.componentNodes = { core, graph->root };
    PreRequisiteResult component = Result("component", Type::Critical);
    // Tied to the component alone, so it must be missing from the after-loading list.
    component.componentNodes = { core };
    Deliver(*session, ExecutedPrerequisites{ { "product", product }, { "component", component } },
        Sequence::AfterLoading);
    EXPECT_EQ(Ids(session->GetPrerequisitesForSequence(Sequence::AfterLoading, Type::Critical)),
        QStringList{ "product" });
    // Asking for CriticalRetry returns a result of type Critical, since both types read the same
    // list.
    EXPECT_EQ(Ids(session->GetPrerequisitesForActiveProduct(Type::CriticalRetry)),
        QStringList{ "product" });
    // For another sequence the root node plays no part and both stored results come back.
    EXPECT_EQ(Ids(session->GetPrerequisitesForSequence(Sequence::BeforeInstall, Type::Critical)),
        (QStringList{ "component", "product" }));
    EXPECT_TRUE(session->GetPrerequisitesForActiveProduct(Type::Warning).isEmpty());
}

/*
 * Sends five requests to a PreRequisitesChecker on a worker thread and checks that five answers
 * return, in order, on the thread of the requesting session. Requests travel as queued signals
 * from Session to the checker, and answers come back the same way into a vector. The test first
 * drains the worker with a blocking call, then processes its own events to receive the answers,
 * and stops the thread before it inspects them. Requests with a null manager or a null graph are
 * part of the sequence, so the error path must keep the order too.
 */
#include "installclient/graph/PreRequisitesChecker.h"

#include "installclient/graph/ComponentData.h"
#include "tests/installclient/graph/GraphTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

using namespace TarvoInstaller;
using InstallClient::PreRequisitesChecker;
using PreRequisiteManager::ExecutedPrerequisites;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// The session's side: requests go out by its signals, across to the worker thread.
class Session : public QObject
{
    Q_OBJECT

signals:
    void PreRequisitesCheckAfterComponentSelection(
        TarvoInstaller::MetaVariables::MetaVariablesManager* metaVariablesManager,
        TarvoInstaller::InstallClient::ComponentGraph* componentGraph,
        TarvoInstaller::Core::InstallMode installMode);
    void PreRequisitesCheckBeforeInstall(TarvoInstaller::MetaVariables::MetaVariablesManager*
                                             metaVariablesManager,
        TarvoInstaller::InstallClient::ComponentGraph* componentGraph,
        TarvoInstaller::Core::InstallMode installMode, QHash<QString, int64_t> directorySizes);
};

// One received answer, held by value so that it can be inspected after the signal has returned.
// The sequence tells which kind of request it belongs to.
struct Answer
{
    ExecutedPrerequisites results;
    Sequence sequence;
};

TEST(PreRequisitesCheckerTest, EveryRequestGetsExactlyOneAnswerOnTheSessionThread)
{
    TarvoInstaller::Test::PackageFixture fixture;
    fixture.Build();
    InstallClient::ComponentNode* root = fixture.graph.root;
    // Set directly instead of through Select, so the children stay unselected and the failed check
    // is expected to list the root alone.
    root->data.selected = 1;
    // A warning: a critical failure would deselect the root for the later requests.
    root->data.preRequisiteChecks = {
        std::make_shared<TarvoInstaller::Test::FixedCheck>(QStringLiteral("fixed"),
            DataModel::PreRequisiteType::Warning,
            QVector<Sequence>{ Sequence::AfterComponentSelection, Sequence::BeforeInstall }, false)
    };
    QTemporaryDir target;

    QThread worker;
    // Created without a parent, because Qt refuses to move an object with a parent to another
    // thread. The finished signal below takes care of deleting it.
    auto* checker = new PreRequisitesChecker;
    checker->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, checker, &QObject::deleteLater);
    Session session;
    // Sender and receiver live on different threads, so the default connection type queues each
    // call. It then runs in the worker's event loop, in the order of emission.
    QObject::connect(&session, &Session::PreRequisitesCheckAfterComponentSelection, checker,
        &PreRequisitesChecker::PreRequisitesCheckAfterComponentSelection);
    QObject::connect(&session, &Session::PreRequisitesCheckBeforeInstall, checker,
        &PreRequisitesChecker::PreRequisitesCheckBeforeInstall);
    std::vector<Answer> answers;
    std::vector<bool> onSessionThread;
    // Passing session as the context object makes Qt run the lambda on the session's thread.
    // Without it the lambda would run on the worker and fill both vectors from there.
    QObject::connect(checker, &PreRequisitesChecker::PreRequisitesCheckFinished, &session,
        [&](const ExecutedPrerequisites& results, Sequence sequence) {
            answers.push_back({ results, sequence });
            onSessionThread.push_back(QThread::currentThread() == session.thread());
        });
    worker.start();

    MetaVariables::MetaVariablesManager* manager = fixture.variables.get();
    // The folder new/dir does not exist below the temporary target. The entry gives the second
    // request a directory to check for space and permissions.
    const QHash<QString, int64_t> sizes{ { target.filePath(QStringLiteral("new/dir")), 1 } };
    // The manager is null here as well, but this kind of request does without it: the first answer
    // is expected to be a normal one. Just the pointer to the graph is queued, so the fixture must
    // stay alive until the worker is done.
    emit session.PreRequisitesCheckAfterComponentSelection(nullptr, &fixture.graph,
        Core::InstallMode::Install);
    emit session.PreRequisitesCheckBeforeInstall(manager, &fixture.graph,
        Core::InstallMode::Install, sizes);
    // With no directory sizes there is nothing to check for space or permissions, and both results
    // must be absent from this answer.
    emit session.PreRequisitesCheckBeforeInstall(manager, &fixture.graph,
        Core::InstallMode::Install, {});
    // No manager and no graph: answered all the same, as an internal error.
    emit session.PreRequisitesCheckBeforeInstall(nullptr, &fixture.graph,
        Core::InstallMode::Install, sizes);
    emit session.PreRequisitesCheckAfterComponentSelection(manager, nullptr,
        Core::InstallMode::Install);

    // Every queued request has run once this call returns on the worker.
    QMetaObject::invokeMethod(
        checker, [] {}, Qt::BlockingQueuedConnection);
    // The answers wait as events for the test's thread, which has no running event loop. Without
    // this call the vector would still be empty.
    QCoreApplication::processEvents();
    // The thread has to end before the QThread object is destroyed, since destroying a running one
    // aborts the program.
    worker.quit();
    worker.wait();

    // An assertion that stops the test, because the lines below index the answers from 0 to 4.
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(onSessionThread, std::vector<bool>(5, true));
    const Sequence expected[] = { Sequence::AfterComponentSelection, Sequence::BeforeInstall,
        Sequence::BeforeInstall, Sequence::BeforeInstall, Sequence::AfterComponentSelection };
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(answers[i].sequence, expected[i]) << i;

    EXPECT_EQ(answers[0].results.keys(), QStringList{ QStringLiteral("fixed") });
    EXPECT_EQ(answers[0].results.value(QStringLiteral("fixed")).componentNodes,
        QVector<InstallClient::ComponentNode*>{ root });
    // Sorted so that the comparison does not depend on the order in which the container returns
    // its keys.
    QStringList keys = answers[1].results.keys();
    keys.sort();
    // Before installation the manifests' default checks run too: no other install is running.
    EXPECT_EQ(keys,
        (QStringList{ "fixed", "free-disk-space", "permissions", "require-no-other-install",
            "require-no-other-tarvo-install" }));
    // A check that ran and passed keeps its key and has an empty result. A missing key would yield
    // an empty default too, which is why the key list is compared first.
    for (const char* passed : { "free-disk-space", "permissions", "require-no-other-install",
             "require-no-other-tarvo-install" })
        EXPECT_TRUE(answers[1].results.value(QString::fromLatin1(passed)).IsEmpty()) << passed;
    keys = answers[2].results.keys();
    keys.sort();
    EXPECT_EQ(keys,
        (QStringList{ "fixed", "require-no-other-install", "require-no-other-tarvo-install" }));
    // Answer 3 belongs to the null manager and answer 4 to the null graph. Each has the internal
    // error as its sole key, so the fixed check is not reported beside it.
    for (std::size_t i : { 3u, 4u })
    {
        const auto& results = answers[i].results;
        ASSERT_EQ(results.keys(), QStringList{ QStringLiteral("internal-error") }) << i;
        EXPECT_EQ(results.value(QStringLiteral("internal-error")).preRequisiteId.GetType(),
            DataModel::PreRequisiteType::Critical);
        EXPECT_FALSE(results.value(QStringLiteral("internal-error")).description.isEmpty());
    }
}

} // namespace

#include "PreRequisitesCheckerTest.moc"

/*
 * Exercises the objects that change the component graph in the background: the selector, the
 * directory setter and the IDE integration setter. Most tests move such an object to a thread of
 * its own, send it requests as queued calls by method name, and wait for the answering signal with
 * a spy. The graph is shared by pointer without a lock, so the test thread reads it after the
 * answer has arrived. Requests that are refused or fail must be answered too. Two paths are called
 * directly on the test's thread: selection by list and the quiet IDE computation.
 */
#include "installclient/graph/BaseFilter.h"
#include "installclient/graph/ComponentSelector.h"
#include "installclient/graph/IDEIntegrationSetter.h"
#include "installclient/graph/InstallationDirectorySetter.h"

#include "installclient/graph/Selection.h"
#include "installclient/package/Package.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/graph/GraphTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::DataPath;
using TarvoInstaller::Test::PackageFixture;

namespace {

// Queued calls by name look up argument types by their text, and the text must match what Q_ARG
// spells. That is why ComponentGraph* is registered both with and without its namespace.
// Registering a type again is harmless, so each test can call this.
void RegisterTypes()
{
    qRegisterMetaType<ComponentGraph*>("ComponentGraph*");
    qRegisterMetaType<ComponentGraph*>("TarvoInstaller::InstallClient::ComponentGraph*");
    qRegisterMetaType<Index>("Index");
    qRegisterMetaType<QList<Index>>("QList<Index>");
    qRegisterMetaType<Core::InstallMode>("TarvoInstaller::Core::InstallMode");
    qRegisterMetaType<Package*>("TarvoInstaller::InstallClient::Package*");
    qRegisterMetaType<SetLocationStatus>("TarvoInstaller::InstallClient::SetLocationStatus");
}

// A worker object on a thread of its own, reached only by queued calls. Spies are made
// after RegisterTypes, so that they can record the arguments.
class WorkerThread
{
public:
    // The worker is not owned here. It must have no parent and has to outlive this object.
    explicit WorkerThread(QObject* worker)
    {
        worker->moveToThread(&thread);
        thread.start();
    }
    // Ends the event loop and waits for the thread. Tests declare this object after the worker, so
    // it is destroyed first and the worker is never destroyed while its thread still runs.
    ~WorkerThread()
    {
        thread.quit();
        thread.wait();
    }

private:
    QThread thread;
};

// True once spy holds count signals; a signal from the worker may come before the wait.
bool Received(QSignalSpy& spy, int count = 1)
{
    // Gives up after about five seconds and then returns false, so a missing answer fails the test
    // instead of hanging it. The short waits let the count be checked again between them.
    QElapsedTimer timer;
    timer.start();
    while (spy.count() < count && timer.elapsed() < 5000)
        spy.wait(50);
    // The count covers all signals since the spy was created, so waiting for a second answer means
    // passing 2.
    return spy.count() >= count;
}

Index IndexOf(const char* id, const char* version)
{
    return Index{ QLatin1String(id), Core::Version(QLatin1String(version)), QString() };
}

TEST(WorkersTest, SelectorAnswersQueuedRequests)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    // Declared before the spies and the worker thread: locals are destroyed in reverse order, so
    // the thread has stopped by the time the selector goes away.
    ComponentSelector selector;
    RegisterTypes();
    QSignalSpy changed(&selector, &ComponentSelector::ComponentsSelectionChanged);
    QSignalSpy tried(&selector, &ComponentSelector::ComponentsDeselectionTried);
    WorkerThread worker(&selector);

    // A visible component with one unselected parent: the parent and the root follow.
    QMetaObject::invokeMethod(&selector, "Select", Qt::QueuedConnection,
        Q_ARG(ComponentGraph*, &fixture.graph), Q_ARG(Index, IndexOf("helper", "1.0")),
        Q_ARG(QList<Index>, {}));
    ASSERT_TRUE(Received(changed));
    // Selecting helper also brings in its parent tools and the root, and the root its required
    // components. member and docs stay out, which shows that this is not the full selection made
    // from the root.
    EXPECT_EQ(fixture.Selected(),
        (std::set<std::string>{ "suite", "core", "shared", "helper", "tools", "extras", "grp" }));

    // helper is required by the visible, selected tools: the deselection is only tried.
    QMetaObject::invokeMethod(&selector, "TryToDeselect", Qt::QueuedConnection,
        Q_ARG(ComponentGraph*, &fixture.graph), Q_ARG(Index, IndexOf("helper", "1.0")),
        Q_ARG(QList<Index>, {}));
    ASSERT_TRUE(Received(tried));
    // The answer names tools as the component that stands in the way, so the caller can ask before
    // anything changes. The graph itself must still have helper selected.
    EXPECT_EQ(tried.first().at(1).value<QList<Index>>(), (QList<Index>{ IndexOf("tools", "1.0") }));
    EXPECT_TRUE(tried.first().at(2).value<QList<Index>>().isEmpty());
    EXPECT_EQ(fixture.Node("helper")->data.selected, 1);
    EXPECT_FALSE(fixture.AnyExplored());
}

TEST(WorkersTest, SelectorAnswersEvenWhenAManifestFails)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture(PackageFixture::SuiteFiles(), { { "shared", "docs" } });
    ComponentSelector selector;
    RegisterTypes();
    QSignalSpy changed(&selector, &ComponentSelector::ComponentsSelectionChanged);
    WorkerThread worker(&selector);
    // Without edges the graph holds only the root; select a node whose manifest fails.
    QMetaObject::invokeMethod(&selector, "Select", Qt::QueuedConnection,
        Q_ARG(ComponentGraph*, &fixture.graph), Q_ARG(Index, IndexOf("shared", "1.0")),
        Q_ARG(QList<Index>, {}));
    // The answer must come even though the selection failed; a caller waiting for this signal
    // would otherwise wait forever. The reason is found in the log.
    ASSERT_TRUE(Received(changed));
    EXPECT_TRUE(capture.ContainsText("Select failed: Failed to load manifest file."));
}

TEST(WorkersTest, SelectByListReplacesTheSelection)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    ComponentSelector selector;
    QList<QString> missing;
    Select(&fixture.graph, fixture.graph.root, false);
    // Returns false when any id is unknown, but still selects the ones it finds: docs is selected
    // and "nothing" is reported as missing.
    EXPECT_FALSE(selector.SelectByList(&fixture.graph, { "docs", "nothing" }, missing));
    EXPECT_EQ(missing, (QList<QString>{ "nothing" }));
    // The previous selection went with the root, but for the cycle of tools and helper,
    // which holds itself; the root stays unselected.
    EXPECT_EQ(fixture.Selected(), (std::set<std::string>{ "docs", "tools", "helper" }));
    missing.clear();
    EXPECT_TRUE(selector.SelectByList(&fixture.graph, { "member" }, missing));
    // The root was already unselected before this call, so docs, tools and helper survive from the
    // first one. Selecting member adds itself, grp, the root and what the root requires.
    EXPECT_EQ(fixture.Selected(),
        (std::set<std::string>{ "suite", "core", "shared", "grp", "member", "extras", "docs",
            "tools", "helper" }));
    // An empty list is valid: no id can be missing, so the result is true.
    EXPECT_TRUE(selector.SelectByList(&fixture.graph, {}, missing));
}

// One request to the directory setter. The previous folder is what the answer must report as the
// old value, and the member directory is the folder that member has afterwards.
struct DirectoryCase
{
    const char* name;
    QString requested;
    bool rootLocked;
    SetLocationStatus status;
    QString previous;
    QString memberDirectory;
};

TEST(WorkersTest, DirectorySetterAnswersQueuedRequests)
{
    const QString start = QStringLiteral("/opt/suite");
    // In the first row "/srv/new/../suite[Name]/" is stored as "/srv/suite[Name]": the step back
    // and the trailing slash are resolved, and the bracketed part is not replaced. The refused
    // rows leave the start folder in place.
    const DirectoryCase cases[] = {
        { "changed, stored cleaned, brackets kept as text", "/srv/new/../suite[Name]/", false,
            SetLocationStatus::Changed, start, "/srv/suite[Name]" },
        { "locked root refuses", "/srv/other", true, SetLocationStatus::FailedDirectoryLocked,
            start, start },
        { "relative folder refused", "relative/dir", false, SetLocationStatus::FailedNoDirectory,
            start, start },
    };
    for (const DirectoryCase& row : cases)
    {
        TarvoInstaller::Test::LogCapture capture(false);
        PackageFixture fixture;
        fixture.Build();
        // Every component takes the product's directory record.
        InstallationDirectoryFilter(&fixture.graph).Execute();
        // Gives each node in the pool the same known folder. This has to follow the filter above,
        // which prepares the directory record.
        fixture.pool.Traverse([&start](ComponentNode* node) {
            node->data.metaVariables->SetVariable(QStringLiteral("InstallDir"), start);
        });
        // A lock on the root refuses the whole request, whereas the lock on tools below protects
        // that one component.
        fixture.Node("suite")->data.installDirectoryLocked = row.rootLocked;
        // A locked child keeps its folder whatever happens to the others.
        fixture.Node("tools")->data.installDirectoryLocked = true;
        InstallationDirectorySetter setter;
        RegisterTypes();
        QSignalSpy finished(&setter,
            &InstallationDirectorySetter::SetInstallationDirectoryFinished);
        WorkerThread worker(&setter);
        QMetaObject::invokeMethod(&setter, "SetInstallationDirectory", Qt::QueuedConnection,
            Q_ARG(TarvoInstaller::InstallClient::ComponentGraph*, &fixture.graph),
            Q_ARG(QString, row.requested));
        ASSERT_TRUE(Received(finished)) << row.name;
        EXPECT_EQ(finished.first().at(0).toString(), row.previous) << row.name;
        // The answer repeats the folder exactly as requested, not in its cleaned form, so the
        // caller can match it to the request.
        EXPECT_EQ(finished.first().at(1).toString(), row.requested) << row.name;
        EXPECT_EQ(finished.first().at(2).value<SetLocationStatus>(), row.status) << row.name;
        EXPECT_EQ(fixture.Node("member")
                      ->data.metaVariables->GetValue(QStringLiteral("InstallDir"), true)
                      .toString(),
            row.memberDirectory)
            << row.name;
        // tools keeps the start folder even in the first row, where member moves to the new one.
        EXPECT_EQ(fixture.Node("tools")
                      ->data.metaVariables->GetValue(QStringLiteral("InstallDir"), true)
                      .toString(),
            start)
            << row.name;
    }
}

TEST(WorkersTest, IDESetterAnswersQueuedRequests)
{
    TarvoInstaller::Test::LogCapture capture(false);
    PackageFixture fixture;
    fixture.Build();
    Select(&fixture.graph, fixture.graph.root, false);
    // Handed to the worker as a bare pointer, so it is declared before the thread object and
    // outlives it.
    Package package(DataPath(QStringLiteral("package")), QString());
    IDEIntegrationSetter setter;
    RegisterTypes();
    QSignalSpy finished(&setter, &IDEIntegrationSetter::SetIDEIntegrationFinished);
    WorkerThread worker(&setter);
    QMetaObject::invokeMethod(&setter, "SetIDEIntegrationAfterComponentSelection",
        Qt::QueuedConnection, Q_ARG(TarvoInstaller::InstallClient::ComponentGraph*, &fixture.graph),
        Q_ARG(TarvoInstaller::Core::InstallMode, Core::InstallMode::Install),
        Q_ARG(TarvoInstaller::InstallClient::Package*, &package));
    ASSERT_TRUE(Received(finished));
    // The embedded source is chosen with the whole product selected, including tools, which the
    // last check of this test names as the embedded Eclipse component.
    EXPECT_EQ(package.GetIDEIntegrationData().GetEclipseSelection(),
        DataModel::EclipseSource::Embedded);
    // The choice is stored twice, as data and as a package variable in text form. Both have to
    // agree.
    EXPECT_EQ(
        package.GetPackageVariables()->GetValue(QStringLiteral("EclipseSource"), true).toString(),
        QStringLiteral("embedded"));
    // No package: nothing is computed and the answer still comes.
    QMetaObject::invokeMethod(&setter, "SetIDEIntegrationAfterComponentSelection",
        Qt::QueuedConnection, Q_ARG(TarvoInstaller::InstallClient::ComponentGraph*, &fixture.graph),
        Q_ARG(TarvoInstaller::Core::InstallMode, Core::InstallMode::Install),
        Q_ARG(TarvoInstaller::InstallClient::Package*, nullptr));
    // The first answer is still in the spy, so two signals are needed to prove that the second
    // request was answered.
    ASSERT_TRUE(Received(finished, 2));

    // A direct quiet call stores the data without an answer.
    Package quietPackage(DataPath(QStringLiteral("package")), QString());
    // A separate setter and package, so that results from the queued requests cannot satisfy these
    // checks.
    IDEIntegrationSetter direct;
    QSignalSpy quiet(&direct, &IDEIntegrationSetter::SetIDEIntegrationFinished);
    // Runs on the test's own thread and is finished on return, so the count of zero can be checked
    // at once without waiting.
    direct.ComputeIDEIntegration(&fixture.graph, Core::InstallMode::Install, &quietPackage, true);
    EXPECT_EQ(quiet.count(), 0);
    EXPECT_EQ(quietPackage.GetIDEIntegrationData().GetEmbeddedEclipseComponent(),
        fixture.Node("tools"));
}

} // namespace

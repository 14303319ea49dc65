// Component selection through the selector worker and the sizes of the selection, on the
// sample product.

#include "core/CoreException.h"
#include "tests/installclient/ActiveSample.h"
#include "tests/support/ExceptionReason.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;

namespace {

// Requests to the selector worker are answered by signals, not by return values. Answer turns the
// signals of one request into an ordered list of names that can be compared, and Selected then
// reads the resulting state back from the session.
class InstallerSelectionTest : public ActiveSampleFixture
{
protected:
    // Runs request and waits for the size update that ends every answered selection
    // request; the names of the session's signals in the order they came.
    static QStringList Answer(Installer& session, const std::function<void()>& request)
    {
        QStringList order;
        // Makes one slot per signal. The name is captured by value, since the parameter is gone
        // when the slot runs; order is captured by reference and lives as long as Answer does.
        const auto record = [&order](
                                const char* name) { return [&order, name] { order << name; }; };
        // Ends the three recording connections when Answer returns. Declared after order and so
        // destroyed before it, it keeps a late signal from writing into a list that no longer
        // exists. Without it, a session used for several requests would also gather old slots.
        QObject context;
        QObject::connect(&session, &IInstaller::ComponentsSelectionChanged, &context,
            record("selection"));
        QObject::connect(&session, &IInstaller::ComponentsDeselectionTried, &context,
            record("deselection tried"));
        QObject::connect(&session, &IInstaller::ComponentsSizeChanged, &context, record("sizes"));
        // Connected after the recorders, so "sizes" is already in the list when this spy notices
        // the signal.
        QSignalSpy sizes(&session, &IInstaller::ComponentsSizeChanged);
        request();
        // wait counts only signals that come while it runs. The answer must therefore arrive
        // through the event loop after request has returned; one emitted inside the call would end
        // in a timeout here.
        EXPECT_TRUE(sizes.wait(10000));
        return order;
    }

    // The model only names the component for the query. It is a temporary that lives to the end of
    // this statement, which is as long as the raw pointer is used.
    static bool Selected(Installer& session, const char* id)
    {
        return session.IsComponentSelected(Model(id).get());
    }
};

} // namespace

// The steps share one session and build on one another: the add-on has to be selected before its
// examples can be held back, and deselected before selecting everything means something for it.
TEST_F(InstallerSelectionTest, RequestsEndInSelectionThenSizes)
{
    auto session = ActiveSession();
    ASSERT_FALSE(Selected(*session, "tarvo.sample.addon"));
    // Taken while the add-on is still unselected, to compare with the size after it has been
    // added.
    const int64_t before = session->GetInstallationSizeInBytes();

    EXPECT_EQ(Answer(*session, [&] { session->SelectComponent(Key("tarvo.sample.addon"), {}); }),
        (QStringList{ "selection", "sizes" }));
    EXPECT_TRUE(Selected(*session, "tarvo.sample.addon"));
    // The add-on brings the examples it requires.
    EXPECT_TRUE(Selected(*session, "tarvo.sample.examples"));
    EXPECT_GT(session->GetInstallationSizeInBytes(), before);

    // Selecting it again still answers.
    EXPECT_EQ(Answer(*session, [&] { session->SelectComponent(Key("tarvo.sample.addon"), {}); }),
        (QStringList{ "selection", "sizes" }));

    // The examples are required by the selected add-on: the user must confirm.
    QSignalSpy tried(session.get(), &IInstaller::ComponentsDeselectionTried);
    // Trying is only a question: the answer has no "selection" in it, and the examples are still
    // selected afterwards.
    EXPECT_EQ(Answer(*session,
                  [&] { session->TryToDeselectComponent(Key("tarvo.sample.examples"), {}); }),
        (QStringList{ "deselection tried", "sizes" }));
    ASSERT_EQ(tried.size(), 1);
    EXPECT_EQ(tried.first()[0].value<Index>(), Key("tarvo.sample.examples"));
    // The second argument names the components that stand in the way, here the add-on that
    // requires the examples.
    EXPECT_EQ(tried.first()[1].value<QList<Index>>(), QList<Index>{ Key("tarvo.sample.addon") });
    EXPECT_TRUE(Selected(*session, "tarvo.sample.examples"));

    // Deselecting directly asks nothing back and answers with the same two signals as a selection.
    EXPECT_EQ(Answer(*session, [&] { session->DeselectComponent(Key("tarvo.sample.addon")); }),
        (QStringList{ "selection", "sizes" }));
    EXPECT_FALSE(Selected(*session, "tarvo.sample.addon"));

    EXPECT_EQ(Answer(*session, [&] { session->SelectAllComponents(); }),
        (QStringList{ "selection", "sizes" }));
    for (const char* id :
        { "tarvo.sample.core", "tarvo.sample.docs", "tarvo.sample.examples", "tarvo.sample.addon" })
        EXPECT_TRUE(Selected(*session, id)) << id;
}

// The form that takes a list answers in its return value and in missing. It does its work before
// it returns, so the state can be read straight after the call without waiting.
TEST_F(InstallerSelectionTest, SelectionByListReportsMissingIdsAndEmitsNothing)
{
    auto session = ActiveSession();
    QSignalSpy selection(session.get(), &IInstaller::ComponentsSelectionChanged);
    QSignalSpy sizes(session.get(), &IInstaller::ComponentsSizeChanged);
    QList<QString> missing;
    // One unknown id is enough for false, and only that id is reported; the known one beside it is
    // not.
    EXPECT_FALSE(
        session->SelectComponentsByList({ "tarvo.sample.docs", "no.such.component" }, missing));
    EXPECT_EQ(missing, QList<QString>{ "no.such.component" });

    // Emptied so that the check below speaks for the second call alone.
    missing.clear();
    EXPECT_TRUE(session->SelectComponentsByList({ "tarvo.sample.examples" }, missing));
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_TRUE(Selected(*session, "tarvo.sample.examples"));
    // Not in the list given, but the examples require the core.
    EXPECT_TRUE(Selected(*session, "tarvo.sample.core"));
    // Both spies cover both calls, the refused one and the accepted one.
    EXPECT_EQ(selection.size(), 0);
    EXPECT_EQ(sizes.size(), 0);
}

TEST_F(InstallerSelectionTest, InclusiveSizesListEveryReachableComponentOnce)
{
    auto session = ActiveSession();
    // Only the new state matters here, so the recorded order is dropped.
    Answer(*session, [&] { session->SelectAllComponents(); });
    const ComponentInclusiveSizes sizes = session->FetchComponentInclusiveSizes();
    QStringList ids;
    for (const Index& index : sizes.keys())
        ids << index.id;
    // Six entries: the five components and the product itself as the root. The ids are in
    // alphabetical order and compared by position.
    EXPECT_EQ(ids,
        (QStringList{ "tarvo.sample.addon", "tarvo.sample.core", "tarvo.sample.docs",
            "tarvo.sample.examples", "tarvo.sample.extras", "tarvo.sample.product" }));
    // The examples bring the core along; the product everything.
    const auto core = sizes.value(Key("tarvo.sample.core"));
    const auto examples = sizes.value(Key("tarvo.sample.examples"));
    // Only the second number of each pair is compared. It covers a component together with what it
    // requires, so the examples must come out larger than the core alone.
    EXPECT_GT(core.second, 0);
    EXPECT_GT(examples.second, core.second);
    // At least as much, since the product reaches the examples and everything they bring.
    EXPECT_GE(sizes.value(Key(productId)).second, examples.second);
    // The walk flags were cleared: a second walk sees the same graph.
    EXPECT_EQ(session->FetchComponentInclusiveSizes(), sizes);
}

// Without a graph the two kinds of call differ: selection requests and the inclusive sizes throw
// in the caller, while the two size totals answer 0 and log an error.
TEST_F(InstallerSelectionTest, WithoutActiveProduct)
{
    LogCapture capture;
    auto session = MakeSession();
    const QString noGraph =
        "<Installer>: Cannot get active product's graph: active product or graph is null.";
    QList<QString> missing;
    // Held as functions so that one loop can run each of them and compare the reason it throws.
    const std::vector<std::function<void()>> requests = {
        [&] { session->SelectComponent(Key("tarvo.sample.core"), {}); },
        [&] { session->SelectAllComponents(); },
        [&] { session->SelectComponentsByList({ "tarvo.sample.core" }, missing); },
        [&] { session->DeselectComponent(Key("tarvo.sample.core")); },
        [&] { session->TryToDeselectComponent(Key("tarvo.sample.core"), {}); },
        [&] { session->FetchComponentInclusiveSizes(); },
    };
    for (const auto& request : requests)
        EXPECT_EQ(ReasonOf<Core::InvalidOperationException>(request), noGraph);
    EXPECT_EQ(session->GetDownloadTotalSizeEstimationInBytes(), 0);
    EXPECT_EQ(session->GetInstallationSizeInBytes(), 0);
    // The comparison covers all entries of this level, so it also shows that the six throwing
    // requests logged no error of their own.
    EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
        (std::vector<std::string>{ "ERROR : Attempt to get download size from an empty graph",
            "ERROR : Attempt to get installation size from an empty graph" }));
}

// The filter cannot be seen from outside. The cache location used here contains a variable that
// cannot be resolved, so making the filter leaves one error line; counting those lines counts how
// often it was made.
TEST_F(InstallerSelectionTest, TheSizeFilterLivesUntilTheActiveProductChanges)
{
    LogCapture capture;
    auto session = MakeSession(
        { { "installerCacheLocation", SetupManifests::Roles("[NoSuchVariable]/cache") } });
    session->LoadPackage(SamplePackage());
    // Used twice, before and after the product change, so both rounds start in the same way.
    const auto activate = [&] {
        ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Core::InstallMode::Install), 0);
        QSignalSpy loaded(session.get(), &IInstaller::LoadProductUnifiedPackagesComplete);
        session->LoadProductUnifiedPackages();
        // The signal may already have come inside the call, and wait would then miss it; the count
        // is therefore asked first.
        ASSERT_TRUE(loaded.count() == 1 || loaded.wait(60000));
    };
    // The path is put together from the configured location, the installer's id and the package's
    // id with its version. The variable stays in the text as written.
    const std::string unresolved = "ERROR : Fail to resolve installer cache path "
                                   "'[NoSuchVariable]/cache/tarvo.sample.installer/"
                                   "tarvo.sample.package,v=1.0.0'";
    activate();
    // Drops what the activation itself logged, so that only the updates below are counted.
    capture.Clear();
    // The first update makes the filter, resolving the paths; the second reuses it.
    for (int update = 0; update < 2; ++update)
        Answer(*session, [&] { session->SelectAllComponents(); });
    // Two updates, but one line.
    EXPECT_EQ(capture.EntriesContaining("Fail to resolve"), std::vector<std::string>{ unresolved });
    // A product change drops it: the next update resolves again, and sizes are still made.
    session->ClearActiveProduct();
    activate();
    capture.Clear();
    Answer(*session, [&] { session->SelectAllComponents(); });
    EXPECT_EQ(capture.EntriesContaining("Fail to resolve"), std::vector<std::string>{ unresolved });
    // The path that could not be resolved costs an error line, not the size.
    EXPECT_GT(session->GetInstallationSizeInBytes(), 0);
}

// The presenter over a session on the signed sample product: what QML reads at start, the
// page sequence, the selection round trip through the worker, locations, proxy and consent.
// Nothing is installed here.

#include "PresenterFixture.h"

#include "app/gui/ComponentRoles.h"
#include "core/download/IDownloadManager.h"
#include "installclient/Proxy.h"
#include "tests/support/LogCapture.h"

#include <QAbstractItemModelTester>
#include <QMetaMethod>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using InstallClient::ProductUIModel;
using InstallClient::UI::DataPresenter;
using InstallClient::UI::InstallerPage;
namespace Roles = InstallClient::UI::ComponentRoles;

namespace {

class DataPresenterTest : public PresenterFixture
{ };

// Start is not used here because it would load a product; the presenter is built by hand over a
// session that has the package and the installer cache but no current product.
TEST_F(DataPresenterTest, StartsWithoutProductOnTheInstalledProducts)
{
    session = MakeSession();
    session->LoadPackage(SamplePackage());
    session->LoadInstallerCache();
    // The presenter gets a bare pointer, so the session stays owned by the fixture and must be
    // built and loaded first.
    presenter = std::make_unique<DataPresenter>(session.get());
    DataPresenter* made = presenter.get();
    EXPECT_EQ(made->GetCurrentProduct(), nullptr);
    EXPECT_EQ(made->GetCurrentProductComponents()->rowCount(), 0);
    EXPECT_EQ(made->GetInstalledProducts()->GetInstalledProductsCount(), 0);
    EXPECT_EQ(made->GetFAQsLink(), made->GetGeneralDeveloperForumPage());
    // The second read goes through the meta-object by property name, as a QML binding does, so a
    // renamed or dropped property fails here although the C++ getter still compiles.
    EXPECT_EQ(made->property("FAQsLink").toUrl(), session->GetGeneralDeveloperForumPage());
    EXPECT_DOUBLE_EQ(made->GetScaleFactor(), 1.0);
    EXPECT_TRUE(made->IsOfflineMode());
    EXPECT_EQ(made->GetEULAText(), "");
    EXPECT_FALSE(made->IsEULAProvided());
    EXPECT_EQ(made->GetCurrentMode(), Core::None);
    EXPECT_EQ(made->GetSteps()->CountAllSteps(), 0);
    EXPECT_TRUE(made->property("RollbackAvailable").toBool());
    EXPECT_FALSE(made->property("InstallActionInProgress").toBool());

    // Before a product is loaded the session refuses its IDE and graph questions; the pages
    // get empty answers and the log names the operation.
    {
        // The capture has to exist before the reads below, since the message it is asked for is
        // logged while they run.
        TarvoInstaller::Test::LogCapture capture;
        EXPECT_FALSE(made->property("EclipseSupport").toBool());
        // An empty list of versions still comes back wrapped in its list tags, so the page can
        // bind the text as rich text without a special case.
        EXPECT_EQ(made->property("SupportedXcodeVersions").toString(), "<ul></ul>");
        // This answer is true where its neighbours are false or empty: with no product loaded, the
        // IDE selection does not count as invalid.
        EXPECT_TRUE(made->property("ValidIDESelection").toBool());
        EXPECT_EQ(made->GetCompleteVisualStudioVersions(), QStringList());
        EXPECT_FALSE(made->IsIDEIntegrationAvailable());
        EXPECT_EQ(made->GetIDEIntegrationList(), QStringList());
        // The session refuses by throwing, as the logged text shows, and a call made from QML has
        // no handler for a C++ exception, so the presenter has to swallow it in setters as well as
        // getters.
        EXPECT_NO_THROW(made->SetEclipsePath("/nowhere/eclipse"));
        EXPECT_NO_THROW(made->property("InstallDirLocked"));
        EXPECT_TRUE(capture.ContainsText("GetSupportedEclipseVersions from installer engine has "
                                         "thrown an exception: <Installer>: Current package is "
                                         "not initialized."))
            << capture.Texts().size();
    }

    // Stored properties notify only a change.
    struct Stored
    {
        const char* property;
        void (DataPresenter::*signal)();
    };
    // Each row writes false, then true twice. The first write must be silent, which also proves
    // that the property starts as false; the two writes of true must give one signal between them,
    // so the second is recognised as no change.
    for (const Stored& stored : { Stored{ "EulaAccepted", &DataPresenter::eulaAcceptedChanged },
             Stored{ "LinuxDialogOpen", &DataPresenter::linuxDialogOpenChanged },
             Stored{ "IsRecommendedInstallation",
                 &DataPresenter::isRecommendedInstallationChanged } })
    {
        QSignalSpy spy(made, stored.signal);
        EXPECT_TRUE(made->setProperty(stored.property, false));
        EXPECT_EQ(spy.count(), 0) << stored.property;
        EXPECT_TRUE(made->setProperty(stored.property, true));
        EXPECT_TRUE(made->setProperty(stored.property, true));
        EXPECT_EQ(spy.count(), 1) << stored.property;
        EXPECT_TRUE(made->property(stored.property).toBool());
    }
}

TEST_F(DataPresenterTest, ConstructionIsLoggedAndANullSessionLeavesItUnwired)
{
    session = MakeSession();
    session->LoadPackage(SamplePackage());
    session->LoadInstallerCache();
    // Made after the session is loaded and before the presenter, so what it holds when the next
    // checks run comes from the construction alone.
    TarvoInstaller::Test::LogCapture capture;
    presenter = std::make_unique<DataPresenter>(session.get());
    EXPECT_TRUE(capture.ContainsText("Qml presenter is initialized successfully."));
    EXPECT_TRUE(capture.ContainsText("Connecting to installer signals..."));
    // Asked before the second presenter is built, because the capture keeps collecting and a later
    // message could no longer be told apart from one of the first presenter.
    EXPECT_TRUE(capture.EntriesContaining("Proxy object is null").empty());

    // With a null session the constructor logs and returns an object whose getters can still be
    // called; the current product is then null rather than a crash.
    DataPresenter unwired(nullptr);
    EXPECT_TRUE(capture.ContainsText("Cannot initialize qml presenter: installer is null"));
    EXPECT_EQ(unwired.GetCurrentProduct(), nullptr);
}

TEST_F(DataPresenterTest, ProductComponentsAndSelectionThroughTheWorker)
{
    Start(Core::Install);
    ASSERT_NE(presenter->GetCurrentProduct(), nullptr);
    EXPECT_EQ(presenter->GetCurrentProduct()->GetIndex().id, productId);
    EXPECT_EQ(presenter->GetCurrentMode(), Core::Install);
    auto* components = presenter->GetCurrentProductComponents();
    // The tester stays attached until the test ends, so the selection changes that arrive later
    // from the worker are checked too. In Fatal mode a model that breaks its own signal or index
    // rules aborts the run.
    QAbstractItemModelTester tester(components,
        QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* top = presenter->GetCurrentProductTopLevelComponents();
    ASSERT_GE(top->rowCount(), 5);
    // Rows are looked up by component id because the presenter's calls take row numbers, and the
    // order of the sample's components is not something to rely on. The assertions below stop the
    // test before a missing component's row is used.
    const int core = TopLevelRow("tarvo.sample.core");
    const int docs = TopLevelRow("tarvo.sample.docs");
    ASSERT_GE(core, 0);
    ASSERT_GE(docs, 0);
    EXPECT_EQ(top->GetData(core, Roles::Name).toString(), "Sample core");
    EXPECT_TRUE(top->GetData(core, Roles::IsTopLevelRequired).toBool());
    EXPECT_FALSE(top->GetData(docs, Roles::IsTopLevelRequired).toBool());
    EXPECT_FALSE(presenter->IsComponentInstalled(core));
    // Being required and being disabled are separate answers: core is a required component, yet it
    // is not reported as disabled.
    EXPECT_FALSE(presenter->IsComponentDisabled(core));
    // Row 99 does not exist. The presenter has to answer with false and an empty text for it,
    // since a page can ask with an outdated row.
    EXPECT_FALSE(presenter->IsComponentInstalled(99));
    EXPECT_EQ(presenter->GetComponentDisabledReasonFull(99), "");

    // Select docs: the answer comes back through the worker as a selection change.
    QSignalSpy selection(presenter.get(), &DataPresenter::componentsSelectionChanged);
    QSignalSpy sizes(presenter.get(), &DataPresenter::componentsSizesChanged);
    // The start state of docs is read, not assumed, and the test then flips it: selected becomes
    // deselected and the other way round. Either way the role must end as the opposite of
    // docsBefore.
    const bool docsBefore = top->GetData(docs, Roles::IsSelected).toBool();
    if (docsBefore)
        presenter->TryDeselectComponentByIndexInProduct(docs);
    else
        presenter->SelectComponentByIndexInProduct(docs);
    // The request only queues work, so reading the role without this wait could still see the old
    // value. The sizes are announced by a signal of their own and therefore get their own wait
    // below.
    ASSERT_TRUE(WaitUntil([&] { return selection.count() > 0; }));
    EXPECT_EQ(top->GetData(docs, Roles::IsSelected).toBool(), !docsBefore);
    EXPECT_TRUE(WaitUntil([&] { return sizes.count() > 0; }));
    EXPECT_TRUE(presenter->IsValidComponentSelection());
    EXPECT_EQ(presenter->GetSelectedComponents()->rowCount() > 0, true);

    // Deselecting examples while the addon that requires it is selected asks the user first;
    // the answer "Remove" deselects both.
    const int addon = TopLevelRow("tarvo.sample.addon");
    const int examples = TopLevelRow("tarvo.sample.examples");
    ASSERT_GE(addon, 0);
    ASSERT_GE(examples, 0);
    selection.clear();
    presenter->SelectComponentByIndexInProduct(addon);
    // Waiting on the role and not on the signal count makes sure the addon itself was selected.
    // The next line then shows that the component it requires, examples, is selected along with
    // it.
    ASSERT_TRUE(WaitUntil([&] { return top->GetData(addon, Roles::IsSelected).toBool(); }));
    ASSERT_TRUE(top->GetData(examples, Roles::IsSelected).toBool());
    QSignalSpy dependencies(presenter.get(), &DataPresenter::notifyAboutDependencies);
    presenter->TryDeselectComponentByIndexInProduct(examples);
    ASSERT_TRUE(WaitUntil([&] { return dependencies.count() == 1; }));
    const auto toRemove =
        dependencies.first().at(0).value<QList<InstallClient::ComponentUIModel*>>();
    // The list to remove starts with the component the user clicked, followed by the one that
    // depends on it. The second argument of the signal names the dependents alone, so it holds one
    // name for these two models.
    ASSERT_EQ(toRemove.size(), 2);
    EXPECT_EQ(toRemove[0], top->GetComponentByIndex(examples));
    EXPECT_EQ(toRemove[1], top->GetComponentByIndex(addon));
    EXPECT_EQ(dependencies.first().at(1).toStringList(),
        QStringList{ top->GetComponentByIndex(addon)->GetName() });
    // Asking changes nothing: until DeselectComponents is called with the list from the signal,
    // examples stays selected, so a user who closes the question keeps the old selection.
    EXPECT_TRUE(top->GetData(examples, Roles::IsSelected).toBool());
    presenter->DeselectComponents(toRemove);
    EXPECT_TRUE(WaitUntil([&] {
        return !top->GetData(addon, Roles::IsSelected).toBool()
            && !top->GetData(examples, Roles::IsSelected).toBool();
    }));

    TarvoInstaller::Test::LogCapture capture;
    // A row of -1 and a null entry in the list are both tolerated: each leaves a line in the log
    // and must not reach the worker as a component.
    presenter->SelectComponentByIndexInProduct(-1);
    presenter->DeselectComponents({ nullptr });
    EXPECT_TRUE(capture.ContainsText("Empty component model referred to by index -1 in GUI"));
    EXPECT_TRUE(capture.ContainsText("Empty component model referred to from GUI"));
    EXPECT_EQ(presenter->GetUpgradedComponentVersions(nullptr), QStringList());
}

TEST_F(DataPresenterTest, WelcomeSequencesAndTheRecommendedFlag)
{
    Start(Core::Install);
    TarvoInstaller::Test::LogCapture capture;
    QSignalSpy recommended(presenter.get(), &DataPresenter::isRecommendedInstallationChanged);
    // The second argument asks for custom components, and the recommended flag is its opposite.
    // Passing false twice turns the flag on once, hence one signal for two calls; passing true
    // later turns it off and brings the count to 2.
    presenter->ConfigurePageSequenceFromWelcome(Core::Install, false);
    presenter->ConfigurePageSequenceFromWelcome(Core::Install, false);
    EXPECT_EQ(recommended.count(), 1);
    EXPECT_TRUE(presenter->property("IsRecommendedInstallation").toBool());
    EXPECT_TRUE(capture.ContainsText("Generated page sequence: [Welcome,TarvoSIP,Install]"));
    presenter->ConfigurePageSequenceFromWelcome(Core::Install, true);
    EXPECT_EQ(recommended.count(), 2);
    EXPECT_TRUE(
        capture.ContainsText("Generated page sequence: [Welcome,Components,TarvoSIP,Install]"));
    // The step from Welcome to Components is also preparation: it leaves the start page, so the
    // check after the refused mode can tell a kept position from a sequence that was rebuilt.
    EXPECT_EQ(presenter->GetSteps()->GoNext(), InstallClient::UI::Components);
    // A refused mode reaches QML as nothing but the error line; the sequence stays.
    presenter->ConfigurePageSequenceFromWelcome(Core::Repair, true);
    // The log shows the mode as its number, so 3 here is Core::Repair, the mode passed in the call
    // above.
    EXPECT_TRUE(capture.ContainsText("Mode 3 page sequence called from welcome dialog!"));
    EXPECT_EQ(presenter->GetSteps()->GoCurrent(), InstallClient::UI::Components);
    presenter->SetCurrentMode(Core::Download);
    EXPECT_EQ(presenter->property("CurrentMode").toInt(), int(Core::Download));
}

TEST_F(DataPresenterTest, LocationsProxyAndConsent)
{
    Start(Core::Install);
    // A file: URL reaches the session as a local path; the answer comes back forwarded.
    const QString target = Path("target/a/b");
    // Created before the property is written, because the answer may arrive as soon as the session
    // has processed the location.
    QSignalSpy processed(presenter.get(), &DataPresenter::installationLocationProcessed);
    presenter->setProperty("InstallationLocation", QUrl::fromLocalFile(target).toString());
    ASSERT_TRUE(WaitUntil([&] { return processed.count() == 1; }));
    EXPECT_EQ(processed.first().at(0).value<InstallClient::SetLocationStatus>(),
        InstallClient::SetLocationStatus::Changed);
    // The argument at position 2 is the plain local path, although a file: URL was written to the
    // property, so the conversion happened on the way in.
    EXPECT_EQ(processed.first().at(2).toString(), target);
    EXPECT_EQ(presenter->GetInstallationLocation(), target);
    // The dialog opens in the folder, or in its nearest existing ancestor once it is gone.
    EXPECT_EQ(presenter->GetFileDialogDefaultFolder(), QUrl::fromLocalFile(target));
    // Removing target takes a and b with it. From target/a/b the search then climbs past b, a and
    // target and stops at the test's root folder, the first one that exists.
    ASSERT_TRUE(QDir(Path("target")).removeRecursively());
    EXPECT_EQ(presenter->GetFileDialogDefaultFolder(), QUrl::fromLocalFile(root.path()));
    // An install location can only be asked for within a mode. With None the presenter returns an
    // empty URL and logs the reason, and the mode is put back afterwards for the rest of the test.
    presenter->SetCurrentMode(Core::None);
    TarvoInstaller::Test::LogCapture capture;
    EXPECT_EQ(presenter->GetFileDialogDefaultFolder(), QUrl());
    EXPECT_TRUE(
        capture.ContainsText("Cannot get install location - current install mode is None!"));
    presenter->SetCurrentMode(Core::Install);

    // The session's own proxy object is inspected directly, so the loop below proves that the
    // values got past the presenter.
    InstallClient::Proxy* proxy = session->GetProxy();
    ASSERT_NE(proxy, nullptr);
    struct ProxyCase
    {
        InstallClient::ProxyConfiguration mode;
        int port;
        quint16 applied;
    };
    // Ports are kept in 16 bits, so 70000 wraps to 70000 - 65536 = 4464. The 0 in the last row is
    // never compared, because the port is checked for CustomProxy only.
    for (const ProxyCase& c : { ProxyCase{ InstallClient::CustomProxy, 8080, 8080 },
             ProxyCase{ InstallClient::CustomProxy, 70000, 4464 },
             ProxyCase{ InstallClient::NoProxy, 1, 0 } })
    {
        // A new spy for each row makes the expected count 1 every time. The second row sets
        // CustomProxy again and still expects a signal, unlike the stored properties, which stay
        // silent when nothing changes.
        QSignalSpy modeChanged(presenter.get(), &DataPresenter::proxyModeChanged);
        presenter->SetProxyMode(c.mode);
        presenter->SetProxyServer("127.0.0.1");
        presenter->SetProxyPort(c.port);
        presenter->SetProxyLogin("user");
        presenter->SetProxyPassword("secret");
        // The session's proxy is compared only after this call, which must come after all the
        // setters so that one complete set of values is applied.
        presenter->SetProxyFromUI();
        EXPECT_EQ(proxy->mode, c.mode);
        EXPECT_EQ(modeChanged.count(), 1);
        if (c.mode == InstallClient::CustomProxy)
        {
            EXPECT_EQ(proxy->port, c.applied);
            EXPECT_EQ(presenter->GetProxyParameters().port, int(c.applied));
        }
        // The credentials stay in memory only.
        EXPECT_EQ(presenter->GetProxyParameters().login, "user");
    }

    QSignalSpy consent(presenter.get(), &DataPresenter::tsipConsentStatusChanged);
    presenter->setProperty("TSIPConsentStatus", int(InstallClient::TSIPConsentStatus::Yes));
    EXPECT_EQ(presenter->GetTSIPConsentStatus(), InstallClient::TSIPConsentStatus::Yes);
    EXPECT_EQ(consent.count(), 1);
    EXPECT_FALSE(presenter->GetTSIPText().isEmpty());
}

TEST_F(DataPresenterTest, ProgressSignalsFromTheSession)
{
    Start(Core::Install);
    QSignalSpy download(presenter.get(), &DataPresenter::downloadProgressChanged);
    struct Case
    {
        qulonglong current;
        qulonglong total;
        qulonglong speed;
        QStringList texts;
        double percentage;
    };
    // Sizes are divided by 1024: 1536 bytes give 1.5 KB and 1048576 give 1 MB. Percentages are cut
    // to whole numbers, so 1 of 3 is 33, and a total of 0 gives 0 instead of a division by zero.
    // The speed text is empty when current equals total, as in the last two rows, even though a
    // speed of 5 was passed.
    const QList<Case> cases = {
        { 1536, 3072, 1048576, { "1.5 KB", "3 KB", "1 MB" }, 50 },
        { 1, 3, 1, { "1 Bytes", "3 Bytes", "1 Bytes" }, 33 },
        { 0, 0, 5, { "0 Bytes", "0 Bytes", "" }, 0 },
        { 10, 10, 5, { "10 Bytes", "10 Bytes", "" }, 100 },
    };
    for (const Case& c : cases)
    {
        emit session->DownloadProgress(c.current, c.total, c.speed);
        ASSERT_FALSE(download.isEmpty());
        // Taking the entry out empties the spy, so the assertion above proves for every row that a
        // new signal arrived and not one left from the row before.
        const QList<QVariant> arguments = download.takeLast();
        EXPECT_EQ((QStringList{ arguments[0].toString(), arguments[1].toString(),
                      arguments[2].toString() }),
            c.texts);
        EXPECT_DOUBLE_EQ(arguments[3].toDouble(), c.percentage);
    }
    QSignalSpy integrity(presenter.get(), &DataPresenter::integrityCheckProgressChanged);
    // The session reports a full path, while the page is given only the file name.
    emit session->FileIntegrityCheckProgress("/tmp/x/pkg.tgz", 40);
    ASSERT_EQ(integrity.count(), 1);
    EXPECT_EQ(integrity.first().at(0).toString(), "pkg.tgz");

    // connectionOk is forwarded and resumes the run (nothing runs: the session logs it).
    QSignalSpy ok(presenter.get(), &DataPresenter::connectionOk);
    emit session->connectionOk();
    EXPECT_EQ(ok.count(), 1);

    // The IDE error texts follow the session's answers.
    QSignalSpy ide(presenter.get(), &DataPresenter::ideSelectionChanged);
    emit session->eclipsePathRejected("bad path");
    EXPECT_EQ(presenter->GetCustomEclipseError(), "bad path");
    emit session->eclipseSourceChanged();
    EXPECT_EQ(presenter->GetCustomEclipseError(), "");
    emit session->xcodePathRejected("no plist");
    EXPECT_EQ(presenter->GetCustomXcodeError(), "no plist");
    presenter->ClearIDEErrors();
    EXPECT_EQ(presenter->GetCustomXcodeError(), "");
    // The count covers all four steps above and is one higher than their number, so a notification
    // added or lost in any of them shows up here.
    EXPECT_EQ(ide.count(), 5);

    // A product that fails to load ends the action as failed, with the product as it was.
    QSignalSpy completed(presenter.get(), &DataPresenter::installActionCompleted);
    // Remembered before the failure is emitted, so that both the signal's product and the current
    // product can be compared with it.
    ProductUIModel* before = presenter->GetCurrentProduct();
    emit session->LoadProductUnifiedPackagesComplete(false);
    ASSERT_EQ(completed.count(), 1);
    EXPECT_EQ(completed.first().at(0).value<ProductUIModel*>(), before);
    EXPECT_EQ(completed.first().at(2).value<InstallClient::ExecutionStatus>(),
        InstallClient::ExecutionStatus::Fail);
    EXPECT_EQ(presenter->GetCurrentProduct(), before);

    // Closing the window without an ended run posts one Cancel event, a second close none.
    QSignalSpy posted(session.get(), &InstallClient::IInstaller::StatisticsSendingCalled);
    presenter->OnMainWindowClosing();
    presenter->OnMainWindowClosing();
    // The event is posted asynchronously, so the test waits for the first one; the exact count
    // afterwards is what rules out a second event from the repeated close.
    EXPECT_TRUE(WaitUntil([&] { return posted.count() >= 1; }));
    EXPECT_EQ(posted.count(), 1);

    // Rollback availability and closing without any ended run.
    emit session->rollbackUnavailable();
    // The flag is true at start, as the first test reads it, and this signal from the session is
    // what turns it off.
    EXPECT_FALSE(presenter->IsRollbackAvailable());
}

} // namespace

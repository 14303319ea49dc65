// The session's views and locations once the sample product is installed with the real
// package-manager program: installed products and components, the locked installation
// directory and the download cache location an earlier installation recorded. Runs as
// nobody, into its home folder.

#include "core/Log.h"
#include "installclient/ComponentBaseInfo.h"
#include "installclient/ProductUIModel.h"
#include "tests/installclient/ActiveSample.h"
#include "tests/support/EventWait.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;

namespace {

// Installs the sample core for real and then checks what sessions report about it. InstallCore
// drives one session through selection, location, prerequisite check and installation, waiting for
// the signal of each step before it starts the next. The first test lets that session go and opens
// a new one, so everything it sees must come from what the installation left on disk; it then
// loads the product for modifying and for removing. The second test keeps the session and relies
// on Reload to pick up the change.
class InstallerInstalledViewsTest : public ActiveSampleFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, so that the log folder can be placed under its path.
        ActiveSampleFixture::SetUp();
        sessionLog.emplace(Path("logs"));
    }

    // Optional, so that the log can be created in SetUp and not together with the fixture. It then
    // stays until the fixture is destroyed.
    std::optional<SessionLog> sessionLog;

    QString InstallDir() const { return Path("home/apps/sample"); }

    // Installs the selection that the core alone makes into InstallDir; false when a step
    // failed. selected: the ids of the components selected for it.
    bool InstallCore(QStringList& selected) { return InstallCore(*ActiveSession(), selected); }

    // Needs a session with an active product and a loaded graph. Ids are appended to selected, so
    // the caller passes an empty list; after a failure it may already be filled.
    bool InstallCore(Installer& session, QStringList& selected)
    {
        QList<QString> missing;
        if (!session.SelectComponentsByList({ "tarvo.sample.core" }, missing))
            return false;
        // Taken before the installation and in the order of GetComponentsBaseInfo. The first test
        // compares this list with the installed components, which it collects in the same order.
        for (const ComponentBaseInfo& info : session.GetComponentsBaseInfo())
            if (session.IsComponentSelected(Model(info.GetIndex().id.toLatin1().constData()).get()))
                selected << info.GetIndex().id;
        // Each spy is created before its call and the wait looks at the count, so a signal emitted
        // during the call is not missed.
        QSignalSpy location(&session, &IInstaller::InstallationLocationProcessed);
        session.SetInstallationLocation(InstallDir());
        if (!WaitUntil([&] { return location.count() == 1; }))
            return false;
        QSignalSpy checked(&session, &IInstaller::PrerequisitesChecked);
        session.CheckPrerequisitesBeforeInstall();
        if (!WaitUntil([&] { return checked.count() == 1; }))
            return false;
        QSignalSpy completed(&session, &IInstaller::installationCompleted);
        session.StartInstallation();
        // Allows four minutes for the real installation. The count is tested first, so the status
        // is read only when there is a signal to read it from.
        return WaitUntil([&] { return completed.count() == 1; }, 240000)
            && completed.first().first().value<ExecutionStatus>() == ExecutionStatus::Success;
    }
};

} // namespace

TEST_F(InstallerInstalledViewsTest, InstalledProductComponentsAndLocks)
{
    QStringList selected;
    // This overload uses a temporary session that is gone when the statement ends, so the session
    // created below starts without any of its state.
    ASSERT_TRUE(InstallCore(selected));
    ASSERT_TRUE(selected.contains("tarvo.sample.core"));
    // Core is installed and docs is not, which gives the later checks one component of each kind.
    ASSERT_FALSE(selected.contains("tarvo.sample.docs"));
    auto session = MakeSession();
    // Asked before any package is loaded: the lock and the location are already known to a fresh
    // session.
    EXPECT_TRUE(session->IsDownloadCacheLocationLocked());
    EXPECT_EQ(session->GetDownloadCacheLocation(), Path("downloadcache"));
    EXPECT_FALSE(session->SetDownloadCacheLocation(Path("other")));
    session->LoadPackage(SamplePackage());
    session->LoadInstallerCache();

    LogCapture capture;
    const QList<std::shared_ptr<ProductUIModel>> installed = session->GetInstalledProducts();
    ASSERT_EQ(installed.size(), 1);
    EXPECT_EQ(installed[0]->GetIndex(), Key(productId));
    EXPECT_TRUE(installed[0]->GetComponents().isEmpty());
    EXPECT_EQ(session->GetProductLocation(installed[0].get()), InstallDir());
    EXPECT_TRUE(capture.ContainsText("The following products are installed by the moment:"));
    EXPECT_TRUE(capture.ContainsText(
        QStringLiteral("Id: tarvo.sample.product, name: Tarvo Sample Product, version: 1.0.0, "
                       "installation directory: %1")
            .arg(InstallDir())
            .toStdString()));
    EXPECT_TRUE(capture.ContainsText("End of installed products list."));
    // Covers the listed products before one is made active; the components get their own check
    // after loading.
    for (const ComponentBaseInfo& product : session->GetProductsBaseInfo())
        EXPECT_TRUE(product.IsComponentInstalled());

    ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Core::InstallMode::Modify), 0);
    QSignalSpy loaded(session.get(), &IInstaller::LoadProductUnifiedPackagesComplete);
    session->LoadProductUnifiedPackages();
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }, 60000));
    QStringList installedComponents;
    for (const ComponentBaseInfo& info : session->GetComponentsBaseInfo())
        if (info.IsComponentInstalled())
            installedComponents << info.GetIndex().id;
    // Equality covers order as well as content: nothing more and nothing less than the selection
    // was installed.
    EXPECT_EQ(installedComponents, selected);
    EXPECT_TRUE(session->IsComponentInstalled(Model("tarvo.sample.core").get()));
    EXPECT_FALSE(session->IsComponentInstalled(Model("tarvo.sample.docs").get()));

    // The installation directory is where the product went; it cannot move any more.
    EXPECT_EQ(session->GetActiveProductInstallationLocation(), InstallDir());
    EXPECT_TRUE(session->IsInstallationDirectoryLocked());
    QSignalSpy processed(session.get(), &IInstaller::InstallationLocationProcessed);
    session->SetInstallationLocation(Path("home/elsewhere"));
    ASSERT_TRUE(WaitUntil([&] { return processed.count() == 1; }));
    EXPECT_EQ(processed.first()[0].value<SetLocationStatus>(),
        SetLocationStatus::FailedDirectoryLocked);
    // A refused move must also leave the reported location as it was.
    EXPECT_EQ(session->GetActiveProductInstallationLocation(), InstallDir());

    // Removing: the before-install check still sends the bytes per directory.
    ASSERT_EQ(session->SetActiveProduct(productId, "1.0.0", "", Core::InstallMode::Remove), 0);
    // The spy still holds the signal of the load for modifying. Without clearing it, the wait
    // below would be satisfied before the new graph is there.
    loaded.clear();
    session->LoadProductUnifiedPackages();
    ASSERT_TRUE(WaitUntil([&] { return loaded.count() == 1; }, 60000));
    QSignalSpy beforeInstall(session.get(), &IInstaller::PreRequisitesCheckBeforeInstall);
    QSignalSpy checked(session.get(), &IInstaller::PrerequisitesChecked);
    session->CheckPrerequisitesBeforeInstall();
    ASSERT_TRUE(WaitUntil([&] { return checked.count() == 1; }));
    ASSERT_EQ(beforeInstall.size(), 1);
    EXPECT_EQ(beforeInstall.first()[2].value<Core::InstallMode>(), Core::InstallMode::Remove);
}

// The same session lists the product it has just installed once it reloads.
TEST_F(InstallerInstalledViewsTest, ReloadAfterInstallationListsTheProduct)
{
    auto session = ActiveSession();
    QStringList selected;
    ASSERT_TRUE(InstallCore(*session, selected));
    // Created after the installation, so only a signal from Reload counts. It is emitted inside
    // the call, and the next check needs no wait.
    QSignalSpy changed(session.get(), &IInstaller::installedProductsChanged);
    session->Reload();
    EXPECT_EQ(changed.count(), 1);
    const QList<std::shared_ptr<ProductUIModel>> installed = session->GetInstalledProducts();
    ASSERT_EQ(installed.size(), 1);
    EXPECT_EQ(installed[0]->GetIndex(), Key(productId));
    EXPECT_EQ(session->GetProductLocation(installed[0].get()), InstallDir());
}

// Whole runs through the presenter as the pages drive it, on the signed sample product:
// the before-install checklist starts the installation, the progress reaches QML, the
// installed product comes first on the dashboard; then the dashboard's remove of it.
// Runs as nobody; the product goes into the test's temporary folder.

#include "PresenterFixture.h"

#include <QDirIterator>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using InstallClient::ExecutionStatus;
using InstallClient::ProductUIModel;
using InstallClient::UI::DataPresenter;
using InstallClient::UI::InstalledProductsModel;

namespace {

class DataPresenterRunTest : public PresenterFixture
{
protected:
    // Waits for the end of the run that the presenter reports to QML.
    ExecutionStatus WaitForCompletion(QSignalSpy& completed)
    {
        if (!WaitUntil([&] { return completed.count() > 0; }, 240000))
            return ExecutionStatus::Unknown;
        return completed.first().at(2).value<ExecutionStatus>();
    }
};

TEST_F(DataPresenterRunTest, InstallFromTheWelcomePageThenRemoveFromTheDashboard)
{
    Start(Core::Install);
    const QString target = Path("target");
    QSignalSpy processed(presenter.get(), &DataPresenter::installationLocationProcessed);
    presenter->SetInstallationLocation(target);
    ASSERT_TRUE(WaitUntil([&] { return processed.count() == 1; }));

    presenter->ConfigurePageSequenceFromWelcome(Core::Install, false);
    QSignalSpy succeeded(presenter.get(), &DataPresenter::prerequisitesCheckSucceeded);
    QSignalSpy failed(presenter.get(), &DataPresenter::prerequisitesCheckFailed);
    QSignalSpy completed(presenter.get(), &DataPresenter::installActionCompleted);
    QSignalSpy progress(presenter.get(), &DataPresenter::installationProgressChanged);
    QSignalSpy operations(presenter.get(), &DataPresenter::currentOperationIndexChanged);
    QSignalSpy running(presenter.get(), &DataPresenter::installActionInProgressChanged);
    presenter->CheckPrerequisitesBeforeInstall();
    ASSERT_TRUE(WaitUntil([&] { return succeeded.count() + failed.count() > 0; }, 60000));
    ASSERT_EQ(failed.count(), 0) << presenter->GetCriticalPrerequisites().join(' ').toStdString();
    EXPECT_TRUE(presenter->DoPrerequisitesAllowInstallation());
    ASSERT_EQ(WaitForCompletion(completed), ExecutionStatus::Success);
    EXPECT_EQ(completed.first().at(0).value<ProductUIModel*>(), presenter->GetCurrentProduct());
    EXPECT_EQ(completed.first().at(1).value<Core::InstallMode>(), Core::Install);
    EXPECT_FALSE(presenter->IsInstallActionInProgress());
    EXPECT_EQ(running.count(), 2);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last().first().toDouble(), 100.0);
    EXPECT_EQ(presenter->GetCurrentOperationIndex(), operations.count() - 1);
    EXPECT_TRUE(QFileInfo(QDir(target).filePath("bin/sample-tool")).isFile());
    EXPECT_TRUE(presenter->IsMostRecentlyInstalled(presenter->GetCurrentProduct()));

    // Back on the dashboard: the installed product is the first card.
    QSignalSpy installed(presenter.get(), &DataPresenter::installedProductsChanged);
    presenter->ReloadInstaller();
    ASSERT_TRUE(WaitUntil([&] { return installed.count() > 0; }));
    auto* dashboard = presenter->GetInstalledProducts();
    ASSERT_EQ(dashboard->GetInstalledProductsCount(), 1);
    auto* product = dashboard->index(0, 0)
                        .data(InstalledProductsModel::ProductDataRole)
                        .value<ProductUIModel*>();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->GetIndex().id, productId);
    EXPECT_TRUE(presenter->IsMostRecentlyInstalled(product));
    EXPECT_EQ(presenter->GetInstallLocation(product), target);

    // Remove from the dashboard: the product loads, the checklist runs and starts the run.
    succeeded.clear();
    completed.clear();
    presenter->StartProductAction(product, Core::Remove);
    ASSERT_TRUE(WaitUntil([&] { return succeeded.count() + failed.count() > 0; }, 60000));
    ASSERT_EQ(failed.count(), 0);
    EXPECT_EQ(presenter->GetSteps()->GoNext(), InstallClient::UI::Remove);
    ASSERT_EQ(WaitForCompletion(completed), ExecutionStatus::Success);
    EXPECT_EQ(completed.first().at(1).value<Core::InstallMode>(), Core::Remove);
    EXPECT_FALSE(QFileInfo::exists(QDir(target).filePath("bin/sample-tool")));
    installed.clear();
    presenter->ReloadInstaller();
    ASSERT_TRUE(WaitUntil([&] { return installed.count() > 0; }));
    EXPECT_EQ(presenter->GetInstalledProducts()->GetInstalledProductsCount(), 0);
}

} // namespace

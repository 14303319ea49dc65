/*
 * Declares a sequence that holds its screens as plain members, so they live as long as the
 * sequence and its destructor must stop their threads first. Screen signals arrive in the public
 * slots, and the private methods do the work that several slots share.
 */
#pragma once

// The dashboard of the text interface: the installed products with their updates, a page per
// product with its actions, and the hand-over to the flow of the chosen action.

#include "ExecutionSequenceCli.h"

#include "app/cli/screens/BaseProductInfo.h"
#include "app/cli/screens/DashboardScreenCli.h"
#include "app/cli/screens/DashboardSelectedProductScreenCli.h"
#include "app/cli/screens/ResultScreens.h"
#include "installclient/ProductUIModel.h"

#include <QList>
#include <QMap>

#include <memory>
#include <mutex>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class DashBoardSequenceCli : public ExecutionSequenceCli
{
    Q_OBJECT

public:
    explicit DashBoardSequenceCli(IInstaller* installer);
    ~DashBoardSequenceCli() override;

    void Run() override;
    void ConnectScreenSignals(BaseScreen* screen) override;

public slots:
    void CheckProductUpdates();
    void ProductUpdatesChecked(TarvoInstaller::InstallClient::ExecutionStatus status,
        QMap<TarvoInstaller::InstallClient::Index, TarvoInstaller::DataModel::Display> updatesInfo);
    void DashboardScreenClose();
    void ProductSelected(TarvoInstaller::InstallClient::CLI::BaseProductInfo info);
    void BackToDashboard();
    void MoveToModifySequence();
    void MoveToRemoveSequence();
    void MoveToRepairSequence();
    void MoveToDownloadSequence();
    void MoveToUpdateSequence();
    void FailSelectActiveScreenQuit();

private:
    void ShowDashBoardScreen();
    void ShowFailInstallationScreen();
    void ProductUpdateInfo(const QMap<Index, DataModel::Display>& updatesInfo);
    BaseProductInfo UpdateChosenProductStatus(BaseProductInfo info);
    void MoveTo(Core::InstallMode mode, InstallFlow flow);

    // Owns the models that selectedProductModel points into, so it must not be refilled while a
    // selection is in use.
    QList<std::shared_ptr<ProductUIModel>> installedProducts;
    // Null until a product has been chosen; MoveTo then refuses to start an action.
    ProductUIModel* selectedProductModel = nullptr;
    DashboardScreenCli dashboardScreen;
    DashboardSelectedProductScreenCli selectedProductScreen;
    FailInstallationScreenCli installationFailScreen;
    // The screen's view of the products, and the place where update flags are kept between
    // showings.
    QList<BaseProductInfo> productInfos;
    std::mutex updateCheckMutex;
    // True once an answer has come, whether good or bad.
    bool updateCheckDone = false;
    // Connection from the dashboard's start to the update check; removed when it first fires.
    QMetaObject::Connection startCheck;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

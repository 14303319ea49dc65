#pragma once

#include "BaseProductInfo.h"
#include "BaseScreen.h"

#include <QList>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The installed products, one button each, and Close.
class DashboardScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    DashboardScreenCli();

    void SetProducts(const QList<BaseProductInfo>& list);
    void SetInstallerVersion(QString version);
    void SetSelectedProduct(const Index& index);
    QString GetProductName(BaseProductInfo info);

signals:
    void ProductSelected(BaseProductInfo info);

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);

    std::vector<Core::CliWidgets::ActiveCliWidget*> staticWidgets;
    std::vector<Core::CliWidgets::ActiveCliWidget*> listWidgets;
    QList<BaseProductInfo> products;
    unsigned listTop = 4;
    unsigned productButtonHeight = 2;
    // By product index; a later record with an equal index wins.
    std::vector<std::pair<Index, Core::CliWidgets::ButtonCliWidget*>> productButtons;
    Index selectedProduct;
    QString installerVersion;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

#include "BaseProductInfo.h"
#include "BaseScreen.h"

#include <QStringList>
#include <QUrl>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// One installed product with its links and the actions on it.
class DashboardSelectedProductScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    void SetProduct(BaseProductInfo value);
    BaseProductInfo GetProduct();

    // Written by the owner before it shows the screen.
    QUrl getStartedLink;
    QStringList cliLinks;
    bool showInstallUpdate = false;
    bool showDownloadOnly = true;

signals:
    void Remove();
    void Repair();
    void Download();
    void Modify();
    void Update();

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);

    std::vector<Core::CliWidgets::ActiveCliWidget*> widgets;
    BaseProductInfo product;
    int rowStep = 2;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

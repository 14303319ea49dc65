/*
 * Declares the welcome page as a holder of values that may be set from another thread than the one
 * showing it. What is set takes effect the next time the page is built.
 */
#pragma once

#include "BaseScreen.h"

#include <QStringList>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// Sums up the installation and asks for the licence decision.
class WelcomeScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    void SetDescription(std::string value);
    void SetInstallationLocation(const QString& location);
    void AddComponent(const QString& name);
    void AddIDE(const QString& name);
    void SetInstallationSize(long long bytes);
    void SetDownloadSize(long long bytes);
    void SetInstallerVersion(QString version);

    // Atomic because build reads it after it has released the screen mutex.
    std::atomic<bool> showDownloadOnly{ true };

signals:
    void Configure();
    void Eula();
    void Integrate();
    void Download();

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page);

    // Pointers to widgets made by the page; filled by build and cleared when ShowPage returns.
    std::vector<Core::CliWidgets::ActiveCliWidget*> widgets;
    std::string description;
    QStringList components;
    QString installationLocation;
    QStringList ides;
    QString installerVersion;
    long long installationSize = 0;
    long long downloadSize = 0;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

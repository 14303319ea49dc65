#pragma once

// The Download mode: fetches and checks the payloads of the selected components into a fresh
// folder under the chosen download location, with the bootstrapper unpacked there, then
// writes the package's data model and the download configuration into its "packages" folder,
// so that the folder serves later as an offline installation source.

#include "installclient/engine/strategies/BaseStrategy.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace InstallerState {

class DownloadOnlyStrategy : public BaseStrategy
{
    Q_OBJECT

public:
    // Fixes the result location (made unique now, created later) and announces it.
    void SetDownloadLocation(const QString& location) override;
    QString GetResultLocation() const { return resultLocation; }
    QString GetPackagesLocation() const;

public slots:
    void Execute() override;
    void Stop() override;
    void Resume() override;

private slots:
    void DownloadCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);

private:
    // Copies the data model and writes the download configuration; throws on failure.
    void WriteDataModel();

    ExecutorSlot executor;
    QString downloadLocation;
    QString resultLocation;
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller

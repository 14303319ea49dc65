#pragma once

// The strategy of one installer mode: the session configures it through the setters, moves it
// to its worker thread and invokes Execute there. Every run ends with one ExecutionCompleted.

#include "installclient/engine/InstallProgressInfo.h"
#include "installclient/graph/GraphNode.h"
#include "installclient/package/ExecutionStatus.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {
class IDownloadManager;
}
} // namespace Core
namespace InstallClient {

class Package;

namespace InstallerState {

class IInstallStrategy : public QObject
{
    Q_OBJECT

public:
    ~IInstallStrategy() override = default;

public slots:
    virtual void Execute() = 0;
    // Stop and Resume are called directly from the front end's thread.
    virtual void Stop() = 0;
    virtual void Resume() = 0;

public:
    // The setters of the interface do nothing; the strategies store what they use.
    virtual void SetDownloadManager(Core::DownloadManager::IDownloadManager*) { }
    virtual void SetDownloadLocation(const QString&) { }
    virtual void SetCacheLocations(const QString& installerCacheLocation,
        const QString& downloadCacheLocation)
    {
        Q_UNUSED(installerCacheLocation)
        Q_UNUSED(downloadCacheLocation)
    }
    virtual void SetPackage(Package*) { }
    virtual void SetGraph(ComponentGraph*) { }

signals:
    void DownloadProgress(qint64 current, quint64 total, quint64 speed);
    void ExecutionCompleted(TarvoInstaller::InstallClient::ExecutionStatus status);
    void OperationStarted(std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo>
                              progressInfo,
        bool disableRollback);
    void ReadyToStart(QStringList operationsList);
    void FileIntegrityCheckProgress(QString filePath, int progress);
    void ConnectionError();
    void PayloadDownloadFailed(QString url);
    void DownloadLocationResultAssigned(QString path);
};

} // namespace InstallerState
} // namespace InstallClient
} // namespace TarvoInstaller

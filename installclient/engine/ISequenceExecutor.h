#pragma once

// Runs one operation list to its end and reports one ExecutionStatus.

#include "installclient/engine/InstallProgressInfo.h"
#include "installclient/package/ExecutionStatus.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class ISequenceExecutor : public QObject
{
    Q_OBJECT

public:
    ~ISequenceExecutor() override = default;

public slots:
    virtual void Run() = 0;
    // Callable from any thread; nothing happens outside a run.
    virtual void Stop() = 0;
    virtual void Resume() = 0;

signals:
    void Finished(TarvoInstaller::InstallClient::ExecutionStatus status);
    void
    OperationStarted(std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo> progress,
        bool disableRollback);
    void DownloadProgress(qulonglong current, qulonglong total, qulonglong speed);
    void SequenceReadyRun(QStringList operationIds);
    void FileIntegrityCheckProgress(QString filePath, int progress);
    void ConnectionError();
    void PayloadDownloadFailed(QString url);
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(std::shared_ptr<TarvoInstaller::InstallClient::IInstallProgressInfo>)

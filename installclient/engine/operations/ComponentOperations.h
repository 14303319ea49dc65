#pragma once

// The operations that act on one component: install, remove and repair through the
// package-manager program, and the record of a download-only run's download.

#include "installclient/engine/operations/PackageManagerOperation.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

class InstallOperation : public PackageManagerOperation
{
    Q_OBJECT

public:
    InstallOperation(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
        IPostOperationAction* postAction);

    // Undoes a finished install with a removal run of the same component.
    void Rollback() override;

public slots:
    void RollbackFinished(
        TarvoInstaller::InstallClient::Operations::OperationCompletionStatus status);

protected:
    QString FirstLineSubject() const override;
    QString LaunchSubject() const override;
    void AddOwnOptions(Core::CommandLine::PackageManagerCommandLineBuilder& builder) const override;
};

class RemoveOperation : public PackageManagerOperation
{
    Q_OBJECT

public:
    RemoveOperation(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
        IPostOperationAction* postAction);

    // A removal given an installation folder (that of an upgraded older product's component)
    // is undone by installing the component there again from its package folder; any other
    // removal is never undone.
    void Rollback() override;

protected:
    QString FirstLineSubject() const override;
    QString LaunchSubject() const override;
};

class RepairOperation : public PackageManagerOperation
{
    Q_OBJECT

public:
    RepairOperation(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
        IPostOperationAction* postAction);

protected:
    QString FirstLineSubject() const override;
    QString LaunchSubject() const override;
};

// The executor has downloaded and verified the component before; this only records it.
class DownloadOnlyOperation : public UnifiedPackageOperationBase
{
    Q_OBJECT

public:
    DownloadOnlyOperation(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
        IPostOperationAction* postAction);

    std::unique_ptr<InstallProgressBase> GetProgressInfo() const override;
    QString GetDescription() const override;

protected:
    void Run() override;
};

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller

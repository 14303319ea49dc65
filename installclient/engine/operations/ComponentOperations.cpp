/*
 * Defines the install, remove, repair and download-only operations as thin layers over shared
 * package operation classes, to which they supply texts, log subjects and command-line options.
 * Install and remove undo each other: a rollback builds a temporary operation of the opposite
 * kind, copies the component data into it and executes it. Its result comes back through a queued
 * connection and is emitted as this operation's own Finished, which is what the executor waits
 * for.
 */
#include "installclient/engine/operations/ComponentOperations.h"

#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/commandline/PackageManagerCommandLineBuilder.h"
#include "installclient/engine/EngineTexts.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

using namespace EngineTexts;

// The texts go to the base class by position, so the install, remove and repair constructors must
// list them in the same order.
InstallOperation::InstallOperation(const QString& id,
    std::shared_ptr<IPreOperationAction> preAction, IPostOperationAction* postAction)
    : PackageManagerOperation(id, std::move(preAction), postAction,
        { InstallAction, InstallFirstLine, InstallLaunch, InstallExit, InstallFailure, Installing,
            InstallDescription })
{
}

QString InstallOperation::FirstLineSubject() const
{
    return ComponentId();
}

QString InstallOperation::LaunchSubject() const
{
    return GetId();
}

// Empty values add no option. A package version or directory id counts only beside its main value:
// packageVersion without packageId is ignored.
void InstallOperation::AddOwnOptions(
    Core::CommandLine::PackageManagerCommandLineBuilder& builder) const
{
    if (!downloadCacheLocation.isEmpty())
        builder.SetDownloadCache(downloadCacheLocation);
    // Each package gets its own folder below the cache root, named by packageObjectId.
    if (!installerCacheLocation.isEmpty())
        builder.SetInstallerCache(Core::IO::JoinPath(installerCacheLocation, packageObjectId));
    if (!installerId.isEmpty())
        builder.SetInstallerId(installerId);
    if (!packageId.isEmpty())
        builder.SetPackage(packageId, packageVersion);
    if (!installDir.isEmpty())
        builder.SetInstallDir(installDir, installDirId);
}

void InstallOperation::Rollback()
{
    if (SkipRollback())
    {
        Core::Log::LogMessage(SkippingRollback.arg(GetId()));
        // A skipped rollback still has to emit Finished, because the executor moves to the
        // previous operation only on that signal.
        emit Finished(OperationCompletionStatus::Success);
        return;
    }
    Core::Log::LogMessage(RollingBack.arg(GetId()));
    // The removal gets no post action, since RollbackFinished calls PostRollback on this
    // operation's own one. It has no parent either and is freed by the deleteLater connection
    // below.
    auto* removal = new RemoveOperation(DataModel::Manifest::GenerateObjectId(productId,
                                            productVersion.ToString(), productLanguage),
        preAction, nullptr);
    removal->SetPackageManagerLocation(packageManagerLocation);
    removal->SetComponentInfo(componentManifest, componentManifestPath);
    removal->SetProductInfo(productId, productVersion, productLanguage);
    removal->SetSessionId(sessionId);
    // Both connections are made before Execute, so a removal that finishes inside the call is not
    // missed. Being queued, they act only after control returns to the event loop, not in the
    // middle of the removal's own code.
    connect(removal, &IOperation::Finished, this, &InstallOperation::RollbackFinished,
        Qt::QueuedConnection);
    connect(removal, &IOperation::Finished, removal, &QObject::deleteLater, Qt::QueuedConnection);
    removal->Execute();
}

void InstallOperation::RollbackFinished(OperationCompletionStatus status)
{
    Core::Log::LogMessage(EngineTexts::RollbackFinished.arg(static_cast<int>(status)));
    // The post action runs before Finished, as that signal lets the executor go on to the next
    // rollback or end the run.
    if (postAction)
        postAction->PostRollback(status);
    emit Finished(status);
}

RemoveOperation::RemoveOperation(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
    IPostOperationAction* postAction)
    : PackageManagerOperation(id, std::move(preAction), postAction,
        { RemoveAction, RemoveFirstLine, RemoveLaunch, RemoveExit, RemoveFailure, Removing,
            RemoveDescription })
{
}

void RemoveOperation::Rollback()
{
    RollbackByInstall();
}

// Here rather than beside the rest of the base class: it makes an install operation.
void PackageManagerOperation::RollbackByInstall()
{
    // Without an install directory there is no place to reinstall to, so the default rollback of
    // IOperation is used.
    if (installDir.isEmpty())
    {
        IOperation::Rollback();
        return;
    }
    Core::Log::LogMessage(RollingBack.arg(GetId()));
    // Keeps the id and object id of this operation but takes no actions; the post action is called
    // from the handler below with the final status.
    auto* reinstall = new InstallOperation(GetId(), nullptr, nullptr);
    reinstall->SetObjectId(GetObjectId());
    reinstall->SetPackageManagerLocation(packageManagerLocation);
    reinstall->SetComponentInfo(componentManifest, componentManifestPath);
    reinstall->SetProductInfo(productId, productVersion, productLanguage);
    reinstall->SetPackageInfo(packageObjectId, packageId, packageVersion);
    reinstall->SetDownloadCacheLocation(downloadCacheLocation);
    reinstall->SetInstallerCacheLocation(installerCacheLocation);
    reinstall->SetInstallerId(installerId);
    reinstall->SetInstallDir(installDir, installDirId);
    reinstall->SetSessionId(sessionId);
    // The properties the component was removed with (its IDE and uninstall-entry values)
    // describe it as it was installed; the reinstall has no node to collect them from.
    reinstall->properties = properties;
    // Passing this as the context object drops the call if this operation is destroyed before the
    // queued result is delivered.
    connect(
        reinstall, &IOperation::Finished, this,
        [this](OperationCompletionStatus status) {
            Core::Log::LogMessage(EngineTexts::RollbackFinished.arg(static_cast<int>(status)));
            if (postAction)
                postAction->PostRollback(status);
            emit Finished(status);
        },
        Qt::QueuedConnection);
    connect(reinstall, &IOperation::Finished, reinstall, &QObject::deleteLater,
        Qt::QueuedConnection);
    reinstall->Execute();
}

QString RemoveOperation::FirstLineSubject() const
{
    return GetObjectId();
}

QString RemoveOperation::LaunchSubject() const
{
    return GetObjectId();
}

RepairOperation::RepairOperation(const QString& id, std::shared_ptr<IPreOperationAction> preAction,
    IPostOperationAction* postAction)
    : PackageManagerOperation(id, std::move(preAction), postAction,
        { RepairAction, RepairFirstLine, RepairLaunch, RepairExit, RepairFailure, Repairing,
            RepairDescription })
{
}

QString RepairOperation::FirstLineSubject() const
{
    // Without a manifest the subject is an empty string rather than a null dereference.
    return componentManifest != nullptr ? componentManifest->GetObjectId() : QString();
}

QString RepairOperation::LaunchSubject() const
{
    return GetObjectId();
}

DownloadOnlyOperation::DownloadOnlyOperation(const QString& id,
    std::shared_ptr<IPreOperationAction> preAction, IPostOperationAction* postAction)
    : UnifiedPackageOperationBase(id, std::move(preAction), postAction)
{
}

std::unique_ptr<InstallProgressBase> DownloadOnlyOperation::GetProgressInfo() const
{
    return MakeProgress(Downloading);
}

QString DownloadOnlyOperation::GetDescription() const
{
    return DownloadDescription.arg(GetObjectId());
}

// Launches nothing: the executor starts an operation only once it can execute, which a correct
// package report brings about. Finished is emitted within this call, so listeners must be
// connected beforehand.
void DownloadOnlyOperation::Run()
{
    Core::Log::LogMessage(DownloadFirstLine.arg(ComponentId()));
    emit Finished(OperationCompletionStatus::Success);
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Records a package's installation state and fetches the bootstrapper. The state step writes
 * either on run or on rollback, as writeOnRun decides, and does so on a pool thread that queues
 * the result back to the operation. The download step requests an archive, and Downloaded then has
 * it verified and unpacked and deletes it. In both steps Run can return before the work has ended,
 * so callers have to wait for Finished.
 */
#include "installclient/engine/operations/PackageOperations.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/archive/ArchiveFactory.h"
#include "core/archive/IArchive.h"
#include "core/download/IDownloadManager.h"
#include "core/download/IReplyRequest.h"
#include "core/utils/DataIntegrity.h"
#include "core/utils/SuppressedInternet.h"
#include "datamodel/PackageManifest.h"
#include "installclient/engine/EngineTexts.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"

#include <QDir>
#include <QPointer>
#include <QThreadPool>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

using namespace EngineTexts;

UpdatePackageStateOperation::UpdatePackageStateOperation(const QString& id,
    const QString& description, ComponentNode* rootNode, Package* package, bool writeOnRun)
    : IOperation(id)
    , description(description)
    , package(package)
    , rootNode(rootNode)
    , writeOnRun(writeOnRun)
{
}

std::unique_ptr<InstallProgressBase> UpdatePackageStateOperation::GetProgressInfo() const
{
    return std::make_unique<InstallProgressBase>(description);
}

QString UpdatePackageStateOperation::GetDescription() const
{
    return description;
}

void UpdatePackageStateOperation::Run()
{
    // Only one direction writes: with writeOnRun false this reports Success at once and the write
    // is left to Rollback.
    if (writeOnRun)
        Update();
    else
        emit Finished(OperationCompletionStatus::Success);
}

void UpdatePackageStateOperation::Rollback()
{
    if (writeOnRun)
    {
        emit Finished(OperationCompletionStatus::Success);
        return;
    }
    // Rollback does not pass through Execute, so what Update throws has to be caught here; on the
    // way forward the base class catches it.
    try
    {
        Update();
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogError(OperationThrew.arg(GetId(), e.GetReason()));
        emit Finished(OperationCompletionStatus::Fail);
    }
}

void UpdatePackageStateOperation::Update()
{
    DataModel::PackageManifest* manifest = package != nullptr ? package->GetManifest() : nullptr;
    // Thrown on the calling thread before a task is queued, so a missing manifest ends as Fail,
    // whereas a failed write ends as SuccessWithFail.
    if (manifest == nullptr)
        throw Core::InvalidOperationException(NoPackageManifest);
    Core::Log::LogMessage(UpdatingStates.arg(manifest->GetObjectId()));
    // Read here and not in the task, so the pool thread does not touch the graph. A null root
    // counts as not installed: nothing is written and the result is Success.
    bool const installed = rootNode != nullptr
        && rootNode->data.installationState == DataModel::InstallationState::Installed;
    QPointer<UpdatePackageStateOperation> self(this);
    // The task gets a plain pointer, which does not keep the package alive, so the package must
    // outlive the write.
    Package* target = package;
    QString const path = stateManifestPath;
    QThreadPool::globalInstance()->start([self, target, path, installed] {
        Core::ReturnCode result = Core::ReturnCode::Success;
        if (installed)
        {
            try
            {
                result = PackageContent::Of(*target).WriteStateManifest(path);
            }
            catch (const Core::CoreException& e)
            {
                // A CoreException becomes an Error result instead of leaving the pool thread, so
                // the operation still gets its report.
                Core::Log::LogError(e.GetReason());
                result = Core::ReturnCode::Error;
            }
        }
        // The operation waits for this report; the worker thread does not delete it meanwhile.
        QMetaObject::invokeMethod(
            self.data(),
            [self, result] {
                // Runs in the operation's own thread, so Finished is emitted from there and not
                // from the pool.
                if (self)
                    emit self->Finished(result == Core::ReturnCode::Success
                            ? OperationCompletionStatus::Success
                            : OperationCompletionStatus::SuccessWithFail);
            },
            Qt::QueuedConnection);
    });
}

DownloadBootstrapperOperation::DownloadBootstrapperOperation(const QString& url,
    const QString& downloadFolder, Core::DownloadManager::IDownloadManager* downloadManager,
    const QVector<DataModel::CheckSum>& checkSums)
    : IOperation(url)
    , bootstrapperUrl(url)
    , downloadFolder(downloadFolder)
    , downloadManager(downloadManager)
    , checkSums(checkSums)
{
}

std::unique_ptr<InstallProgressBase> DownloadBootstrapperOperation::GetProgressInfo() const
{
    return std::make_unique<InstallProgressBase>(DownloadingBootstrapper);
}

QString DownloadBootstrapperOperation::GetDescription() const
{
    return DownloadDescription.arg(GetId());
}

void DownloadBootstrapperOperation::Run()
{
    // Checked first, so a suppressed run creates no folder and sends no request.
    if (Core::Utils::IsInternetSuppressed())
    {
        Core::Log::LogUserMessage(BootstrapperSuppressed);
        Core::Log::LogUserInterfaceError(DownloadSuppressedError);
        emit Finished(OperationCompletionStatus::Fail);
        return;
    }
    Core::Log::LogMessage(DownloadingTo.arg(bootstrapperUrl, downloadFolder));
    QDir().mkpath(downloadFolder);
    // Downloaded builds the archive path from the same folder and name, so the two places must
    // change together.
    Core::DownloadManager::IReplyRequest* reply =
        downloadManager->GetFileAsync({ bootstrapperUrl,
                                          Core::IO::JoinPath(downloadFolder, BootstrapperArchive) },
            true);
    // With a direct connection Downloaded runs inside the emit, on the emitting thread, while the
    // response it gets by reference still exists. Verifying and unpacking hold that thread until
    // they are done.
    connect(reply, &Core::DownloadManager::IReplyRequest::finished, this,
        &DownloadBootstrapperOperation::Downloaded, Qt::DirectConnection);
}

void DownloadBootstrapperOperation::Downloaded(const Core::DownloadManager::NetResponse& response)
{
    if (response.responseCode != Core::DownloadManager::RC_OK)
    {
        Core::Log::LogUserInterfaceError(DownloadFailedError);
        emit Finished(OperationCompletionStatus::Fail);
        return;
    }
    Core::Log::LogMessage(DownloadedTo.arg(bootstrapperUrl, downloadFolder));
    QString const archive = Core::IO::JoinPath(downloadFolder, BootstrapperArchive);
    QString const failure = Unpack(archive);
    // Deleted whether or not unpacking worked, and before Finished, so that receivers do not find
    // the archive among the extracted files.
    QFile::remove(archive);
    if (!failure.isEmpty())
    {
        Core::Log::LogUserInterfaceError(failure);
        emit Finished(OperationCompletionStatus::Fail);
        return;
    }
    emit Finished(OperationCompletionStatus::Success);
}

// Returns an empty string on success and otherwise the text for the user. The checksum, the
// handler and the extraction are checked in that order, and the first failure ends the method.
QString DownloadBootstrapperOperation::Unpack(const QString& archive) const
{
    bool matches = false;
    try
    {
        // An empty checksum list counts as a mismatch, so an archive with nothing to compare
        // against is not extracted. A CoreException from the comparison leaves matches false and
        // has the same result.
        matches = !checkSums.isEmpty() && Core::Utils::VerifyFileChecksum(archive, checkSums);
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogError(e.GetReason());
    }
    if (!matches)
        return BootstrapperChecksumFailed.arg(bootstrapperUrl);
    std::unique_ptr<Core::Archive::IArchive> handler(
        Core::Archive::ArchiveFactory::CreateArchiveHandler(ArchiveHandlerName));
    if (!handler)
        return BootstrapperNotExtracted.arg(bootstrapperUrl, ArchiveHandlerName);
    handler->Extract(archive, downloadFolder);
    // Extract's outcome is read from the handler's status, and its own error message goes into the
    // returned text.
    if (handler->GetStatus() != Core::ReturnCode::Success)
        return BootstrapperNotExtracted.arg(bootstrapperUrl, handler->GetErrorMessage());
    return QString();
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Drives an update check as a chain of stages linked by the object's own signals: collect the
 * channel manifests of the installed products, download and analyse them, then download and
 * analyse the package manifests these lead to. A download stage is skipped when verified copies of
 * its files are in place. Both download stages run through one routine and differ only in a Stage
 * record. Stop sets a flag that the stages test before they work, and a counter raised by Start
 * keeps late replies of an earlier check apart from the current one.
 */
#include "installclient/update/ProductUpdateChecker.h"

#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/download/IDownloadManager.h"
#include "core/utils/DataIntegrity.h"
#include "core/utils/Signature.h"
#include "core/utils/SuppressedInternet.h"
#include "datamodel/ManifestReference.h"
#include "datamodel/PackageManifest.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"
#include "installclient/update/UpdateManifests_p.h"
#include "installclient/update/UpdateTexts.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Runs during static initialisation. Queued signals look up argument types by the text of their
// signature, which is why the names are spelled out and ProductsWithUpdate is registered under two
// of them.
const int registeredTypes = [] {
    qRegisterMetaType<ProductsWithUpdate>("QMap<Index, DataModel::Display>");
    qRegisterMetaType<ProductsWithUpdate>("TarvoInstaller::InstallClient::ProductsWithUpdate");
    qRegisterMetaType<ExecutionStatus>("TarvoInstaller::InstallClient::ExecutionStatus");
    qRegisterMetaType<Index>("TarvoInstaller::InstallClient::Index");
    return 0;
}();

using Core::DownloadManager::NetResponse;
using Core::DownloadManager::ReplyJobsDownload;

// A copy already in place is kept when it passes the checksum test and the signature
// beside the manifest verifies.
bool IsReusable(const QString& path, const ManifestPayload& payload, const QString& manifestPath)
{
    // The tests run from left to right and stop at the first failure, so a missing file is neither
    // hashed nor has its signature verified.
    return QFileInfo::exists(path) && Core::Utils::VerifyFileChecksum(path, payload.checkSums)
        && Core::Utils::Signature::Verify(manifestPath, nullptr);
}

} // namespace

// What tells the two manifest download stages apart.
struct ProductUpdateChecker::Stage
{
    // Logged when a cancel is noticed before the request is made; the next field is for one
    // noticed when the reply arrives.
    const char* cancelled;
    const char* handlerCancelled;
    const char* suppressed;
    // Names the member that keeps this stage's connection, so that the shared routine can set and
    // drop the right one.
    QMetaObject::Connection ProductUpdateChecker::*connection;
    // Whether a general network error ends the check, as a missing connection does in both stages.
    bool networkErrorFails;
    const char* failed;
    const char* done;
    // The signal that starts the following analysis.
    void (ProductUpdateChecker::*next)();
};

// Sender and receiver are the same object. A signal emitted on its own thread therefore runs the
// next stage as a direct call, before the emitting method returns.
ProductUpdateChecker::ProductUpdateChecker(Core::DownloadManager::IDownloadManager* downloadManager)
    : downloadManager(downloadManager)
{
    Q_UNUSED(registeredTypes);
    connect(this, &ProductUpdateChecker::StartChannelManifestsDownload, this,
        &ProductUpdateChecker::ChannelManifestsDownload);
    connect(this, &ProductUpdateChecker::StartChannelManifestsAnalysis, this,
        &ProductUpdateChecker::ChannelManifestsAnalysis);
    connect(this, &ProductUpdateChecker::StartPackageManifestsDownload, this,
        &ProductUpdateChecker::PackageManifestsDownload);
    connect(this, &ProductUpdateChecker::StartPackageManifestsAnalysis, this,
        &ProductUpdateChecker::PackageManifestsAnalysis);
}

void ProductUpdateChecker::SetCheckForUpdateInProgress(bool value)
{
    // exchange hands back the old value, so listeners are told only of a real change; setting the
    // same value twice is silent.
    if (checkInProgress.exchange(value) != value)
        emit CheckForProductUpdateInProgressChanged();
}

// Callers just return on true, without FinishCheck, because Stop has already announced the cancel.
bool ProductUpdateChecker::IsCancelled(const char* message) const
{
    if (!cancelRequested)
        return false;
    Core::Log::LogMessage(QString::fromLatin1(message));
    return true;
}

void ProductUpdateChecker::FinishCheck(ExecutionStatus status, const ProductsWithUpdate& result)
{
    // The flag drops before the signal, so a listener that calls Start directly from its slot is
    // not refused as already in progress.
    SetCheckForUpdateInProgress(false);
    emit ProductUpdateCheckFinished(status, result);
}

// Resets the state of the last check, registers each product and picks the first stage that has
// work. A call during a running check is only logged. The tables of known channel and package
// manifests are kept, which lets a later check reuse their folders and files.
void ProductUpdateChecker::Start(UnifiedObjectsPool<Product>* products)
{
    if (checkInProgress)
    {
        Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::alreadyInProgress));
        return;
    }
    SetCheckForUpdateInProgress(true);
    cancelRequested = false;
    // A reply remembers the number it was started under: one from check 4 that arrives during
    // check 5 no longer matches and is dropped.
    ++checkGeneration;
    productChannels.clear();
    productUpdates.clear();
    downloadJobs.clear();
    // An old reply is only forgotten here; it deletes itself when it finishes.
    currentReply = nullptr;
    // A plain pointer without ownership, used again by the package analysis and by DownloadUpdate,
    // so the pool has to live at least as long.
    productsPool = products;
    const QString channelTemplate =
        Core::IO::JoinPath(LogFolder(), QString::fromLatin1(UpdateTexts::channelFolder));
    Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::startCheck));
    if (products)
        products->Traverse([&](Product* product) { RegisterProduct(product, channelTemplate); });
    if (!downloadJobs.isEmpty())
        emit StartChannelManifestsDownload();
    else if (!productChannels.isEmpty())
        emit StartChannelManifestsAnalysis();
    else
        FinishCheck(ExecutionStatus::Success);
}

// Ties a product to the first channel include of its package that has a usable url and file name;
// later ones are not looked at. On a CoreException the product is logged and left out, and the
// check goes on.
void ProductUpdateChecker::RegisterProduct(Product* product, const QString& channelTemplate)
{
    if (!product || !product->GetIsInstalled() || !product->GetPackage())
        return;
    try
    {
        Package* package = product->GetPackage();
        const DataModel::PackageManifest* manifest = package->GetManifest();
        if (!manifest)
            return;
        const QString productId = ProductObjectId(product);
        Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::analyzeProduct)
                                  .arg(productId, package->GetObjectId()));
        for (const auto& include : manifest->GetIncludes())
        {
            if (!include || include->GetType() != DataModel::ManifestType::ChannelManifest)
                continue;
            ManifestData data;
            if (!SortPayloads(include->GetPayloads(), data.manifest, data.signature)
                || data.manifest.url.isEmpty() || data.manifest.fileName.isEmpty())
                continue;
            const QString url = data.manifest.url;
            // A known manifest keeps its folder; only a copy that is missing or fails its
            // tests there (as after a cancelled check) is fetched again.
            if (channelManifests.contains(url))
            {
                AddDownloadJob(channelManifests, channelManifests.value(url));
            }
            else
            {
                QTemporaryDir folder(channelTemplate);
                if (!folder.isValid())
                    throw Core::CoreException(folder.errorString());
                // The folder object ends with this block and would take the folder with it, while
                // the download and analysis still need the files in it.
                folder.setAutoRemove(false);
                data.directory = folder.path();
                AddDownloadJob(channelManifests, data);
            }
            productChannels.insert(product,
                qMakePair(channelManifests.value(url), include->GetPackageVersion()));
            Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::addChannel).arg(url, productId));
            return;
        }
    }
    catch (const Core::CoreException& error)
    {
        Core::Log::LogError(
            QString::fromLatin1(UpdateTexts::cannotProcessPackage).arg(error.GetReason()));
    }
}

void ProductUpdateChecker::AddDownloadJob(QHash<QString, ManifestData>& table,
    const ManifestData& data)
{
    // Recorded even if nothing has to be fetched, because the callers read the entry back from the
    // table straight afterwards.
    table.insert(data.manifest.url, data);
    const QString manifestPath = ManifestPath(data);
    const auto schedule = [this](const QString& url, const QString& path) {
        // Compared by target path rather than url, as two jobs must not write the same file.
        for (const Core::DownloadManager::Job& job : downloadJobs)
        {
            if (job.filePath == path)
                return;
        }
        downloadJobs.append(Core::DownloadManager::Job(url, path));
        Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::addDownloadJob).arg(url));
        // The copy in place did not pass IsReusable. Removing it keeps a failed download from
        // leaving the stale file to be read.
        if (QFileInfo::exists(path))
            Core::IO::RemoveFile(path);
    };
    if (!IsReusable(manifestPath, data.manifest, manifestPath))
        schedule(data.manifest.url, manifestPath);
    // A manifest without a complete signature entry is still scheduled, just on its own.
    if (data.signature.url.isEmpty() || data.signature.fileName.isEmpty())
        return;
    const QString signaturePath = Core::IO::JoinPath(data.directory, data.signature.fileName);
    // The signature file is tested against its own checksums, but verification is given the
    // manifest it signs.
    if (!IsReusable(signaturePath, data.signature, manifestPath))
        schedule(data.signature.url, signaturePath);
}

void ProductUpdateChecker::ChannelManifestsDownload()
{
    RunDownloadStage(*ChannelStage());
}

void ProductUpdateChecker::PackageManifestsDownload()
{
    RunDownloadStage(*PackageStage());
}

// stage is captured by reference and used when the reply arrives, long after this call, so it has
// to outlive the download.
void ProductUpdateChecker::RunDownloadStage(const Stage& stage)
{
    if (IsCancelled(stage.cancelled))
        return;
    if (Core::Utils::IsInternetSuppressed())
    {
        Core::Log::LogUserMessage(QString::fromLatin1(stage.suppressed));
        // Ends the check as failed without ConnectionError, which is kept for failures reported by
        // a reply.
        FinishCheck(ExecutionStatus::Fail);
        return;
    }
    ReplyJobsDownload* reply = downloadManager->GetFilesAsync(downloadJobs);
    currentReply = reply;
    const quint64 generation = checkGeneration;
    // With the reply as context and a direct connection, the handler runs on the thread that emits
    // finished, and the connection goes away with the reply.
    this->*(stage.connection) = connect(
        reply, &ReplyJobsDownload::finished, reply,
        [this, &stage, generation, reply](const NetResponse& response) {
            // By now a newer check may have stored its own reply, which must not be cleared.
            if (currentReply == reply)
                currentReply = nullptr;
            // A late reply of a cancelled earlier check acts on nothing, and leaves the
            // connection of the check that replaced it alone.
            if (generation != checkGeneration)
                return;
            // A dropped connection tests as false, which is how Stop knows that this download is
            // over.
            QObject::disconnect(this->*(stage.connection));
            OnStageDownloaded(stage, response);
        },
        Qt::DirectConnection);
    // Connected after the handler and deferred to the event loop, so the reply still exists while
    // the handler runs.
    connect(reply, &ReplyJobsDownload::finished, reply, &QObject::deleteLater);
}

void ProductUpdateChecker::OnStageDownloaded(const Stage& stage, const NetResponse& response)
{
    if (IsCancelled(stage.handlerCancelled))
        return;
    const auto code = response.responseCode;
    // Other response codes go on to the analysis, where each product is judged by its own files.
    if (code == Core::DownloadManager::RC_NO_CONNECTION_ERROR
        || (stage.networkErrorFails && code == Core::DownloadManager::RC_NETWORK_ERROR))
    {
        Core::Log::LogError(QString::fromLatin1(stage.failed).arg(int(code)));
        FinishCheck(ExecutionStatus::Fail);
        emit ConnectionError();
        return;
    }
    Core::Log::LogMessage(QString::fromLatin1(stage.done));
    emit(this->*(stage.next))();
}

// Ends the running work and announces the cancel itself, as the stages then return silently. A
// second call before the next Start is only logged. With nothing running, a cancelled check is
// still reported.
void ProductUpdateChecker::Stop()
{
    Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::stopRequested));
    if (cancelRequested)
        return;
    if (currentReply
        && (channelDownloadConnection || packageDownloadConnection || updateDownloadConnection
            || updateProgressConnection))
        emit currentReply->cancelDownload();
    // Stays set until the next Start; until then DownloadUpdate and InstallUpdate also refuse to
    // work.
    cancelRequested = true;
    if (updateDownloadInProgress)
        emit ProductUpdateDownloadFinished(ExecutionStatus::Cancel);
    else
        FinishCheck(ExecutionStatus::Cancel);
}

// The record is static because the download handler keeps a reference to it. Its values follow the
// field order of Stage.
const ProductUpdateChecker::Stage* ProductUpdateChecker::ChannelStage()
{
    static const ProductUpdateChecker::Stage stage{
        UpdateTexts::channelDownloadCancelled,
        UpdateTexts::channelHandlerCancelled,
        UpdateTexts::channelSuppressed,
        &ProductUpdateChecker::channelDownloadConnection,
        true,
        UpdateTexts::channelDownloadFailed,
        UpdateTexts::channelDownloadDone,
        &ProductUpdateChecker::StartChannelManifestsAnalysis,
    };
    return &stage;
}

// Unlike the channel stage, a general network error does not end the check here: the package
// manifests that are in place can still be analysed.
const ProductUpdateChecker::Stage* ProductUpdateChecker::PackageStage()
{
    static const ProductUpdateChecker::Stage stage{
        UpdateTexts::packageDownloadCancelled,
        UpdateTexts::packageHandlerCancelled,
        UpdateTexts::packageSuppressed,
        &ProductUpdateChecker::packageDownloadConnection,
        false,
        UpdateTexts::packageDownloadFailed,
        UpdateTexts::packageDownloadDone,
        &ProductUpdateChecker::StartPackageManifestsAnalysis,
    };
    return &stage;
}

} // namespace InstallClient
} // namespace TarvoInstaller

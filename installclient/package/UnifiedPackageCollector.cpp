/*
 * Builds one list of distinct target paths for all packages, hands it to the payload collector and
 * turns the results per file into reports per package. Start registers each file under its target
 * path and connects the signals; FileChecked then looks up the packages waiting for a path and
 * reports those no longer Pending. packagesByFile links a path to its packages, while packageFiles
 * owns those objects. Stop is final, whereas Resume continues after a lost connection or a failed
 * download.
 */
#include "installclient/package/UnifiedPackageCollector.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/DataIntegrity.h"
#include "core/utils/Signature.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/package/CollectorTexts.h"
#include "installclient/package/ManifestFileName.h"

#include <QFile>

#include <algorithm>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Registered under the fully qualified name the signal declares, so that queued connections can
// carry the status between threads.
const int integrityType = qRegisterMetaType<UnifiedPackageIntegrityStatus>(
    "TarvoInstaller::InstallClient::UnifiedPackageIntegrityStatus");

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

UnifiedPackageCollector::UnifiedPackageFiles::UnifiedPackageFiles(const QString& opId,
    const QString& objId)
    : opId(opId)
    , objId(objId)
{
}

void UnifiedPackageCollector::UnifiedPackageFiles::AppendRequiredFile(const QString& path)
{
    if (std::find(requiredFiles.begin(), requiredFiles.end(), path) == requiredFiles.end())
        requiredFiles.push_back(path);
}

// Takes the path off the waiting list whatever the result, then derives the state anew. With a and
// b waiting, a good result for a gives Pending and then a good one for b Correct; a bad result for
// a gives Incorrect at once, while b still waits. A path that is not waiting changes nothing.
UnifiedPackageIntegrityStatus
UnifiedPackageCollector::UnifiedPackageFiles::FileChecked(const QString& path, bool ok)
{
    Core::Log::LogMessage(Text(Texts::packagesFileChecked)
                              .arg(path, ok ? QStringLiteral("ok") : QStringLiteral("invalid")));
    const auto removed = std::remove(requiredFiles.begin(), requiredFiles.end(), path);
    if (!ok)
        for (auto it = removed; it != requiredFiles.end(); ++it)
            failedFiles.push_back(*it);
    requiredFiles.erase(removed, requiredFiles.end());
    return GetState();
}

UnifiedPackageIntegrityStatus UnifiedPackageCollector::UnifiedPackageFiles::GetState() const
{
    if (!failedFiles.empty())
        return UnifiedPackageIntegrityStatus::Incorrect;
    return requiredFiles.empty() ? UnifiedPackageIntegrityStatus::Correct
                                 : UnifiedPackageIntegrityStatus::Pending;
}

UnifiedPackageCollector::UnifiedPackageCollector(
    Core::DownloadManager::IDownloadManager* downloadManager)
    : payloadCollector(downloadManager)
{
}

UnifiedPackageCollector::~UnifiedPackageCollector()
{
    Core::Log::Instance().Message(Core::Log::Debug, false, Text(Texts::packagesDestructor));
    // packageFiles is the owning list; packagesByFile may hold the same pointer under several
    // paths, so deleting through it would free an object twice.
    for (UnifiedPackageFiles* files : packageFiles)
        delete files;
}

void UnifiedPackageCollector::Start(const QList<PackageAssemblyData>& packages)
{
    payloads.clear();
    for (const PackageAssemblyData& data : packages)
    {
        auto* files = new UnifiedPackageFiles(data.opId, data.manifest->GetObjectId());
        // Listed right after creation, so the destructor frees the object even if
        // ProcessPayloadsSection throws on a payload name.
        packageFiles.push_back(files);
        // With equal folders the manifest and its signature are already in place; payloads are
        // registered all the same, as some may still have to be downloaded.
        if (data.targetDir != data.sourceDir)
        {
            AppendLocalFileForProcessing(Core::manifestFileName(), data, files);
            AppendLocalFileForProcessing(Core::Utils::Signature::GetFileName(
                                             Core::manifestFileName()),
                data, files);
        }
        ProcessPayloadsSection(data, files);
    }
    connect(&payloadCollector, &PayloadCollector::ChecksumVerified, this,
        &UnifiedPackageCollector::FileChecked);
    connect(&payloadCollector, &PayloadCollector::DownloadProgress, this,
        &UnifiedPackageCollector::DownloadProgress);
    connect(&payloadCollector, &PayloadCollector::FileIntegrityCheckProgress, this,
        &UnifiedPackageCollector::FileIntegrityCheckProgress);
    connect(&payloadCollector, &PayloadCollector::DownloadSuppressed, this,
        &UnifiedPackageCollector::Finished);
    // A direct connection runs the lambda inside the emit, so interrupted is already set when a
    // receiver of the forwarded signal calls Resume.
    connect(
        &payloadCollector, &PayloadCollector::ConnectionError, this,
        [this] {
            interrupted = true;
            emit ConnectionError();
        },
        Qt::DirectConnection);
    connect(
        &payloadCollector, &PayloadCollector::PayloadDownloadFailed, this,
        [this](QString url) {
            interrupted = true;
            Core::Log::LogMessage(Text(Texts::packagesPayloadFailed).arg(url));
            emit PayloadDownloadFailed(url);
        },
        Qt::DirectConnection);
    // Counts distinct target paths, not registrations: a file that two packages share is one step
    // towards Finished.
    totalFiles = static_cast<int>(payloads.size());
    // A package without files is complete as it is; a run without files ends at once, so
    // that nobody waits for a report that cannot come.
    for (UnifiedPackageFiles* files : packageFiles)
        if (files->requiredFiles.empty())
            Report(files, UnifiedPackageIntegrityStatus::Correct);
    if (totalFiles == 0)
    {
        emit Finished(ExecutionStatus::Success);
        return;
    }
    payloadCollector.Start(payloads);
}

void UnifiedPackageCollector::ProcessPayloadsSection(const PackageAssemblyData& data,
    UnifiedPackageFiles* files)
{
    Core::Log::LogMessage(Text(Texts::packagesSection).arg(data.manifest->GetObjectId()));
    for (const DataModel::Payload& payload : data.manifest->GetPayloads())
    {
        const QString name = payload.GetFileName();
        // If this leaves a package with no file at all, Start reports it Correct.
        if (data.cacheOnly && !payload.GetCache())
        {
            Core::Log::LogMessage(Text(Texts::packagesSkipping).arg(name));
            continue;
        }
        CheckManifestFileName(name, data.manifest->GetObjectId());
        PayloadData record;
        record.url = payload.GetUrl();
        record.path = Core::IO::JoinPath(data.targetDir, name);
        Core::Log::LogMessage(Text(Texts::packagesPayload).arg(name, data.targetDir));
        const QString local = Core::IO::JoinPath(data.sourceDir, name);
        if (QFile::exists(local))
        {
            record.localSource = local;
            Core::Log::LogMessage(Text(Texts::packagesLocalSource).arg(local));
        }
        // Held in a local because chosen is an iterator that is compared with the end of this same
        // list. Without a match the record keeps its default algorithm and checksum.
        const QVector<DataModel::CheckSum> checksums = payload.GetCheckSums();
        const auto chosen = Core::Utils::GetChecksumToVerify(checksums);
        if (chosen != checksums.end())
        {
            record.algorithm = chosen->GetAlgorithm();
            record.checksum = chosen->GetValue();
        }
        Register(record, files);
    }
}

void UnifiedPackageCollector::AppendLocalFileForProcessing(const QString& fileName,
    const PackageAssemblyData& data, UnifiedPackageFiles* files)
{
    PayloadData record;
    record.localSource = Core::IO::JoinPath(data.sourceDir, fileName);
    record.path = Core::IO::JoinPath(data.targetDir, fileName);
    Register(record, files);
}

// The first record for a target path is the one collected; a later package only joins those
// waiting for it. If two packages need the same path, payloads gets one entry and packagesByFile
// two. The first test has to run before the insert, or the path would look known and never be
// queued.
void UnifiedPackageCollector::Register(const PayloadData& payload, UnifiedPackageFiles* files)
{
    if (!packagesByFile.contains(payload.path))
        payloads.push_back(payload);
    files->AppendRequiredFile(payload.path);
    if (!packagesByFile.contains(payload.path, files))
        packagesByFile.insert(payload.path, files);
    Core::Log::LogMessage(Text(Texts::packagesAdded).arg(payload.path));
}

void UnifiedPackageCollector::Report(UnifiedPackageFiles* files,
    UnifiedPackageIntegrityStatus status)
{
    emit UnifiedPackageProcessed(files->opId, files->objId, status);
}

void UnifiedPackageCollector::FileChecked(QString path, bool ok)
{
    if (stopped)
    {
        Core::Log::LogMessage(Text(Texts::packagesCancelled));
        return;
    }
    Core::Log::LogMessage(Text(Texts::packagesChecked)
                              .arg(path, ok ? QStringLiteral("true") : QStringLiteral("false")));
    for (UnifiedPackageFiles* files : packagesByFile.values(path))
    {
        const UnifiedPackageIntegrityStatus status = files->FileChecked(path, ok);
        if (status != UnifiedPackageIntegrityStatus::Pending)
            Report(files, status);
    }
    ++processedFiles;
    Core::Log::LogMessage(Text(Texts::packagesProcessed).arg(processedFiles).arg(totalFiles));
    // Success means that a result has come in for as many files as were queued, not that all were
    // correct; bad files show only in the package reports, which go out before this.
    if (processedFiles >= totalFiles)
        emit Finished(ExecutionStatus::Success);
}

// Each call ends with Finished(Cancel), but only the first one reaches payloadCollector. Nothing
// sets stopped back, so FileChecked drops results from then on.
void UnifiedPackageCollector::Stop()
{
    Core::Log::LogMessage(Text(Texts::packagesStop));
    if (stopped)
        Core::Log::LogWarning(Text(Texts::packagesCannotStop));
    else
        payloadCollector.Stop();
    stopped = true;
    interrupted = true;
    emit Finished(ExecutionStatus::Cancel);
}

void UnifiedPackageCollector::Resume()
{
    Core::Log::LogMessage(Text(Texts::packagesResume));
    // Only a run halted by ConnectionError or PayloadDownloadFailed can go on. Stop sets
    // interrupted as well, hence the second test.
    if (interrupted && !stopped)
    {
        payloadCollector.Resume();
        interrupted = false;
    }
    else
    {
        Core::Log::LogWarning(Text(Texts::packagesCannotResume));
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller

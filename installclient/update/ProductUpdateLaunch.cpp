// The download, check and unpacking of a newer bootstrapper and its launch.
#include "installclient/update/ProductUpdateChecker.h"

#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/archive/ArchiveFactory.h"
#include "core/archive/IArchive.h"
#include "core/commandline/CredentialMask.h"
#include "core/download/IDownloadManager.h"
#include "core/utils/DataIntegrity.h"
#include "core/utils/Signature.h"
#include "core/utils/SingleInstance.h"
#include "core/utils/SuppressedInternet.h"
#include "datamodel/Manifest.h"
#include "installclient/product/Product.h"
#include "installclient/update/UpdateManifests_p.h"
#include "installclient/update/UpdatePaths.h"
#include "installclient/update/UpdateTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Core::DownloadManager::NetResponse;
using Core::DownloadManager::ReplyJobsDownload;

// Removes what lies at path, a link itself rather than its target; only below base.
bool RemoveBelow(const QString& path, const QString& base)
{
    // Nothing is touched unless path lies under base; the caller gets false and has to give up the
    // folder.
    if (!UpdatePaths::IsUnder(path, base))
        return false;
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder counts as a folder too. The second test sends it
    // to the plain remove below, which deletes the link and leaves the target's contents alone.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

QProcessEnvironment ChildEnvironment(const QMap<QString, QString>& environment)
{
    // Starts from the installer's own environment; a given variable replaces an inherited one of
    // the same name.
    QProcessEnvironment result = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

} // namespace

// Logs, announces the failure and returns Fail, which lets UnpackUpdate leave with one statement.
// The message needs one marker for the argument.
ExecutionStatus ProductUpdateChecker::FailDownload(const char* message, const QString& argument)
{
    Core::Log::LogError(QString::fromLatin1(message).arg(argument));
    emit ProductUpdateDownloadFinished(ExecutionStatus::Fail);
    return ExecutionStatus::Fail;
}

// Checks that the update is known, clears its target folder and starts the download of the
// bootstrapper archive. The outcome arrives through ProductUpdateDownloadFinished, after
// OnUpdateDownloaded has checked and unpacked the file.
void ProductUpdateChecker::DownloadUpdate(const Index& index)
{
    if (IsCancelled(UpdateTexts::downloadUpdateCancelled))
        return;
    if (Core::Utils::IsInternetSuppressed())
    {
        Core::Log::LogUserMessage(QString::fromLatin1(UpdateTexts::updateSuppressed));
        emit ProductUpdateDownloadFinished(ExecutionStatus::Fail);
        return;
    }
    // A second request is refused with a warning and no finished signal, as that signal belongs to
    // the download under way.
    if (updateDownloadInProgress)
    {
        Core::Log::LogWarning(QString::fromLatin1(UpdateTexts::alreadyLaunched));
        return;
    }
    // From here on Stop reports a cancelled download instead of a cancelled check.
    updateDownloadInProgress = true;
    // The index of the installed product, not of the newer one; GetUpdateArguments uses it again
    // to find the newer one in productUpdates.
    updateIndex = index;
    const Product* product =
        productsPool ? productsPool->FindObject(index.id, index.version, index.language) : nullptr;
    if (!product)
    {
        Core::Log::LogWarning(QString::fromLatin1(UpdateTexts::nonExistingProduct));
        emit ProductUpdateDownloadFinished(ExecutionStatus::Fail);
        return;
    }
    // Only the last check counts, because Start empties productUpdates.
    if (!productUpdates.contains(index))
    {
        Core::Log::LogWarning(
            QString::fromLatin1(UpdateTexts::noUpdateKnown).arg(ProductObjectId(product)));
        emit ProductUpdateDownloadFinished(ExecutionStatus::Fail);
        return;
    }
    Core::Log::LogMessage(
        QString::fromLatin1(UpdateTexts::startingUpdate).arg(ProductObjectId(product)));
    const QPair<Index, ManifestData> entry = productUpdates.value(index);
    const Index newer = entry.first;
    const ManifestData archive = entry.second;
    const QString archivePath = ManifestPath(archive);
    const QString folderName =
        DataModel::Manifest::GenerateObjectId(newer.id, newer.version.ToString(), newer.language);
    // The name is built from manifest values and becomes one folder below the log folder. More
    // than one path component could place the folder elsewhere.
    if (!UpdatePaths::IsSinglePathComponent(folderName))
    {
        FailDownload(UpdateTexts::unsafeName, folderName);
        return;
    }
    const QString logFolder = LogFolder();
    updateDirectory = Core::IO::JoinPath(logFolder, folderName);
    // exists follows links and is false for a link whose target is gone, so links are asked for
    // separately. Whatever is found is removed, to keep files of an earlier unpacking from mixing
    // with the new ones.
    if (QFileInfo(updateDirectory).exists() || QFileInfo(updateDirectory).isSymLink())
    {
        Core::Log::LogWarning(QString::fromLatin1(UpdateTexts::folderExists).arg(updateDirectory));
        if (!RemoveBelow(updateDirectory, logFolder))
        {
            FailDownload(UpdateTexts::folderRefused, updateDirectory);
            return;
        }
    }
    // The archive is fetched anew each time, without the test for a reusable copy that the
    // manifests get.
    ReplyJobsDownload* reply = downloadManager->GetFilesAsync(
        { Core::DownloadManager::Job(archive.manifest.url, archivePath) });
    currentReply = reply;
    // Signal to signal: progress is passed on unchanged to this object's listeners.
    updateProgressConnection = connect(reply, &ReplyJobsDownload::onProgress, this,
        &ProductUpdateChecker::DownloadProgress);
    // The values are captured as copies because the handler runs after this method and its locals
    // are gone.
    updateDownloadConnection = connect(
        reply, &ReplyJobsDownload::finished, reply,
        [this, newer, archive, archivePath, reply](const NetResponse& response) {
            if (currentReply == reply)
                currentReply = nullptr;
            OnUpdateDownloaded(newer, archive, archivePath, response);
        },
        Qt::DirectConnection);
    connect(reply, &ReplyJobsDownload::finished, reply, &QObject::deleteLater);
}

// Takes the finished download through its checks in order: cancel, connection, checksum,
// unpacking. Each failure is announced once, and success only after the folder is complete.
void ProductUpdateChecker::OnUpdateDownloaded(const Index& newer, const ManifestData& archive,
    const QString& archivePath, const NetResponse& response)
{
    // With both connections dropped, Stop no longer sees a download to cancel.
    QObject::disconnect(updateDownloadConnection);
    QObject::disconnect(updateProgressConnection);
    // Stop has already sent the Cancel result, so nothing more is emitted.
    if (IsCancelled(UpdateTexts::updateHandlerCancelled))
        return;
    // Only a missing connection gets its own report. A download cut short for another reason shows
    // in the checksum test below, since an incomplete file does not match.
    if (response.responseCode == Core::DownloadManager::RC_NO_CONNECTION_ERROR)
    {
        FailDownload(UpdateTexts::updateDownloadFailed, QString::number(response.responseCode));
        emit ConnectionError();
        return;
    }
    // The archive holds a program that is started later: without a checksum it is refused.
    if (archive.manifest.checkSums.isEmpty()
        || !Core::Utils::VerifyFileChecksum(archivePath, archive.manifest.checkSums))
    {
        FailDownload(UpdateTexts::checksumInvalid, archivePath);
        return;
    }
    // There is no else branch because UnpackUpdate has already reported its failure through
    // FailDownload.
    if (UnpackUpdate(newer, archivePath) == ExecutionStatus::Success)
    {
        Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::downloadReady));
        emit ProductUpdateDownloadFinished(ExecutionStatus::Success);
    }
}

// Creates the folder, extracts the archive, adds the package manifest with its signature and
// removes the archive. The first step that fails ends the work, and the archive then stays where
// it is.
ExecutionStatus ProductUpdateChecker::UnpackUpdate(const Index& newer, const QString& archivePath)
{
    if (!UpdatePaths::CreatePrivateFolder(updateDirectory))
        return FailDownload(UpdateTexts::folderRefused, updateDirectory);
    try
    {
        std::unique_ptr<Core::Archive::IArchive> handler(
            Core::Archive::ArchiveFactory::CreateArchiveHandler(
                QString::fromLatin1(UpdateTexts::libarchive)));
        handler->Extract(archivePath, updateDirectory);
        // Extraction can fail in two ways, by a status or by an exception, and both lead to the
        // same message.
        if (handler->GetStatus() != Core::ReturnCode::Success)
            return FailDownload(UpdateTexts::extractionFailed,
                archivePath + QStringLiteral(": ") + handler->GetErrorMessage());
    }
    catch (const Core::CoreException& error)
    {
        return FailDownload(UpdateTexts::extractionFailed,
            archivePath + QStringLiteral(": ") + error.GetReason());
    }
    // AnalyzePackage stores this path together with the entry in productUpdates, so an update that
    // could be downloaded has one.
    const QString source = updatePackageManifests.value(newer);
    const QString packages = Core::IO::JoinPath(updateDirectory, Core::packagesDirName());
    const QString destination = Core::IO::JoinPath(packages, Core::packageManifestFileName());
    Core::Log::LogMessage(
        QString::fromLatin1(UpdateTexts::copyingPackageManifest).arg(source, destination));
    try
    {
        // The archive need not contain this folder, and mkpath also succeeds if it is already
        // there. The exception only serves to share the error path with the copying.
        if (!QDir().mkpath(packages))
            throw Core::CoreException(packages);
        // The manifest may get a new file name here, so the signature's name is derived from the
        // destination as well; otherwise the two would no longer belong together.
        Core::IO::CopyFiles({ { source, destination },
                                { Core::Utils::Signature::GetFileName(source),
                                    Core::Utils::Signature::GetFileName(destination) } },
            false, true);
    }
    catch (const Core::CoreException& error)
    {
        return FailDownload(UpdateTexts::copyFailed, error.GetReason());
    }
    // Done last, when the folder holds all that the launch needs.
    Core::IO::RemoveFile(archivePath);
    return ExecutionStatus::Success;
}

// Returns the program path and its argument list: the caller's arguments first, then option and
// value pairs for id, version and, if there is one, language. A caller's list of one argument
// grows to five, or to seven with a language.
QPair<QString, QStringList> ProductUpdateChecker::GetUpdateArguments(
    const QStringList& arguments) const
{
    const Index newer = productUpdates.value(updateIndex).first;
    const QString option = QString::fromLatin1(UpdateTexts::optionFormat);
    QStringList list = arguments;
    list << option.arg(QLatin1String(UpdateTexts::optionProductId)) << newer.id
         << option.arg(QLatin1String(UpdateTexts::optionProductVersion))
         << newer.version.ToString();
    // The test looks at the installed product and the value comes from the newer one;
    // AnalyzePackage pairs only products of equal language, so the two agree.
    if (!updateIndex.language.isEmpty())
        list << option.arg(QLatin1String(UpdateTexts::optionProductLanguage)) << newer.language;
    return qMakePair(Core::IO::JoinPath(updateDirectory,
                         Core::bootstrapperExecutableLocationInPackage()),
        list);
}

// In sync mode the result tells how the bootstrapper ended; otherwise it tells only that it was
// started.
ExecutionStatus ProductUpdateChecker::InstallUpdate(const QStringList& arguments, bool syncMode,
    const QMap<QString, QString>& environment)
{
    if (IsCancelled(UpdateTexts::installCancelled))
        return ExecutionStatus::Cancel;
    Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::installUpdate));
    const QPair<QString, QStringList> launch = GetUpdateArguments(arguments);
    // The arguments are masked before they are logged, and the added environment variables are
    // left out of the log altogether.
    Core::Log::LogMessage(
        QString::fromLatin1(UpdateTexts::launching)
            .arg(launch.first,
                Core::CommandLine::MaskArguments(launch.second).join(QLatin1Char(' ')),
                syncMode ? QStringLiteral("sync") : QStringLiteral("async")));
    ExecutionStatus status = ExecutionStatus::Fail;
    // A QProcess kills a child that still runs when it is destroyed. The sync branch therefore
    // waits for the end, and the other branch starts the child detached.
    QProcess process;
    process.setProgram(launch.first);
    process.setArguments(launch.second);
    process.setProcessEnvironment(ChildEnvironment(environment));
    // Checked again right before the start: the folder may have changed since the unpacking.
    if (updateDirectory.isEmpty() || !UpdatePaths::IsRegularFileIn(launch.first, updateDirectory))
    {
        Core::Log::LogError(QString::fromLatin1(UpdateTexts::notRegularFile).arg(launch.first));
    }
    else if (syncMode)
    {
        Core::Utils::SingleInstance& lock = Core::Utils::ApplicationInstance::singleInstance();
        // The bootstrapper may need the single-instance lock while this process waits, so it is
        // given up before the start and taken back below, whether or not the child ran.
        lock.Release();
        // The child shares this process's output, error and input channels, so its console
        // dialogue works as if it had been started directly.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.setInputChannelMode(QProcess::ForwardedInputChannel);
        process.start();
        // -1 means no time limit: the calling thread is blocked until the child ends. A crash
        // counts as not run, because an exit code has a meaning only after a normal exit.
        const bool ran = process.waitForStarted(-1) && process.waitForFinished(-1)
            && process.exitStatus() == QProcess::NormalExit;
        lock.EnsureSingle();
        if (!ran)
        {
            Core::Log::LogError(QString::fromLatin1(UpdateTexts::failedToLaunch));
        }
        else
        {
            Core::Log::LogMessage(
                QString::fromLatin1(UpdateTexts::finishedWith).arg(process.exitCode()));
            // Only 0 is a success; an exit code of 3, for example, is logged and returned as Fail.
            status = process.exitCode() == 0 ? ExecutionStatus::Success : ExecutionStatus::Fail;
        }
    }
    else if (!process.startDetached())
    {
        Core::Log::LogError(QString::fromLatin1(UpdateTexts::failedToLaunch));
    }
    else
    {
        Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::launched));
        status = ExecutionStatus::Success;
    }
    // Reached after each launch attempt, successful or not, so that a new download can be
    // requested.
    updateDownloadInProgress = false;
    return status;
}

} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Runs the help, the display detection or the removal of folders without creating an installer
 * session. Initialize therefore replaces the base version and sets up only the translation and the
 * log. Run picks one job by the options, and its result becomes the exit code. For a removal, each
 * path goes through Remove, which checks it, builds a file list, deletes, retries blocked files
 * and then clears empty folders. An empty file list means the whole path, and the code in Remove
 * has to keep that case apart from a list whose entries were all refused.
 */
#include "app/InstallExecutorNoInstallerMode.h"

#include "app/AppTexts.h"
#include "app/SelfRemovalPaths.h"
#include "core/FileOperations.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/ProcessEnvironment.h"
#include "core/utils/ConsoleWriter.h"
#include "core/utils/FileRemover.h"
#include "core/utils/Signature.h"
#include "datamodel/FileListManifest.h"
#include "manifestloader/FileListManifestReader.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/StandardLocationSearcher.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Up to 10 retries of 5 seconds each follow the first attempt, so one path takes at most 11 passes
// and 50 seconds of waiting.
constexpr int maxRetries = 10;
constexpr unsigned long retryWaitSeconds = 5;

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

// Makes one pass over the path and returns what could not be deleted. With no entries the path
// itself is the target, so callers must not pass an empty list by accident.
QStringList RunRemover(const QString& path, const QStringList& entries)
{
    Core::Utils::FileRemover remover(path, entries, true);
    remover.Execute();
    return remover.GetBlockedFiles();
}

} // namespace

InstallExecutorNoInstallerMode::InstallExecutorNoInstallerMode(std::unique_ptr<Parser> parser)
    : InstallExecutor(std::move(parser))
    , metaVariables(std::make_shared<MetaVariables::MetaVariablesManager>())
{
    metaVariables->AddSearcher(std::make_shared<MetaVariables::StandardLocationSearcher>(nullptr));
    CreateCoreApplication();
}

InstallExecutorNoInstallerMode::~InstallExecutorNoInstallerMode() = default;

void InstallExecutorNoInstallerMode::Initialize()
{
    if (!QCoreApplication::instance())
        return;
    LoadTranslation();
    // The installer member stays null in this mode, so only "log-dir" can move the log; the prefix
    // step is skipped.
    UpdateLogNamingPolicy();
}

void InstallExecutorNoInstallerMode::SelfRemove() { }

// The first option that is set wins: help before self-removal, self-removal before display
// detection.
int InstallExecutorNoInstallerMode::Run()
{
    if (parser->IsSet(Parser::Help))
        return RunHelpMode();
    if (parser->IsSet(Parser::SelfRemove))
        return RunSelfRemoveMode();
    if (parser->IsSet(Parser::DetectDisplay))
        return RunDetectDisplayMode();
    Core::Log::LogError(Text(AppTexts::UnknownNoInstallerMode));
    return Core::ReturnCode::Error;
}

int InstallExecutorNoInstallerMode::RunHelpMode()
{
    Core::Log::LogMessage(Text(AppTexts::RunHelp));
    return Help();
}

int InstallExecutorNoInstallerMode::RunSelfRemoveMode()
{
    Core::Log::LogMessage(Text(AppTexts::RunSelfRemove));
    return SelfRemoveFolders();
}

int InstallExecutorNoInstallerMode::RunDetectDisplayMode()
{
    Core::Log::LogMessage(Text(AppTexts::RunDetectDisplay));
    return DetectDisplay();
}

int InstallExecutorNoInstallerMode::Help()
{
    Core::Log::LogMessage(Text(AppTexts::RunHelpInstaller));
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString help = parser->GetHelpString(name);
    Core::Log::LogMessage(Text(AppTexts::HelpProvided).arg(help));
    Core::Utils::ConsoleWriter::Message(help, false);
    return Core::ReturnCode::Success;
}

int InstallExecutorNoInstallerMode::SelfRemoveFolders()
{
    // QMultiMap keeps its keys in ascending order; every pair is processed.
    bool removed = true;
    const auto& pairs = parser->GetAdditionalParameters();
    // Remove stands on the left of && so that it runs for each path even after a failure. If the
    // first path fails and the second succeeds, the result is true && false, which is Error.
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        removed = Remove(it.value()) && removed;
    return removed ? Core::ReturnCode::Success : Core::ReturnCode::Error;
}

int InstallExecutorNoInstallerMode::DetectDisplay()
{
    // Without a display the widget application ends the process before it returns.
    application.reset();
    application = std::make_unique<QApplication>(argumentCount, argumentVector);
    QApplication::desktop();
    Core::Log::LogMessage(Text(AppTexts::DisplayDetected));
    return Core::ReturnCode::Success;
}

bool InstallExecutorNoInstallerMode::Remove(const QString& path)
{
    // The path is checked first, before the disk is touched; a non-empty answer is the reason for
    // the refusal.
    const QString refusal = SelfRemovalRefusal(path);
    if (!refusal.isEmpty())
    {
        Core::Log::LogError(Text(AppTexts::SelfRemovePathRefused).arg(path, refusal));
        return false;
    }
    const QFileInfo info(path);
    QStringList fileList;
    // A link to a folder is treated like a file, so no list is read through it and the folder it
    // points to is not worked on.
    if (!info.isDir() || info.isSymLink())
    {
        Core::Log::LogMessage(Text(AppTexts::SelfRemovePathIsFile).arg(path));
    }
    else
    {
        // A list that cannot be read or verified does not end the removal: the list stays empty
        // and the whole folder becomes the target.
        try
        {
            fileList = GenerateFileList(path + QLatin1Char('/') + Core::fileListManifestFileName());
            Core::Log::LogMessage(Text(AppTexts::SelfRemoveListGenerated));
        }
        catch (const std::exception&)
        {
            fileList.clear();
            Core::Log::LogWarning(Text(AppTexts::SelfRemoveListNotGenerated).arg(path));
        }
    }

    // Entries that lead out of the folder are refused before anything is deleted.
    bool refused = false;
    QStringList entries;
    for (const QString& name : fileList)
    {
        // Turns a listed name into an entry for this folder; an empty result marks a name that is
        // refused. Accepted entries are still deleted, but one refusal is enough to make the
        // result false.
        const QString entry = SelfRemovalEntry(name, path);
        if (entry.isEmpty())
        {
            Core::Log::LogError(Text(AppTexts::SelfRemoveEntryRefused).arg(name, path));
            refused = true;
        }
        else
        {
            entries.append(entry);
        }
    }
    // Without this return, a list whose names were all refused would reach the remover as an empty
    // one and delete the whole folder.
    if (refused && entries.isEmpty())
        return false;

    // No retries are spent on the folder the program runs from: Windows does not delete a running
    // executable, so waiting for it would not help.
    const bool ownFolder =
        QDir::cleanPath(path) == QDir::cleanPath(Core::Utils::ApplicationStartupPath());
    QStringList blocked = RunRemover(path, entries);
    for (int retry = 0; !blocked.isEmpty() && !ownFolder && retry < maxRetries; ++retry)
    {
        Core::Log::LogWarning(Text(AppTexts::SelfRemoveBlockedRetry));
        QThread::sleep(retryWaitSeconds);
        // Only the blocked files are tried again. The loop runs only while blocked has entries, so
        // this call never turns into a removal of the whole path.
        blocked = RunRemover(path, blocked);
    }
    if (!blocked.isEmpty())
    {
        Core::Log::LogWarning(Text(AppTexts::SelfRemoveBlockedFiles));
        for (const QString& file : blocked)
            Core::Log::LogWarning(Text(AppTexts::SelfRemoveBlockedFile).arg(file));
    }

    // The path is looked up afresh because the remover may have deleted it. A link is left out so
    // that the clean-up does not go into its target.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        Core::IO::RemoveEmptyDirectoriesDown(path);
    // For "/opt/a/b" this is "/opt/a". It is worked out from the text of the path, so it is right
    // even when the path is gone.
    const QString parent = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(parent))
        Core::IO::RemoveEmptyDirectoriesUp(parent);
    return blocked.isEmpty() && !refused;
}

QStringList InstallExecutorNoInstallerMode::GenerateFileList(const QString& manifestPath)
{
    const std::unique_ptr<DataModel::FileListManifest> manifest =
        ManifestLoader::FromFileChecked<DataModel::FileListManifest>(manifestPath);
    const QMap<QString, QString> mapping = manifest->GetFolderMapping();
    QStringList files;
    for (const DataModel::File& file : manifest->GetFiles())
    {
        QString name = file.GetFileName();
        // Replaces each occurrence of a key within the name, in ascending key order, so a later
        // key also matches text that an earlier one put in. With "$d" mapped to "bin", "$d/a.dll"
        // becomes "bin/a.dll"; the variables are resolved after that.
        for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
            name.replace(it.key(), it.value());
        bool resolved = false;
        files.append(metaVariables->ResolveAllNames(name, resolved));
    }
    const QString manifestName = Core::fileListManifestFileName();
    // The manifest and its signature have to be deleted too, or the folder would not become empty.
    // The checks avoid a second entry when the manifest lists them itself.
    if (!files.contains(manifestName))
        files.append(manifestName);
    const QString signatureName = Core::Utils::Signature::GetFileName(manifestName);
    if (!files.contains(signatureName))
        files.append(signatureName);
    return files;
}

} // namespace InstallClient
} // namespace TarvoInstaller

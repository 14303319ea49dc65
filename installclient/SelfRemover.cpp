/*
 * Collects named paths to delete and hands them to a detached copy of the installer, which runs
 * from a working folder so that the original folder is free to be deleted. The setters and
 * AppendLocationToRemove must be called before Run. Run checks the settings, makes the copy,
 * builds the arguments, verifies the executable and starts it, in that order.
 */
#include "installclient/SelfRemover.h"

#include "core/FileOperations.h"
#include "core/Log.h"
#include "core/utils/DataIntegrity.h"
#include "installclient/SessionTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace TarvoInstaller {
namespace InstallClient {

SelfRemover::SelfRemover()
{
    const QString mainLog = Core::Log::GetLogFilePath(false);
    if (!mainLog.isEmpty())
        logFolder = QFileInfo(mainLog).absolutePath();
    // The self-remove switch and the log folder go into the builder here; the locations follow in
    // GetArguments.
    commandLineBuilder.SetSelfRemove();
    if (!logFolder.isEmpty())
        commandLineBuilder.SetLogDir(logFolder);
}

void SelfRemover::AppendLocationToRemove(const QString& name, const QString& path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::selfRemoveUnsafeLocation).arg(name));
        return;
    }
    // A name used twice keeps only the last path.
    locations.insert(name, path);
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::selfRemoveAdd).arg(name, path));
}

QStringList SelfRemover::GetArguments()
{
    for (auto it = locations.cbegin(); it != locations.cend(); ++it)
        commandLineBuilder.AppendProperty(it.key(), it.value());
    return commandLineBuilder.GetArguments(false);
}

bool SelfRemover::CopyToWorkingFolder()
{
    // A folder left by an earlier run is emptied out first, so old files do not mix with the new
    // copy.
    if (QFileInfo(workingFolder).isDir())
        Core::IO::RemoveFSEntries({ workingFolder });
    if (!Core::IO::CopyDirectoryRecursively(installerFolder, workingFolder))
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::selfRemoveCopyFailed)
                                .arg(installerFolder, workingFolder));
        return false;
    }
    // The copy must be deleted as well, so it joins the locations. This is why Run calls
    // GetArguments only after the copy.
    AppendLocationToRemove(QString::fromLatin1(SessionTexts::workingDirectoryName), workingFolder);
    return true;
}

bool SelfRemover::Run()
{
    // Having nothing to delete is not an error, so this returns without a log line.
    if (locations.isEmpty())
        return false;
    // Pairs each needed setting with its message; the first empty one is logged and ends the run.
    const std::pair<const QString*, const char*> required[] = {
        { &installerFolder, SessionTexts::selfRemoveNoInstaller },
        { &executableFileName, SessionTexts::selfRemoveNoExecutable },
        { &workingFolder, SessionTexts::selfRemoveNoWorkingFolder },
    };
    for (const auto& [value, message] : required)
    {
        if (value->isEmpty())
        {
            Core::Log::LogError(QString::fromLatin1(message));
            return false;
        }
    }
    // When both folders are the same text there is no copy, and the working folder is not added to
    // the locations.
    if (workingFolder != installerFolder && !CopyToWorkingFolder())
        return false;
    const QStringList arguments = GetArguments();
    const QString program = QDir(workingFolder).filePath(executableFileName);
    // For the log only. The process receives the list, so a path with spaces stays one argument.
    const QString joined = arguments.join(QLatin1Char(' '));
    // The program deletes folders: only the installer the manifest names may be started.
    if (checkSums.isEmpty() || !QFileInfo(program).isFile()
        || !Core::Utils::VerifyFileChecksum(program, checkSums))
    {
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::selfRemoveChecksumFailed).arg(program));
        return false;
    }
    if (!QProcess::startDetached(program, arguments, workingFolder))
    {
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::selfRemoveStartFailed).arg(program, joined));
        return false;
    }
    Core::Log::LogMessage(
        QString::fromLatin1(SessionTexts::selfRemoveStarted).arg(program, joined));
    return true;
}

} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Front end of the archive engines: starting a run clears the state of the last one, prepares the
 * destination if there is one, and calls an engine on the caller's thread or a detached one.
 * Results stay in members (status, message, memory content, file list) until the next run clears
 * them. Rollback works from two lists, the paths written and the folders made, so both must be
 * filled before it runs. Runs on one handler share these members, so start the next only when the
 * last has finished.
 */
#include "core/archive/ArchiveHandler.h"

#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/archive/ArchiveIterator.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>
#include <thread>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

namespace {

void Debug(const QString& text, const QString& path)
{
    Log::Instance().Message(Log::Debug, false, text, path.toUtf8().toStdString());
}

void Debug(const QString& text)
{
    Log::Instance().Message(Log::Debug, false, text);
}

// An empty list gives an empty map, which the engine takes as no filter, so everything is
// extracted. Names repeated in the list collapse into one key; the empty value places the entry
// below the destination.
QMap<QString, QString> NamesToFilter(const QStringList& names)
{
    QMap<QString, QString> filter;
    for (const QString& name : names)
        filter.insert(name, QString());
    return filter;
}

} // namespace

ArchiveHandler::ArchiveHandler()
{
    // Completed is emitted on a worker thread in the background forms, and a queued connection can
    // only carry a ReturnCode that is registered.
    qRegisterMetaType<Core::ReturnCode>("TarvoInstaller::Core::ReturnCode");
}

void ArchiveHandler::Extract(const QString& archivePath, const QString& destination)
{
    ExtractFiles(QStringList(), archivePath, destination);
}

void ArchiveHandler::ExtractFile(const QString& name, const QString& archivePath,
    const QString& destination)
{
    ExtractFiles(QStringList{ name }, archivePath, destination);
}

void ArchiveHandler::ExtractFiles(const QStringList& names, const QString& archivePath,
    const QString& destination)
{
    Debug(QStringLiteral("ExtractFiles: started for {} "), archivePath);
    // Clear must come first: createDestinationDirectory sets destination and notes folders, which
    // Clear would wipe.
    Clear();
    if (!createDestinationDirectory(destination))
        return;
    ExtractWithFilter(NamesToFilter(names), archivePath, this->destination, false);
}

void ArchiveHandler::ExtractFilesWithMapping(const QMap<QString, QString>& mapping,
    const QString& archivePath)
{
    Debug(QStringLiteral("ExtractFilesWithMapping: started for {} "), archivePath);
    Clear();
    ExtractWithFilter(mapping, archivePath, QString(), false);
}

void ArchiveHandler::ExtractToMemory(const QByteArray& data)
{
    Debug(QStringLiteral("ExtractToMemory: started"));
    Clear();
    ExtractFromMem(data, QString(), false);
}

void ArchiveHandler::ExtractToFS(const QByteArray& data, const QString& filePath)
{
    Debug(QStringLiteral("ExtractToFS: started"));
    Clear();
    ExtractFromMem(data, filePath, false);
}

void ArchiveHandler::ReadContent(const QString& archivePath)
{
    Debug(QStringLiteral("ReadContent: started for {} "), archivePath);
    Clear();
    List(archivePath, false);
}

void ArchiveHandler::ExtractAsync(const QString& archivePath, const QString& destination)
{
    ExtractFilesAsync(QStringList(), archivePath, destination);
}

void ArchiveHandler::ExtractFileAsync(const QString& name, const QString& archivePath,
    const QString& destination)
{
    ExtractFilesAsync(QStringList{ name }, archivePath, destination);
}

void ArchiveHandler::ExtractFilesAsync(const QStringList& names, const QString& archivePath,
    const QString& destination)
{
    Debug(QStringLiteral("ExtractFilesAsync: started for {} "), archivePath);
    Clear();
    if (!createDestinationDirectory(destination))
        return;
    // The thread copies its arguments, so a later change to destination does not reach the worker.
    // Being detached, it cannot be joined: the handler must stay alive until Completed.
    std::thread(&ArchiveHandler::ExtractWithFilter, this, NamesToFilter(names), archivePath,
        this->destination, true)
        .detach();
}

void ArchiveHandler::ExtractFilesWithMappingAsync(const QMap<QString, QString>& mapping,
    const QString& archivePath)
{
    Debug(QStringLiteral("ExtractFilesWithMappingAsync: started for {} "), archivePath);
    Clear();
    std::thread(&ArchiveHandler::ExtractWithFilter, this, mapping, archivePath, QString(), true)
        .detach();
}

void ArchiveHandler::ExtractToMemoryAsync(const QByteArray& data)
{
    Debug(QStringLiteral("ExtractToMemoryAsync: started"));
    Clear();
    // The worker gets its own copy: the reader reads it in place.
    std::thread([this, data]() { ExtractFromMem(data, QString(), true); }).detach();
}

void ArchiveHandler::ExtractToFSAsync(const QByteArray& data, const QString& filePath)
{
    Debug(QStringLiteral("ExtractToFSAsync: started"));
    Clear();
    std::thread([this, data, filePath]() { ExtractFromMem(data, filePath, true); }).detach();
}

void ArchiveHandler::ReadContentAsync(const QString& archivePath)
{
    Debug(QStringLiteral("ReadContentAsync: started for {} "), archivePath);
    Clear();
    std::thread([this, archivePath]() { List(archivePath, true); }).detach();
}

void ArchiveHandler::Rollback()
{
    Debug(QStringLiteral("Rollback started"));
    // Folders go below, and only those the extraction made: a folder entry that was there
    // already stays, as does every empty folder of the tree that the extraction did not make.
    QStringList entries;
    for (const QString& path : GetFilesList())
    {
        // isDir follows links, so a link to a folder is tested for first: the link itself goes,
        // not the folder it leads to.
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isDir())
            entries.append(path);
    }
    IO::RemoveFSEntries(entries);
    SetFilesList(QStringList());
    QStringList folders = GetCreatedFolders();
    // Deepest first: a folder's path is longer than its parent's.
    std::sort(folders.begin(), folders.end(),
        [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // rmdir removes only empty folders, so one that has since received other files stays.
    for (const QString& folder : folders)
        QDir().rmdir(folder);
    {
        QMutexLocker locker(&filesListLock);
        createdFolders.clear();
    }
    Debug(QStringLiteral("Rollback finished"));
}

// Must run before the write, while the folders are still missing. Climbs from the target to the
// nearest existing ancestor: with /a present, a file /a/b/c/f notes /a/b/c and /a/b. Once made, a
// folder exists and is not noted again.
void ArchiveHandler::NoteFoldersMadeFor(const QString& target, bool folder)
{
    QStringList missing;
    QString path = QDir::cleanPath(folder ? target : QFileInfo(target).absolutePath());
    // exists follows links and is false for a dangling one, so the link test ends the climb there
    // instead of noting the link as a folder.
    while (!path.isEmpty() && path != QLatin1String("/") && !QFileInfo::exists(path)
        && !QFileInfo(path).isSymLink())
    {
        missing.append(path);
        path = QFileInfo(path).absolutePath();
    }
    QMutexLocker locker(&filesListLock);
    createdFolders += missing;
}

QStringList ArchiveHandler::GetCreatedFolders()
{
    QMutexLocker locker(&filesListLock);
    return createdFolders;
}

QStringList ArchiveHandler::GetFilesList()
{
    QMutexLocker locker(&filesListLock);
    return filesList;
}

QByteArray ArchiveHandler::GetMemoryContent()
{
    QMutexLocker locker(&memoryLock);
    return memoryContent;
}

ReturnCode ArchiveHandler::GetStatus()
{
    return status;
}

QString ArchiveHandler::GetErrorMessage()
{
    return errorMessage;
}

qint64 ArchiveHandler::GetUncompressedSize(const QString& archivePath)
{
    // Leaves status and lists of the last run alone; exceptions from the iterator are not caught
    // here and reach the caller.
    FileArchiveIterator iterator(archivePath);
    qint64 total = 0;
    while (iterator.Next())
        total += iterator.GetSize();
    return total;
}

void ArchiveHandler::Interrupt()
{
    QMutexLocker locker(&interruptionLock);
    // Only sets a flag, which the background engines poll between entries. Clear resets it, so a
    // request made before a run starts has no effect on that run.
    interrupted = true;
}

void ArchiveHandler::Clear()
{
    status = Success;
    errorMessage.clear();
    destination.clear();
    setMemoryContent(std::string());
    SetFilesList(QStringList());
    {
        QMutexLocker locker(&filesListLock);
        createdFolders.clear();
    }
    ResetInterrupt();
}

bool ArchiveHandler::createDestinationDirectory(const QString& folder)
{
    destination = folder;
    if (!destination.endsWith(QLatin1Char('/')) && !destination.endsWith(QLatin1Char('\\')))
        destination += QLatin1Char('/');
    // A rollback removes what lies at the extraction's paths: the destination must be a
    // folder of the extraction's own, never the whole file system.
    if (folder.isEmpty() || QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) == "/")
    {
        destination.clear();
        errorMessage = QStringLiteral("destination directory is empty or the file system root");
    }
    else
    {
        // Noted before mkpath, since afterwards nothing would be missing; a rollback can then
        // remove a destination this run made, if it is empty.
        NoteFoldersMadeFor(destination, true);
        if (QDir().mkpath(destination))
            return true;
        errorMessage = QStringLiteral("cannot create destination directory");
    }
    status = Error;
    Log::Instance().Message(Log::Error, false, QStringLiteral("createDestinationDirectory: {} "),
        errorMessage.toUtf8().toStdString());
    return false;
}

void ArchiveHandler::ProgressNotify(const QString& path, unsigned size)
{
    QMutexLocker locker(&progressLock);
    // A directly connected slot runs here on the worker thread with progressLock held, so a slow
    // slot holds up the extraction.
    emit ProgressChanged(path, size);
}

bool ArchiveHandler::isInterrupted()
{
    QMutexLocker locker(&interruptionLock);
    return interrupted;
}

void ArchiveHandler::ResetInterrupt()
{
    QMutexLocker locker(&interruptionLock);
    interrupted = false;
}

void ArchiveHandler::SetFilesList(const QStringList& files)
{
    QMutexLocker locker(&filesListLock);
    filesList = files;
}

void ArchiveHandler::setMemoryContent(const std::string& content)
{
    QMutexLocker locker(&memoryLock);
    // The cast holds because ExtractFromMem caps the content below the int limit; passing the size
    // keeps zero bytes in the data.
    memoryContent = QByteArray(content.data(), static_cast<int>(content.size()));
}

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

/*
 * Moves single entries and copies single files, sets of files and folder trees. A move tries a
 * plain rename and falls back to copying and then removing the source when the paths lie on
 * different volumes. Single copies end in Detail::ReplaceWithCopy, so new content appears at the
 * destination in one step. A set runs CopyFileQ item by item and notes which destinations it made,
 * which is what a rollback removes. The tree copy is separate: CopyTree and CopyTreeLevel call
 * each other, use QFile::copy, and share a list of the folders being copied to catch loops.
 */
#include "core/FileOperations.h"

#include "core/CoreException.h"
#include "core/FileOperations_p.h"
#include "core/PathFunctions.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace TarvoInstaller {
namespace Core {
namespace IO {

using Detail::Write;

namespace {

// A rename that crosses volumes: a complete copy is renamed into place, then the source
// goes. When the source cannot be removed the move failed, but the copy stays: nothing
// is lost.
bool MoveAcrossVolumes(const QString& source, const QString& destination, bool link)
{
    QString error;
    // A link is rebuilt as a link; ReplaceWithCopy would open it and put its target's content at
    // the destination.
    const bool copied = link ? Detail::ReplaceWithLinkCopy(source, destination, error)
                             : Detail::ReplaceWithCopy(source, destination, error);
    return copied && ::unlink(QFile::encodeName(source).constData()) == 0;
}

// Checks the destination of a move; false when it must not be replaced.
bool AcceptMoveDestination(const QString& source, const QString& destination)
{
    const QFileInfo target(destination);
    // The link test comes first because exists() and isFile() follow links: a link to a folder
    // would otherwise be refused, though a rename replaces just the link. Nothing is removed here,
    // whatever the log lines say.
    if (target.isSymLink())
    {
        Write(Log::Warning, QStringLiteral("File path {} is symlink, remove it before move of {}"),
            destination.toStdString(), source.toStdString());
    }
    else if (target.exists() && !target.isFile())
    {
        Write(Log::Warning, QStringLiteral("Path to move to is directory: {}, skip it."),
            destination.toStdString());
        return false;
    }
    else if (target.exists())
    {
        Write(Log::Warning, QStringLiteral("File path {} exists, remove it before move of {}"),
            destination.toStdString(), source.toStdString());
    }
    return true;
}

// Where the destination folder is or will be, by canonical path; empty when even its
// parent is missing.
QString CanonicalTarget(const QFileInfo& destination)
{
    if (destination.exists())
        return destination.canonicalFilePath();
    // A folder still to be made has no canonical path, so its parent's is taken and the last name
    // added: with /l linking to /data, /l/new gives /data/new.
    const QString parent = QFileInfo(destination.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return QString();
    return JoinPath(parent, destination.fileName());
}

// Compares text, so both paths must be canonical. An empty path counts as outside.
bool IsInside(const QString& path, const QString& folder)
{
    if (path.isEmpty())
        return false;
    // The slash keeps /data/ab from counting as inside /data/a; the root folder already ends in
    // one.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path == folder || path.startsWith(prefix);
}

// Guards of CopyDirectoryRecursively against copying without end: the folders being
// copied, by canonical path, from the top call down to the current one.
bool CopyTree(const QString& source, const QString& destination, QStringList& active);

// Copies the files of one folder, then hands each subfolder to CopyTree, which repeats its checks
// there. The destination folder must exist by now. The first failure returns false through all
// levels, so nothing after it is tried.
bool CopyTreeLevel(const QString& source, const QString& destination, QStringList& active)
{
    const QDir from(source);
    const QFileInfoList files =
        from.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& file : files)
    {
        const QString in = JoinPath(source, file.fileName());
        const QString out = JoinPath(destination, file.fileName());
        // QFile::copy refuses an existing destination, so copying over an earlier result stops at
        // the first file already there.
        if (!QFile::copy(in, out))
        {
            Write(Log::Warning, QStringLiteral("Fail to copy file from [{0}] to [{1}]"),
                in.toStdString(), out.toStdString());
            return false;
        }
    }
    const QFileInfoList folders =
        from.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& folder : folders)
    {
        if (!CopyTree(JoinPath(source, folder.fileName()), JoinPath(destination, folder.fileName()),
                active))
            return false;
    }
    return true;
}

bool CopyTree(const QString& source, const QString& destination, QStringList& active)
{
    Write(Log::Info, QStringLiteral("Copy recursively '%1' -> '%2'.").arg(source, destination));
    const QFileInfo from(source);
    if (!from.isDir())
    {
        Write(Log::Warning, QStringLiteral("Source folder not exist: [{0}]"), source.toStdString());
        return false;
    }
    const QString canonicalSource = from.canonicalFilePath();
    // Canonical paths expose links that lead upwards: with /a/b/up linking to /a, the list holds
    // /a and /a/b when up resolves to /a, and the copy stops instead of descending forever.
    if (active.contains(canonicalSource))
    {
        Write(Log::Warning,
            QStringLiteral("Fail to copy folder [{0}]: it leads back into a folder being copied"),
            source.toStdString());
        return false;
    }
    const QFileInfo to(destination);
    // Tested at each level, since a link in the tree can lead to a folder that holds the
    // destination. It must come before mkdir, or the refused copy would already have made a folder
    // inside its own source.
    if (IsInside(CanonicalTarget(to), canonicalSource))
    {
        Write(Log::Warning, QStringLiteral("Fail to copy folder [{0}] into itself: [{1}]"),
            source.toStdString(), destination.toStdString());
        return false;
    }
    if (!to.isDir() && !QDir().mkdir(destination))
    {
        Write(Log::Warning, QStringLiteral("Fail to create folder: [{0}]"),
            destination.toStdString());
        return false;
    }
    // The list holds just the chain down to this folder. Taking the entry off again lets two
    // sibling links to one folder both be copied.
    active.append(canonicalSource);
    const bool copied = CopyTreeLevel(source, destination, active);
    active.removeLast();
    if (copied)
        Write(Log::Info, QStringLiteral("Directory is copied."));
    return copied;
}

} // namespace

bool MoveFileEntry(const QString& source, const QString& destination)
{
    const QFileInfo from(source);
    // exists() follows links, so a link whose target is gone would look missing; links therefore
    // skip both tests and are moved as they are.
    if (!from.isSymLink())
    {
        if (!from.exists())
        {
            Write(Log::Warning, QStringLiteral("Path to move from doesn't exist: {}, skip it."),
                source.toStdString());
            return false;
        }
        if (!from.isFile())
        {
            Write(Log::Warning, QStringLiteral("Path to move from is directory: {}, skip it."),
                source.toStdString());
            return false;
        }
    }
    if (!AcceptMoveDestination(source, destination))
        return false;
    // The result of mkpath is not looked at: without the folder the rename fails and the move ends
    // in the warning below.
    const QString folder = QFileInfo(destination).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);

    // SameInode does not follow links, so a link and its target count as different here. In the
    // other branch EXDEV is the one rename error that leads to a copy, and errno is read before
    // another call can change it.
    if (Detail::SameInode(source, destination))
    {
        // The same entry needs nothing; for two hard links of one file rename() would do
        // nothing, so the source link goes and the destination keeps the file.
        if (Detail::SameEntry(source, destination)
            || ::unlink(QFile::encodeName(source).constData()) == 0)
            return true;
    }
    else if (std::rename(QFile::encodeName(source).constData(),
                 QFile::encodeName(destination).constData())
            == 0
        || (errno == EXDEV && MoveAcrossVolumes(source, destination, from.isSymLink())))
    {
        return true;
    }
    Write(Log::Warning, QStringLiteral("Failed to move file from {} to {}"), source.toStdString(),
        destination.toStdString());
    return false;
}

void CopyFileQ(const QString& source, const QString& destination, bool overwrite)
{
    Write(Log::Info,
        QStringLiteral("<CopyFileQ>: start copying '%1' -> '%2', overwrite flag: %3")
            .arg(source, destination, overwrite ? QStringLiteral("yes") : QStringLiteral("no")));
    // exists() follows links: a link without a target counts as absent here, and the later rename
    // replaces the link itself.
    if (!overwrite && QFileInfo::exists(destination))
    {
        Write(Log::Info,
            QStringLiteral("<CopyFileQ>: destination file exists. No need to overwrite."));
        return;
    }
    if (!QFileInfo::exists(source))
    {
        throw FileNotFoundException(
            QStringLiteral("<CopyFileQ>: source file to copy '%1' is not found.").arg(source),
            source);
    }
    // Follows links, unlike the test in MoveFileEntry. Without it, a destination that links to the
    // source would be turned from a link into a separate file.
    if (Detail::SameFile(source, destination))
    {
        Write(Log::Info,
            QStringLiteral("<CopyFileQ>: '%1' and '%2' are the same file. Nothing to copy.")
                .arg(source, destination));
        return;
    }
    const QFileInfo from(source);
    const QFileInfo to(destination);
    if (!QDir().mkpath(to.absolutePath()))
    {
        throw IOException(QStringLiteral("<CopyFileQ>: cannot create destination dir '%1'.")
                              .arg(to.absolutePath()));
    }
    QString error;
    if (!Detail::ReplaceWithCopy(from.absoluteFilePath(), to.absoluteFilePath(), error))
    {
        throw IOException(QStringLiteral("<CopyFileQ>: copying of '%1' to '%2' failed.")
                              .arg(from.absoluteFilePath(), to.absoluteFilePath()));
    }
    Write(Log::Info,
        QStringLiteral("<CopyFileQ>: copying '%1' -> '%2' - done.").arg(source, destination));
}

bool CopyDirectoryRecursively(QString source, QString destination)
{
    QStringList active;
    return CopyTree(source, destination, active);
}

void CopyFiles(const QList<FileCopyData>& files, bool skipMissing, bool transaction)
{
    Write(Log::Info,
        QStringLiteral("Start copying set of files. Transaction: %1.").arg(transaction ? 1 : 0));
    // Runs parallel to files: entry i is true when item i made a destination that was not there
    // before.
    QList<bool> created;
    int failed = -1;
    for (int i = 0; i < files.size() && failed < 0; ++i)
    {
        const FileCopyData& item = files.at(i);
        // Starts as true so that a missing source passed over with skipMissing is not recorded as
        // created, and a rollback leaves its destination alone.
        bool existed = true;
        try
        {
            if (QFile::exists(item.source))
            {
                // Must be asked before the copy, after which the destination exists either way. If
                // two items share a destination, only the first is recorded as its creator.
                existed = QFileInfo::exists(item.destination);
                CopyFileQ(item.source, item.destination, false);
            }
            else if (!skipMissing)
            {
                throw FileNotFoundException(
                    QStringLiteral("Source file is missing '%1'.").arg(item.source), item.source);
            }
        }
        catch (const CoreException&)
        {
            Log::LogError(QStringLiteral("Files copying failed."));
            if (!transaction)
                throw;
            failed = i;
            break;
        }
        created.append(!existed);
    }
    if (failed < 0)
    {
        Write(Log::Info, QStringLiteral("All files are copied."));
        return;
    }
    if (failed > 0)
    {
        Write(Log::Info, QStringLiteral("Files copy failed. Rolling back."));
        // The failed item needs no undoing, as CopyFileQ leaves its destination as it was. If item
        // 0 was new, item 1 existed and item 2 fails, created is true, false: item 1 stays and
        // item 0 is removed. Folders made on the way stay.
        for (int i = failed - 1; i >= 0; --i)
        {
            if (created.at(i))
                QFile::remove(files.at(i).destination);
        }
    }
    throw CoreException(QStringLiteral("Files copying failed"));
}

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

#pragma once

// File operations of Core::IO: removing files and empty folders, moving and copying
// files and folder trees, copying a set of files as one unit, creating folders and test
// files. They keep no state; their lines go to the calling thread's logger, else the
// main log, never to the user log.
//
// A file that replaces another is written completely under a temporary name in the
// destination's folder first and then renamed over it, so a failure never leaves the
// destination half written or removed.

#include <QFile>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace IO {

// One item of CopyFiles.
struct FileCopyData
{
    QString source;
    QString destination;
};

// Removes the file or symbolic link (never its target) at path; when the first attempt
// fails, retries once with the owner's write right added (not through a link) and puts
// the rights back if that fails too. Nothing at path is only logged. Throws
// Core::IO::IOException when something stays, a folder included.
void RemoveFile(const QString& path);

// Removes the listed files and links, then the listed folders that are empty by then,
// deepest first. Failures are logged; nothing is thrown for them.
void RemoveFSEntries(const QStringList& entries);

// Removes every empty folder of the tree at path, depth first, path itself last.
// Symbolic links are not entered.
void RemoveEmptyDirectoriesDown(const QString& path);

// Removes path when it is an empty folder, then its parents while they are empty.
void RemoveEmptyDirectoriesUp(const QString& path);

// Moves the file or symbolic link source to destination, replacing a file or link there
// in one rename (across volumes: a complete copy renamed into place, then the source is
// removed). Refuses a missing or folder source and a folder destination. Creates the
// destination's folder. True when the file was moved.
bool MoveFileEntry(const QString& source, const QString& destination);

// Copies the file source to destination. Without overwrite an existing destination stays
// and the source is not looked at; copying a file onto itself changes nothing. Throws
// Core::IO::FileNotFoundException for a missing source, Core::IO::IOException when the
// folder cannot be created or the copy fails (the destination is then as it was).
void CopyFileQ(const QString& source, const QString& destination, bool overwrite);

// Copies the tree at source into destination (one new level at most); hidden entries are
// left out, links are followed, existing files are never replaced. A tree cannot be
// copied into itself. What was copied before a failure stays. True when all was copied.
bool CopyDirectoryRecursively(QString source, QString destination);

// Copies every item with CopyFileQ, keeping existing destinations. A missing source is
// passed over with skipMissing, else a failure. With transaction a failure removes what
// this call copied and throws Core::CoreException "Files copying failed"; without it the
// item's exception is passed on.
void CopyFiles(const QList<FileCopyData>& files, bool skipMissing, bool transaction);

// Creates the folder with its parents; true also when it exists. Linux rights are the
// process defaults.
bool CreateProtectedDirectory(const QString& path);

// True when the folder exists; changes nothing on Linux.
bool ProtectExistingDirectory(const QString& path);

// Creates the folder of path, then opens file (owned by the caller) at path in mode.
// True when the file is open.
bool CreatePathAndOpenFile(QFile* file, const QString& path, QIODevice::OpenMode mode);

// Writes size zero bytes to path with dd (argument list, no shell) to prove the space can
// be used. True when dd ended normally with exit code 0 and the file has the size asked
// for; size 0 or an empty path writes nothing and is true. The file stays; the caller
// removes it.
bool CreateTestFile(const QString& path, quint64 size);

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

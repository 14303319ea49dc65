#pragma once

// The file list of one installed component: the files placed in its installation folder,
// each as "[InstallDir]/relative/name" with the SHA-256 of a regular file, and the folder
// mapping that gives the folder itself. It is what a removal deletes, so it is kept beside
// the cache database, named by the product's and the component's object ids.

#include <QMap>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace PackageManager {

struct FileList
{
    QString installDir;
    // Names relative to installDir, in placement order, each once.
    QStringList files;
    // relative name -> sha256 (lower-case hex) for regular files.
    QMap<QString, QString> checksums;
};

// <folder>/<product object id>/<component object id>.json
QString FileListPath(QString const& folder, QString const& productObjectId,
    QString const& componentObjectId);

// Writes the list as a file-list manifest of the component (temporary file renamed over
// the old one). durable: on disk before the call returns (rows are written after it);
// otherwise only safe from a killed process. Throws Core::IO::IOException when it cannot be
// written.
void WriteFileList(QString const& path, QString const& componentId, QString const& componentVersion,
    FileList const& list, bool durable);

// Reads a list written by WriteFileList. Throws Core::CoreException when it cannot be read,
// names no installation folder, or names a file that is not inside that folder (then the
// text says which and nothing should be deleted).
FileList ReadFileList(QString const& path);

} // namespace PackageManager
} // namespace TarvoInstaller

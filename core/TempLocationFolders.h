#pragma once

// The shared temporary folder is open to every user: files the installer keeps there
// (logs, session manifests) live in folders that belong to the user. These functions
// name the folders of such a path that lie below the temporary folder.

#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace IO {

// The temporary folder as named and, when different, as resolved (it may be reached
// through a symbolic link); both cleaned and absolute.
QStringList TempLocationRoots();

// The folders of path below the temporary folder (as named or as resolved), outermost
// first, each as a full path; empty when path does not lie below it.
QStringList FoldersBelowTempLocation(const QString& path);

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

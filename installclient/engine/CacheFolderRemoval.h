#pragma once

// Deletes a package folder of the installer cache, and nothing else: the folder must be a
// real folder (not a symbolic link) whose canonical path lies inside the cache root and that
// holds the package manifest. A refusal is logged as a warning.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

// True when the folder was deleted; a folder that does not exist is not deleted either.
bool RemoveCacheFolder(const QString& folder, const QString& cacheRoot,
    const QString& manifestName);

// As RemoveCacheFolder, but the folder is renamed to destination (on the same file system)
// instead of deleted; true when it was. A folder that cannot be renamed is deleted.
bool MoveCacheFolderAside(const QString& folder, const QString& cacheRoot,
    const QString& manifestName, const QString& destination);

// The QTemporaryDir template of the folder beside the cache root that holds a product's
// cache folder set aside during an upgrade until the run ends. It names this process, so a
// later run can tell one left behind by a run that died.
QString SetAsideFolderTemplate(const QString& cacheRoot);

// Deletes the set-aside folders beside the cache root whose process is gone. A product's
// cache folder is set aside only once all its components are removed, so what such a folder
// holds belongs to no installed product. Links and other users' folders are left alone.
void RemoveAbandonedSetAsideFolders(const QString& cacheRoot);

// Whether an object id may become a folder name: no "/" and no "..".
bool IsSafeFolderName(const QString& objectId);

} // namespace InstallClient
} // namespace TarvoInstaller

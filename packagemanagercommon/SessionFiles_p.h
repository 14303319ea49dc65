#pragma once

// The private-folder policy of session files in the shared temporary folder: the file
// lives in a folder of the user closed to others (0700), a folder or file there that is a
// symbolic link or belongs to another user is refused, and the file is created
// exclusively with mode 0600. Elsewhere a folder is used as the caller gives it.

#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace SessionFiles {

// The folder that holds the session file: folder (absolute), or QDir::tempPath() when
// folder is empty; a folder that is the temporary folder itself is replaced by the
// user's own folder inside it, so no session file sits in the shared folder directly.
QString ResolveFolder(QString const& folder);

// Checks the folders (outermost first) and the file; create makes the missing folders
// 0700 and the missing file 0600 (created is set when the file was made here). The
// outermost folder is closed to others. Returns the reason of a refusal or failure, empty
// when all is well; a missing folder or file without create is no refusal.
QString CheckPrivate(QStringList const& folders, QString const& filePath, bool create,
    bool& created);

} // namespace SessionFiles
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

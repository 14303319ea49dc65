#pragma once

// Path checks for names and folders that come from downloaded manifests.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace UpdatePaths {

// True for a name that can stand as one path component: not empty, no "/" or NUL, not "."
// and holding no "..".
bool IsSinglePathComponent(const QString& name);

// True when the cleaned absolute path lies strictly below the cleaned absolute base.
bool IsUnder(const QString& path, const QString& base);

// Creates folder (its parent must exist) with mode 0700 and checks that it is a real
// folder of the effective user, not a link; false when it exists already or the check fails.
bool CreatePrivateFolder(const QString& folder);

// True when path is a regular file (not a link) whose folder is folder itself.
bool IsRegularFileIn(const QString& path, const QString& folder);

} // namespace UpdatePaths
} // namespace InstallClient
} // namespace TarvoInstaller

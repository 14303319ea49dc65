#pragma once

// Deletes the files of a file list from its installation folder. Links are deleted as
// links and never followed; an entry that now lies behind a link leading out of the folder
// is left alone; a file already gone is no error. Folders that become empty are removed,
// up to the installation folder itself.

#include "packagemanager/FileList.h"

namespace TarvoInstaller {
namespace PackageManager {

// Throws Core::CoreException naming the files that exist but could not be deleted.
void RemoveListedFiles(FileList const& list);

} // namespace PackageManager
} // namespace TarvoInstaller

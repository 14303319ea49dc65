#pragma once

// The end of a package-manager session: the deferred custom actions of its session
// manifest run (each program with its argument list, no shell), IDE actions whose IDE is
// not on the machine are logged as skipped, and the session file is deleted.

#include "packagemanager/Options.h"

namespace TarvoInstaller {
namespace PackageManager {

// The session file lies in the log folder (the temporary folder without one). Every action
// runs even after one failed; throws Core::CoreException naming the failures that were
// not to be ignored, after the file has been deleted.
void CompleteSession(Options const& options);

} // namespace PackageManager
} // namespace TarvoInstaller

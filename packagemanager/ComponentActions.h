#pragma once

// The actions on one component: install, remove, repair and unregister. Files come first,
// rows last: the file list is written before any payload is placed and the rows only once
// every file is in place, so a run that is killed leaves no rows for files that are not
// there, and a later removal finds every file that may have been placed.

#include "packagemanager/Options.h"
#include "packagemanager/ProgramSettings.h"

namespace TarvoInstaller {
namespace PackageManager {

// Each throws Core::CoreException (or a subclass) with the text to show on failure.
void Install(Options const& options, ProgramSettings const& settings);
void Remove(Options const& options, ProgramSettings const& settings);
void Repair(Options const& options, ProgramSettings const& settings);
void Unregister(Options const& options, ProgramSettings const& settings);

} // namespace PackageManager
} // namespace TarvoInstaller

#pragma once

// The choice of run mode from a parsed command line, and the display probe that decides
// between the graphical and the text interface.

#include "app/InstallExecutor.h"

#include <functional>

namespace TarvoInstaller {
namespace InstallClient {

enum class RunMode
{
    NoInstaller,
    Listing,
    Silent,
    Graphical,
    Text
};

// The first matching rule wins: "self-remove", "help" or "detect-display"; "list-components"
// or "list-products"; "silent"; no "cli" and a display (displayAvailable is asked only here);
// otherwise the text interface.
RunMode ChooseRunMode(const InstallExecutor::Parser& parser,
    const std::function<bool()>& displayAvailable);

// Starts this program (/proc/self/exe) with "--detect-display --log-dir <default log folder>";
// true only when the child started within 5 s, then ended within 5 s, normally, with code 0.
// A child still running then is killed. argv is not used to find the program.
bool GuiModeIsAvailable(int& argc, char** argv);

// The same probe on any program, for tests: program, its arguments and the two time limits.
bool ProbeDisplayWith(const QString& program, const QStringList& arguments, int startMs,
    int finishMs);

} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

#include "core/utils/IShellUtils.h"

#include <string>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The project's one shell-quoting function. Returns value as one shell word that the
// shell reads back unchanged: wrapped in single quotes, each single quote written as '\''.
// Every value from a manifest, a path or the environment that goes into a shell command
// must pass through it.
std::string ShellQuote(const std::string& value);

class ShellUtils : public IShellUtils
{
public:
    // Results that no exit status can take: the command could not be run (the pipe did
    // not open, or the command holds a NUL byte the shell would cut it at) and the output
    // lacked a well-formed status tag (for example the command ended the shell itself).
    static constexpr int CommandNotRun = -1;
    static constexpr int StatusTagInvalid = -2;

    ~ShellUtils() override = default;

    // The raw result of system(): the shell's wait status (exit code in the high byte),
    // or -1 when no shell could be started or the command holds a NUL byte.
    int ShellCommand(const std::string& command) override;

    // Runs the command with " 2>&1;echo [[$?]]" appended, appends what it printed (less
    // one final line feed) to output and returns its exit status (0 to 255), or
    // CommandNotRun / StatusTagInvalid with an error line; output is then left as it was.
    int ShellCommandStatusOutput(const std::string& command, std::string& output) override;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

#pragma once

#include <string>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Runs command lines through the system shell. Values from manifests, paths or the
// environment go into a command only through ShellQuote (core/utils/ShellUtils.h).
class IShellUtils
{
public:
    virtual int ShellCommand(const std::string& command) = 0;
    virtual int ShellCommandStatusOutput(const std::string& command, std::string& output) = 0;
    virtual ~IShellUtils() = default;
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

#include "core/utils/ShellUtils.h"

#include "core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

const char statusSuffix[] = " 2>&1;echo [[$?]]";

struct PipeCloser
{
    void operator()(FILE* pipe) const { pclose(pipe); }
};

// The shell ends with the status echo, so it exits 0; anything else means the command
// ended the shell itself and the bracket text at the end was not our tag.
bool ShellEndedWithTag(int closeStatus)
{
    return closeStatus != -1 && WIFEXITED(closeStatus) && WEXITSTATUS(closeStatus) == 0;
}

// Splits "<printed>[[<status>]]" into the printed text and the status. The tag must end
// the text and hold one to three decimal digits of a value up to 255.
bool ParseStatusTag(std::string text, std::string& printed, int& status)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (text.size() < 5 || text.compare(text.size() - 2, 2, "]]") != 0)
        return false;
    const std::size_t open = text.rfind("[[");
    if (open == std::string::npos)
        return false;
    const std::string digits = text.substr(open + 2, text.size() - 2 - (open + 2));
    if (digits.empty() || digits.size() > 3
        || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    status = std::stoi(digits);
    if (status > 255)
        return false;
    printed = text.substr(0, open);
    // The echo of the tag starts on its own line after output that ended with a line feed.
    if (!printed.empty() && printed.back() == '\n')
        printed.pop_back();
    return true;
}

} // namespace

std::string ShellQuote(const std::string& value)
{
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '\'';
    for (const char c : value)
    {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

int ShellUtils::ShellCommand(const std::string& command)
{
    Log::Instance().Message(Log::Debug, false, QStringLiteral("ShellCommand: started for [{}]"),
        command);
    if (command.find('\0') != std::string::npos)
    {
        Log::LogError(QStringLiteral("ShellCommand: command contains a NUL byte, not run"));
        return -1;
    }
    const int result = std::system(command.c_str());
    Log::Instance().Message(Log::Debug, false, QStringLiteral("ShellCommand: result [{}]"), result);
    return result;
}

int ShellUtils::ShellCommandStatusOutput(const std::string& command, std::string& output)
{
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("ShellCommandStatusOutput: started for [{}]"), command);
    if (command.find('\0') != std::string::npos)
    {
        Log::LogError(
            QStringLiteral("ShellCommandStatusOutput: command contains a NUL byte, not run"));
        return CommandNotRun;
    }

    const std::string line = command + statusSuffix;
    std::unique_ptr<FILE, PipeCloser> pipe(popen(line.c_str(), "r"));
    if (!pipe)
    {
        Log::LogError(QStringLiteral("ShellCommandStatusOutput: fail open pipe"));
        return CommandNotRun;
    }

    std::string raw;
    char buffer[1024];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe.get())) > 0)
        raw.append(buffer, count);
    const int closeStatus = pclose(pipe.release());

    std::string printed;
    int status = 0;
    if (!ShellEndedWithTag(closeStatus) || !ParseStatusTag(raw, printed, status))
    {
        Log::Instance().Message(Log::Error, false,
            QStringLiteral("ShellCommandStatusOutput: no valid status tag in the output of [{}]"),
            command);
        return StatusTagInvalid;
    }
    output += printed;
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("ShellCommandStatusOutput: result [{}] code [{}]"), printed, status);
    return status;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

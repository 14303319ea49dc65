#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Result of the console-sharing LaunchProcess forms when the program could not be started
// or did not end normally (crash, killed by a signal). A real exit code is never negative.
constexpr int LaunchProcessFailed = -1;

// A process object for the program, unstarted, with standard error merged into standard
// output and, when workingFolder is not empty, that working folder. Null (with an error
// line) when the program file does not exist or is not executable.
std::unique_ptr<QProcess> CreateQProcess(const QString& program, const QStringList& arguments,
    const QString& workingFolder);

// Runs the program on the installer's console (channels and input forwarded). With wait
// set, waits without limit and returns the exit code; with wait unset the program is
// started detached and 0 is returned once it started. LaunchProcessFailed (with an error
// line) when it cannot start or does not end normally. output is not written and
// secondFlag has no effect on this platform.
int LaunchProcess(const QString& program, const QStringList& arguments, QString& output, bool wait,
    bool secondFlag);
int LaunchProcess(const QString& program, const QStringList& arguments, bool wait, bool secondFlag);

// Runs the program to its end and collects what it writes (standard error merged).
// Returns 0 when it ended normally (its exit code, whatever it is, in exitCode) and 1
// otherwise: not startable, not ended within timeout (ms; -1 waits without limit, for the
// start and again for the end) or crashed; exitCode then stays 0 and output ends with the
// process error text.
int LaunchProcess(const QString& program, const QStringList& arguments,
    const QString& workingFolder, QString& output, int& exitCode, int timeout = -1);

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

/*
 * Carries one action from the command line to an exit code. The parsed options decide the log file
 * and the action, and the action's function does the work. Failures travel as exceptions up to the
 * entry function, which turns them into one line of text for the log and the caller.
 */
#include "packagemanager/Program.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/SingleInstance.h"
#include "packagemanager/ComponentActions.h"
#include "packagemanager/Options.h"
#include "packagemanager/PackageManagerTexts.h"
#include "packagemanager/ProgramSettings.h"
#include "packagemanager/SessionCompletion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <exception>

namespace TarvoInstaller {
namespace PackageManager {

namespace {

void OpenLog(Options const& options)
{
    if (options.logDir.isEmpty())
        return;
    QDir().mkpath(options.logDir);
    // The time stamp has seventeen digits, from year down to milliseconds, so the logs of one
    // action sort by name in order of time; UTC avoids the repeated hour when clocks change.
    QString const name = Texts::logFileName().arg(options.action,
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
    Core::Log::OpenLogFile(Core::IO::JoinPath(options.logDir, name));
}

void RunAction(Options const& options, QString const& programFolder)
{
    // Returns before the settings are loaded, so completing a session does not depend on the
    // program's own manifest.
    if (options.action == Texts::actionCompleteSession())
    {
        CompleteSession(options);
        return;
    }
    ProgramSettings const settings = LoadProgramSettings(programFolder);
    // Any name not matched here ends in Unregister, so a new action needs a branch of its own
    // before the last else.
    if (options.action == Texts::actionInstall())
        Install(options, settings);
    else if (options.action == Texts::actionRemove())
        Remove(options, settings);
    else if (options.action == Texts::actionRepair())
        Repair(options, settings);
    else
        Unregister(options, settings);
}

} // namespace

int RunProgram(QStringList const& arguments, QString const& programFolder, QString& error)
{
    try
    {
        // Parsing comes first because the log's folder and name come from the options; a parse
        // error is thus raised before this run opens its log.
        Options const options = ParseOptions(arguments);
        OpenLog(options);
        // The lock object is local to the try block and so exists until the action has ended. It
        // is taken after the log is opened, which lets a refusal be logged too.
        Core::Utils::SingleInstance lock(Core::packageManagerLockFileName());
        if (!lock.EnsureSingle())
            throw Core::CoreException(Texts::alreadyRunning());
        Core::Log::LogMessage(Texts::actionStarted().arg(options.action));
        RunAction(options, programFolder);
        Core::Log::LogMessage(Texts::actionFinished().arg(options.action));
        return 0;
    }
    catch (Core::CoreException const& failure)
    {
        error = Texts::errorLine().arg(failure.GetReason());
    }
    catch (std::exception const& failure)
    {
        error = Texts::errorLine().arg(QString::fromLocal8Bit(failure.what()));
    }
    // Line breaks inside a reason would split the one error line.
    error.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Logged after the line breaks are replaced, so the log and the caller get the same text.
    Core::Log::LogError(error);
    return 1;
}

} // namespace PackageManager
} // namespace TarvoInstaller

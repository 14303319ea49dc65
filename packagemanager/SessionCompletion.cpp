/*
 * Finishes a session by running its deferred actions one after another, each waited for before the
 * next starts. An action's outcome is a text, empty for success, which is logged or collected as a
 * failure. Collected failures are thrown as one exception at the very end, so they stop neither
 * the later actions nor the clean-up.
 */
#include "packagemanager/SessionCompletion.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "packagemanager/PackageManagerTexts.h"
#include "packagemanagercommon/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace TarvoInstaller {
namespace PackageManager {

namespace {

// Empty when the action succeeded, else why not.
QString RunAction(DataModel::DeferredCustomAction const& action)
{
    QString const program = action.GetFileName();
    // A bare name would be looked up through the search path, so which program runs would depend
    // on the environment.
    if (!QDir::isAbsolutePath(program))
        return Texts::customActionNotAbsolute().arg(program);
    QVector<QString> const parameters = action.GetParameters();
    QProcess process;
    // The action's output goes to the log, not to this program's error line.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProgram(program);
    // The parameters stay a list, so one containing spaces reaches the program as a single
    // argument.
    process.setArguments(QStringList(parameters.begin(), parameters.end()));
    process.start();
    if (!process.waitForStarted(-1))
        return Texts::customActionNotStarted().arg(program);
    // No time limit: an action that does not end holds up the whole session. QProcess buffers the
    // output while waiting, so it can be read in one go afterwards.
    process.waitForFinished(-1);
    QString const output = QString::fromUtf8(process.readAll()).trimmed();
    if (!output.isEmpty())
        Core::Log::LogMessage(Texts::customActionOutput().arg(action.GetId(), output));
    // Tested before the exit code, which is meaningful only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit)
        return Texts::customActionCrashed().arg(program);
    if (process.exitCode() != 0)
        return Texts::customActionExitCode().arg(program).arg(process.exitCode());
    return QString();
}

// Only writes warnings; no IDE action is run and nothing is added to the failures.
void LogSkippedIdeActions(PackageManagerCommon::Session const& session)
{
    QString const eclipse = QStringLiteral("Eclipse");
    QString const eclipsePath = session.GetEclipsePath();
    // Three cases give the logged reason: no path gives "Eclipse", a path that is not a directory
    // gives that path, and an existing directory gives "Eclipse integration".
    bool const eclipsePresent = !eclipsePath.isEmpty() && QFileInfo(eclipsePath).isDir();
    QString const eclipseName = eclipsePath.isEmpty() ? eclipse : eclipsePath;
    // Plug-in installation into a present Eclipse is not done by this program: those
    // actions are logged as skipped too, naming the folder.
    QString const eclipseReason =
        eclipsePresent ? QStringLiteral("Eclipse integration") : eclipseName;
    for (auto const& action : session.GetEclipseInstallActions())
        Core::Log::LogWarning(
            Texts::ideActionSkipped().arg(eclipse, action.GetId(), eclipseReason));
    for (auto const& action : session.GetEclipseRemoveActions())
        Core::Log::LogWarning(
            Texts::ideActionSkipped().arg(eclipse, action.GetId(), eclipseReason));
    QString const vs = QStringLiteral("Visual Studio");
    for (auto const& action : session.GetVSInstallActions())
        Core::Log::LogWarning(Texts::ideActionSkipped().arg(vs, action.GetId(), vs));
    for (auto const& action : session.GetVSRemoveActions())
        Core::Log::LogWarning(Texts::ideActionSkipped().arg(vs, action.GetId(), vs));
}

} // namespace

void CompleteSession(Options const& options)
{
    PackageManagerCommon::Session session(options.session, options.logDir);
    // The session reports a loading problem through its error text, so this test must come before
    // its content is used. A refused session runs no action, and its file is not deleted here.
    if (!session.GetError().isEmpty())
        throw Core::CoreException(Texts::sessionRefused().arg(session.GetError()));

    QStringList failures;
    for (DataModel::DeferredCustomAction const& action : session.GetDeferredCustomActions())
    {
        QString const failure = RunAction(action);
        if (failure.isEmpty())
            Core::Log::LogMessage(Texts::customActionDone().arg(action.GetId()));
        else if (action.GetIgnoreFailure())
            Core::Log::LogWarning(Texts::customActionIgnored().arg(action.GetId(), failure));
        else
            failures.append(Texts::customActionFailed().arg(action.GetId(), failure));
    }
    LogSkippedIdeActions(session);

    QString const path = session.GetFilePath();
    // A file that is already gone counts as deleted; one that cannot be removed joins the
    // failures, even when all actions succeeded.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        failures.append(Texts::sessionFileNotDeleted().arg(path));
    // Thrown last, after the deletion. Ignored failures were only logged and do not appear here.
    if (!failures.isEmpty())
        throw Core::CoreException(failures.join(QLatin1Char(' ')));
}

} // namespace PackageManager
} // namespace TarvoInstaller

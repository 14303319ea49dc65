/*
 * Runs a test that the manifest supplies and turns the ids it answers with into failures. Execute
 * resolves the templates, RunTest chooses between expression, library function and program, and
 * the chosen call returns a code and fills the output. A code of zero lets Execute compare the
 * output with the declared ids; LaunchProcessFailed makes every pending id a warning; other codes
 * give no results. InsertFailure builds each entry, so the returned map holds failed ids only.
 */
#include "prerequisites/PreRequisiteCustom.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/utils/AdminRights.h"
#include "core/utils/DynamicLibrary.h"
#include "core/utils/ProcessLauncher.h"
#include "expression/Expression.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <sys/stat.h>

namespace TarvoInstaller {
namespace PreRequisiteManager {

namespace {

// The largest buffer a library function may ask for.
constexpr int maximalBufferSize = 1024 * 1024;

using LibraryFunction = int(char*, int&, const char*);

// A file named by a manifest runs only from an absolute path, and, for root, only when
// no one but its owner can change it.
bool MayRun(const QString& fileName)
{
    // What a relative name means would depend on the working directory or a search path, so it is
    // refused for every user, not just root.
    if (!QFileInfo(fileName).isAbsolute())
    {
        Core::Log::LogError(QString::fromLatin1(Texts::customNotAbsolute).arg(fileName));
        return false;
    }
    // For root the write bits of group and others decide: mode 0775 is refused because the group
    // bit is set, 0755 passes. For other users the mode is not looked at.
    struct stat status = {};
    if (Core::Utils::HasAdminRights()
        && ::stat(QFile::encodeName(fileName).constData(), &status) == 0
        && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::customWritableByOthers).arg(fileName));
        return false;
    }
    return true;
}

int CallOnce(const QString& fileName, const QString& function, QByteArray& buffer, int& size,
    const QByteArray& parameters)
{
    // The size goes in as the capacity of the buffer and comes back as the size the function
    // wants, so it must be set anew before each call.
    size = buffer.size();
    return Core::Utils::CallDynamicLibraryFunction<LibraryFunction>(fileName, function,
        buffer.data(), size, parameters.constData());
}

} // namespace

PreRequisiteCustom::PreRequisiteCustom(const QMap<QString, DataModel::PreRequisiteMessage>&
                                           messages,
    const DataModel::CustomPreRequisite& customPreRequisite)
    : IPreRequisite(messages)
    , customPreRequisite(customPreRequisite)
{
    // The base type is left alone, because severities come from the declared ids or, for a test
    // that did not run, from Execute.
    installModes = customPreRequisite.GetExecuteAtModes();
    sequences = customPreRequisite.GetExecuteAtSequences();
}

bool PreRequisiteCustom::NeedToExecute(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    // The base method is not virtual, so this one hides it: calls within this class use the
    // stricter rule, while a call through an IPreRequisite reference uses the base rule.
    return IPreRequisite::NeedToExecute(mode, sequence)
        && !customPreRequisite.GetPreRequisiteIds().isEmpty();
}

QSet<QString> PreRequisiteCustom::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    QSet<QString> ids;
    if (!NeedToExecute(mode, sequence))
        return ids;
    // A set keeps an id that is declared twice only once.
    for (const DataModel::PreRequisiteId& id : customPreRequisite.GetPreRequisiteIds())
        ids.insert(id.GetId());
    return ids;
}

int PreRequisiteCustom::ExecutableCall(const QString& fileName, const QStringList& parameters,
    QString& output) const
{
    // The parameters are joined for the log line only. The launch gets the list, so a parameter
    // with spaces stays one argument.
    Frame::LogMain(
        QString::fromLatin1(Texts::customCall).arg(fileName, parameters.join(QLatin1Char(' '))));
    int exitCode = 0;
    const int ended = Core::Utils::LaunchProcess(fileName, parameters, QString(), output, exitCode);
    const QString line =
        QString::fromLatin1(Texts::customProcessExited).arg(QString::number(exitCode), output);
    if (ended != 0 || exitCode != 0)
        Core::Log::LogError(line);
    else
        Frame::LogMain(line);
    // The exit code of the program counts only when it ended normally. Otherwise the special value
    // tells Execute that there is no verdict.
    return ended != 0 ? Core::Utils::LaunchProcessFailed : exitCode;
}

int PreRequisiteCustom::DynamicLibraryCall(const QString& fileName, const QString& function,
    const QStringList& parameters, QString& output) const
{
    output.clear();
    QByteArray buffer(Core::bufferSize, '\0');
    // Unlike a program, the function gets its parameters as one text, so it cannot tell a space
    // inside a parameter from one between two.
    const QByteArray text = parameters.join(QLatin1Char(' ')).toUtf8();
    try
    {
        int size = 0;
        int result = CallOnce(fileName, function, buffer, size, text);
        // The limit is tested before any larger buffer is allocated. A function asking for 2097152
        // bytes is turned down, one asking for exactly 1048576 is served.
        if (size > maximalBufferSize)
        {
            Core::Log::LogError(
                QString::fromLatin1(Texts::customBufferTooLarge)
                    .arg(function, QString::number(size), QString::number(maximalBufferSize)));
            return 1;
        }
        // The first answer did not fit, so its result is replaced by that of a second call with
        // the same parameters. A size asked for in that call is not looked at, which keeps it to
        // two calls.
        if (size > buffer.size())
        {
            buffer = QByteArray(size, '\0');
            result = CallOnce(fileName, function, buffer, size, text);
        }
        // The answer ends at the first zero byte. Without one the function has filled the whole
        // buffer, and all of it is taken.
        const int end = buffer.indexOf('\0');
        output = QString::fromUtf8(end < 0 ? buffer : buffer.left(end));
        return result;
    }
    catch (const Core::CoreException& exception)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::customLibraryFailed)
                                .replace(QLatin1String("{}"), exception.GetReason()));
        output.clear();
        return 1;
    }
}

QString PreRequisiteCustom::GetDescription(const DataModel::PreRequisiteMessage& message,
    Core::InstallMode mode)
{
    const DataModel::LocalizedResource resource = message.GetCurrentLocalizedResource();
    // A mode outside these four gets the general description. For the four, the text is returned
    // just as the resource gives it.
    switch (mode)
    {
    case Core::InstallMode::Install:
        return resource.GetInstallDescription();
    case Core::InstallMode::Modify:
        return resource.GetModifyDescription();
    case Core::InstallMode::Repair:
        return resource.GetRepairDescription();
    case Core::InstallMode::Remove:
        return resource.GetRemoveDescription();
    default:
        return resource.GetDescription();
    }
}

int PreRequisiteCustom::RunTest(MetaVariables::MetaVariablesManager& manager,
    const QString& fileName, const QString& function, const QStringList& parameters,
    QString& output) const
{
    const QVector<DataModel::PreRequisiteId> ids = customPreRequisite.GetPreRequisiteIds();
    // An expression takes precedence: when there is one, the file name and the function are not
    // used.
    if (!customPreRequisite.GetExpression().isEmpty() && !ids.isEmpty())
    {
        Expression::Expression condition(manager);
        // An expression that cannot be calculated gives a nonzero code, so Execute reads no answer
        // from it.
        if (!condition.Calculate(customPreRequisite.GetExpression()))
            return 1;
        // A true result means that the check failed. It can name only the first declared id, so
        // any others are skipped later.
        if (condition.Result())
            output = ids.first().GetId();
        return 0;
    }
    if (fileName.isEmpty())
        return 0;
    if (!function.isEmpty())
    {
        // QLibrary judges by the suffix of the name and does not open the file.
        if (!QLibrary::isLibrary(fileName))
            return 0;
        // A refused file gives the same code as a failed launch, so Execute warns about every
        // pending id.
        return MayRun(fileName) ? DynamicLibraryCall(fileName, function, parameters, output)
                                : Core::Utils::LaunchProcessFailed;
    }
    // A named program that is missing or cannot be started is a test that did not run.
    return MayRun(fileName) ? ExecutableCall(fileName, parameters, output)
                            : Core::Utils::LaunchProcessFailed;
}

void PreRequisiteCustom::InsertFailure(ExecutedPrerequisites& results,
    const DataModel::PreRequisiteId& id, DataModel::PreRequisiteType severity,
    MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
    const QString& description) const
{
    const QString text = id.GetId();
    const auto message = messages.constFind(text);
    const bool known = message != messages.constEnd();
    const QString title = known
        ? manager.ResolveAllNames(message->GetCurrentLocalizedResource().GetTitle())
        : QString::fromLatin1(Texts::customTitle).arg(text);
    QString shown = description;
    // Null, not empty, asks for the description of the message. Execute passes a null string for
    // an id the test named, and its own text when there was no verdict.
    if (shown.isNull())
        shown = known ? manager.ResolveAllNames(GetDescription(*message, mode))
                      : QString::fromLatin1(Texts::customDescription).arg(text);
    Frame::LogBoth(QString::fromLatin1(Texts::customFailed).arg(text));
    Frame::LogErrorAndDescription(title, shown);
    // The id is built anew, because the severity passed in may differ from the declared one.
    results.insert(text, Frame::Failure(DataModel::PreRequisiteId(text, severity), title, shown));
}

ExecutedPrerequisites PreRequisiteCustom::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    // One test answers for all ids, so it runs while any is pending: with ids a and b and a
    // already executed it runs, with both executed it does not.
    if (!NeedToExecute(mode, sequence)
        || (GetPreRequisiteIds(mode, sequence) - executedIds).isEmpty())
        return {};
    ExecutedPrerequisites results;
    Frame::LogMain(QString::fromLatin1(Texts::customBegin));
    const QString fileName = manager.ResolveAllNames(customPreRequisite.GetFileName());
    const QString function = manager.ResolveAllNames(customPreRequisite.GetFunction());
    QStringList parameters;
    // Each parameter is resolved by itself, so a value with spaces does not split into several.
    for (const QString& parameter : customPreRequisite.GetParameters())
        parameters.append(manager.ResolveAllNames(parameter));
    QString output;
    const int exitCode = RunTest(manager, fileName, function, parameters, output);
    const QVector<DataModel::PreRequisiteId> ids = customPreRequisite.GetPreRequisiteIds();
    // This case is taken before the other nonzero codes because it reports ids, while they report
    // none.
    if (exitCode == Core::Utils::LaunchProcessFailed)
    {
        // A test that could not run is no pass: every pending id is told as a warning.
        const QString description = QString::fromLatin1(Texts::customNoVerdict).arg(fileName);
        for (const DataModel::PreRequisiteId& id : ids)
            if (!executedIds.contains(id.GetId()))
                InsertFailure(results, id, DataModel::PreRequisiteType::Warning, manager, mode,
                    description);
        Frame::LogMain(QString::fromLatin1(Texts::customEnd));
        return results;
    }
    if (exitCode != 0)
    {
        Frame::LogBothWarning(QString::fromLatin1(Texts::customExitCode).arg(exitCode));
        Frame::LogMain(QString::fromLatin1(Texts::customEnd));
        return results;
    }
    // Simplifying turns line feeds and runs of blanks into single spaces and trims the ends, so a
    // line feed after the last id does not spoil its comparison.
    const QStringList answer =
        output.simplified().split(QString::fromLatin1(Texts::customSeparator), Qt::KeepEmptyParts);
    Frame::LogMain(QString::fromLatin1(Texts::customOutputBegin));
    for (const QString& element : answer)
        Frame::LogMain(element);
    Frame::LogMain(QString::fromLatin1(Texts::customOutputEnd));
    // The loop goes over the declared ids, so an undeclared name in the answer is logged but
    // cannot create a result. Case is ignored: an answer of DISK fails the declared id disk.
    for (const DataModel::PreRequisiteId& id : ids)
    {
        if (executedIds.contains(id.GetId()) || !answer.contains(id.GetId(), Qt::CaseInsensitive))
            Frame::LogMain(QString::fromLatin1(Texts::customSkipped).arg(id.GetId()));
        else
            InsertFailure(results, id, id.GetType(), manager, mode, QString());
    }
    Frame::LogMain(QString::fromLatin1(Texts::customEnd));
    return results;
}

QString PreRequisiteCustom::GetName() const
{
    return QString::fromLatin1(Texts::customName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

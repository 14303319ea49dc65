/*
 * Looks for running programs that match a file name and path from the manifest and turns the
 * matches into one failed result. Execute resolves both templates, hands them to DetectProcess
 * and, when something is running, has GetDescription build the text for the user. The id is
 * composed from the unresolved templates, so GetPreRequisiteIds can give it without a variables
 * manager and it equals the key that Execute inserts.
 */
#include "prerequisites/PreRequisiteBlockingProcess.h"

#include "core/GlobalVariables.h"
#include "core/PathFunctions.h"
#include "core/UserVisibleStrings.h"
#include "core/utils/HelperFunctions.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;

PreRequisiteBlockingProcess::PreRequisiteBlockingProcess(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages,
    const DataModel::BlockingProcess& blockingProcess)
    : IPreRequisite(messages)
    , blockingProcess(blockingProcess)
{
    installModes = blockingProcess.GetExecuteAtModes();
    sequences = { DataModel::PreRequisiteSequence::BeforeInstall };
    // Execute copies this type into the id of a failure, so it sets the severity that the caller
    // sees.
    type = DataModel::PreRequisiteType::CriticalRetry;
}

QString PreRequisiteBlockingProcess::ComposePreRequisiteId() const
{
    return QStringList{ QString::fromLatin1(Texts::blockingProcessId), blockingProcess.GetPath(),
        blockingProcess.GetName() }
        .join(QLatin1Char('-'));
}

QSet<QString> PreRequisiteBlockingProcess::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    if (!NeedToExecute(mode, sequence))
        return {};
    return { ComposePreRequisiteId() };
}

QStringList PreRequisiteBlockingProcess::DetectProcess(const QString& fileName, const QString& path)
{
    // The path may already name the program: an existing file /opt/app/run with the file name run
    // is taken as it is, while a directory /opt/app is joined with run.
    const QFileInfo pathInfo(path);
    const bool pathIsProgram = !path.isEmpty() && pathInfo.exists() && pathInfo.isFile()
        && pathInfo.fileName() == fileName;
    const QString target =
        QDir::toNativeSeparators(pathIsProgram ? path : Core::IO::JoinPath(path, fileName));
    // An empty target names no program, so the process list is not even asked for.
    if (target.isEmpty())
        return {};
    QStringList collected;
    for (const QString& candidate : Core::Utils::GetProcessList(target))
    {
        const QString native = QDir::toNativeSeparators(candidate);
        const QFileInfo info(candidate);
        // An exact match ends the search and drops whatever directory matches were collected
        // before it.
        if (!fileName.isEmpty() && !path.isEmpty() && native == target)
            return { native };
        // A file name has no directory part, so this can match only when the target has none
        // either, as with a file name given without a path.
        if (!fileName.isEmpty() && info.fileName() == target)
            return { native };
        // Here the target is sought inside the directory of the candidate. With the path /opt/app
        // and no file name, /opt/app/bin/run is collected because its directory /opt/app/bin
        // contains /opt/app.
        if (!path.isEmpty() && QDir::toNativeSeparators(info.absolutePath()).contains(target))
            collected.append(native);
    }
    // Two instances of one program give the same path, which is listed once.
    collected.removeDuplicates();
    return collected;
}

QString PreRequisiteBlockingProcess::GetDescription(const QStringList& processes,
    MetaVariables::MetaVariablesManager& manager, bool console) const
{
    QString list;
    for (const QString& process : processes)
    {
        const QString shown = QDir::toNativeSeparators(QDir::cleanPath(process));
        Frame::LogMainWarning(QString::fromLatin1(Texts::blockingDetected).arg(shown));
        // The break goes before each path, so the list begins on a new line after the text it is
        // put into.
        list += QString::fromLatin1(Texts::lineBreak) + shown;
    }
    const char* key = console ? Strings::PreRequisiteBlockingProcessDescriptionSilent
                              : Strings::PreRequisiteBlockingProcessDescription;
    // The name templates are resolved before the paths go in, so a path with square brackets is
    // not read as a template.
    return manager.ResolveAllNames(Strings::Translate(key)).arg(list);
}

ExecutedPrerequisites
PreRequisiteBlockingProcess::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    const QString id = ComposePreRequisiteId();
    if (!NeedToExecute(mode, sequence) || executedIds.contains(id))
        return {};
    ExecutedPrerequisites results;
    Frame::LogMain(QString::fromLatin1(Texts::blockingProcessBegin));
    const DataModel::PreRequisiteId preRequisiteId(id, type);
    Frame::LogMain(QString::fromLatin1(Texts::blockingIdLine).arg(id));
    bool nameResolved = false;
    bool pathResolved = false;
    const QString fileName = manager.ResolveAllNames(blockingProcess.GetName(), nameResolved);
    Frame::LogMain(QString::fromLatin1(Texts::blockingFileName).arg(fileName));
    const QString path = manager.ResolveAllNames(blockingProcess.GetPath(), pathResolved);
    Frame::LogMain(QString::fromLatin1(Texts::blockingPath).arg(path));
    if (!nameResolved || !pathResolved)
    {
        Frame::LogMain(QString::fromLatin1(Texts::blockingUnresolved));
        // With an unresolved template there is no program to look for. The empty result still
        // records the id as evaluated and passed.
        results.insert(id, PreRequisiteResult());
    }
    else
    {
        Frame::LogMain(QString::fromLatin1(Texts::blockingDetecting).arg(path, fileName));
        const QStringList processes = DetectProcess(fileName, path);
        if (processes.isEmpty())
        {
            Frame::LogBoth(QString::fromLatin1(Texts::blockingPassed));
            results.insert(id, PreRequisiteResult());
        }
        else
        {
            // A null value counts as not being in console mode, which selects the ordinary
            // description.
            const QVariant console = manager.GetValue(Core::consoleModeVariableName(), false);
            const QString title = manager.ResolveAllNames(
                Strings::Translate(Strings::PreRequisiteBlockingProcessTitle));
            const QString description =
                GetDescription(processes, manager, !console.isNull() && console.toBool());
            Frame::LogBoth(QString::fromLatin1(Texts::blockingFailed));
            Frame::LogErrorAndDescription(title, description);
            results.insert(id, Frame::Failure(preRequisiteId, title, description));
        }
    }
    Frame::LogMain(QString::fromLatin1(Texts::blockingProcessEnd));
    return results;
}

QString PreRequisiteBlockingProcess::GetName() const
{
    return QString::fromLatin1(Texts::blockingProcessName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

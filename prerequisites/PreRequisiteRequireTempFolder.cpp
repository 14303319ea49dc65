/*
 * Checks that the temporary folder named by a meta-variable can be used, or that it could be
 * created below a writable directory. The check applies only if the folder was declared as
 * required; otherwise no id is announced and Execute returns an empty hash. The folder is read
 * from the manager when the predicate runs, not when the check is constructed.
 */
#include "prerequisites/PreRequisiteRequireTempFolder.h"

#include "core/GlobalVariables.h"
#include "core/PathFunctions.h"
#include "core/UserVisibleStrings.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/CheckFrame.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Strings = Core::UserVisibleStringsBase;

PreRequisiteRequireTempFolder::PreRequisiteRequireTempFolder(
    const QMap<QString, DataModel::PreRequisiteMessage>& messages, const bool& requireTempFolder)
    : IPreRequisite(messages)
    , requireTempFolder(requireTempFolder)
{
    sequences = { DataModel::PreRequisiteSequence::AfterLoading };
    type = DataModel::PreRequisiteType::Critical;
}

bool PreRequisiteRequireTempFolder::NeedToExecute(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    // Used by both GetPreRequisiteIds and Execute, so a folder that is not required yields neither
    // an id nor a result.
    return IPreRequisite::NeedToExecute(mode, sequence) && requireTempFolder;
}

QSet<QString> PreRequisiteRequireTempFolder::GetPreRequisiteIds(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    if (!NeedToExecute(mode, sequence))
        return {};
    return { QString::fromLatin1(Texts::tempFolderId) };
}

ExecutedPrerequisites
PreRequisiteRequireTempFolder::Execute(MetaVariables::MetaVariablesManager& manager,
    const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
    const QSet<QString>& executedIds)
{
    if (!NeedToExecute(mode, sequence))
        return {};
    static const Frame::SimpleCheckTexts texts{ Texts::tempFolderId, Texts::tempFolderBegin,
        Texts::tempFolderSuccess, Texts::tempFolderFailure, Texts::tempFolderEnd,
        Strings::FixedPrereqErrorBriefTempFolder, Strings::FixedPrereqErrorDescrTempFolder };
    return Frame::RunSimpleCheck(texts, type, manager, executedIds, [&manager] {
        const QString folder = manager.GetValue(Core::tempFolderVariableName(), false).toString();
        // A folder that does not exist yet is judged by its ancestor: for /tmp/a/b with only /tmp
        // present, /tmp is examined.
        const QFileInfo examined(Core::IO::GetExistingDir(folder));
        // Logs the configured value, which can differ from the directory examined.
        Frame::LogMain(QString::fromLatin1(Texts::tempFolderValue).arg(folder));
        // An empty path means no existing directory was found, and that fails the check. A plain
        // file fails on isDir even if it is writable.
        return !examined.filePath().isEmpty() && examined.exists() && examined.isDir()
            && examined.isWritable();
    });
}

QString PreRequisiteRequireTempFolder::GetName() const
{
    return QString::fromLatin1(Texts::tempFolderName);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

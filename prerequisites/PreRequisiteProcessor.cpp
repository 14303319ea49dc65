#include "prerequisites/PreRequisiteProcessor.h"

#include "core/GlobalVariables.h"
#include "expression/Expression.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteBlockingProcess.h"
#include "prerequisites/PreRequisiteCustom.h"
#include "prerequisites/PreRequisiteRequireAdminRights.h"
#include "prerequisites/PreRequisiteRequireNoOtherInstall.h"
#include "prerequisites/PreRequisiteRequireTempFolder.h"
#include "prerequisites/PreRequisiteSupportedHostArchitecture.h"
#include "prerequisites/PreRequisiteSupportedOS.h"
#include "prerequisites/PreRequisiteUnsupportedFileSystems.h"

#include <QUuid>

namespace TarvoInstaller {
namespace PreRequisiteManager {

using Sequence = DataModel::PreRequisiteSequence;

namespace {

bool DeclaresOperatingSystems(const DataModel::SupportedOperatingSystem& systems)
{
    return !systems.GetSupportedOperatingSystems().isEmpty()
        || !systems.GetUnSupportedOperatingSystems().isEmpty();
}

} // namespace

ExecutedPrerequisites ProcessPreRequisite(IPreRequisite& check,
    MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence, const ExecutedPrerequisites& collected)
{
    ExecutedPrerequisites output;
    const QSet<QString> ids = check.GetPreRequisiteIds(mode, sequence);
    for (const QString& id : ids)
    {
        const QString resolved = manager.ResolveAllNames(id);
        if (collected.contains(resolved))
            output.insert(resolved, collected.value(resolved));
    }
    const QList<QString> knownKeys = UniqueIds(collected);
    const QSet<QString> known(knownKeys.begin(), knownKeys.end());
    if (!(ids - known).isEmpty())
        Unite(output, check.Execute(manager, mode, sequence, known));
    return output;
}

ExecutedPrerequisites
PreRequisiteProcessor::ExecutePreRequisites(const DataModel::PreRequisites& record,
    MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence, const ExecutedPrerequisites& collected)
{
    ExecutedPrerequisites results;
    if (sequence == Sequence::InstallationCondition)
        return results;
    const auto run = [&](auto check) {
        Unite(results, ProcessPreRequisite(std::move(check), manager, mode, sequence, collected));
    };
    if (record.GetRequireAdminRights())
        run(PreRequisiteRequireAdminRights(record.GetMessagesMap(), true));
    if (record.GetRequireTempFolder())
        run(PreRequisiteRequireTempFolder(record.GetMessagesMap(), true));
    if (DeclaresOperatingSystems(record.GetSupportedOperatingSystem()))
        run(PreRequisiteSupportedOS(record.GetMessagesMap(), record.GetSupportedOperatingSystem()));
    if (!record.GetSupportedHostArchitectures().isEmpty())
        run(PreRequisiteSupportedHostArchitecture(record.GetMessagesMap(),
            record.GetSupportedHostArchitectures()));
    for (const DataModel::BlockingProcess& process : record.GetBlockingProcesses())
        run(PreRequisiteBlockingProcess(record.GetMessagesMap(), process));
    for (const DataModel::CustomPreRequisite& custom : record.GetCustomPreRequisites())
        run(PreRequisiteCustom(record.GetMessagesMap(), custom));
    if (!record.GetUnsupportedFileSystems().isEmpty())
    {
        const QString directory = manager.ResolveAllNames(
            manager.GetValue(Core::installDirVariableName(), false).toString());
        run(PreRequisiteUnsupportedFileSystems(record.GetMessagesMap(), directory,
            record.GetUnsupportedFileSystems()));
    }
    run(PreRequisiteRequireNoOtherInstall(record.GetMessagesMap()));
    run(PreRequisiteRequireNoOtherTarvoInstall(record.GetMessagesMap()));
    return results;
}

ExecutedPrerequisites
PreRequisiteProcessor::ExecutePreRequisites(const DataModel::InstallationCondition& record,
    MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
    const ExecutedPrerequisites& collected)
{
    ExecutedPrerequisites results;
    if (mode == Core::InstallMode::Remove || mode == Core::InstallMode::Download)
        return results;
    const QMap<QString, DataModel::PreRequisiteMessage> noMessages;
    const auto run = [&](auto check) {
        Unite(results,
            ProcessPreRequisite(std::move(check), manager, mode, Sequence::InstallationCondition,
                collected));
    };
    if (record.GetRequireAdminRights())
        run(PreRequisiteRequireAdminRights(noMessages, true));
    if (DeclaresOperatingSystems(record.GetSupportedOperatingSystem()))
        run(PreRequisiteSupportedOS(noMessages, record.GetSupportedOperatingSystem()));
    if (!record.GetSupportedHostArchitectures().isEmpty())
        run(PreRequisiteSupportedHostArchitecture(noMessages,
            record.GetSupportedHostArchitectures()));
    if (!record.GetExpression().isEmpty())
    {
        const QString key = QUuid::createUuid().toString();
        Expression::Expression condition(manager);
        condition.Calculate(record.GetExpression());
        if (condition.Result())
            results.insert(key, PreRequisiteResult());
        else
            results.insert(key,
                PreRequisiteResult{
                    DataModel::PreRequisiteId(key, DataModel::PreRequisiteType::Critical),
                    QString(), QString(), {} });
    }
    return results;
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

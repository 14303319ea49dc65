/*
 * Reuses results that earlier checks have collected and runs a check only if at least one of its
 * ids is still without one. Reused entries and fresh ones come back together in a new hash,
 * leaving the collected one untouched.
 */
#include "prerequisites/PreRequisiteProcessor.h"

#include "metavariables/MetaVariablesManager.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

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
    // The known ids are passed along so that a check can skip those it has already answered.
    if (!(ids - known).isEmpty())
        Unite(output, check.Execute(manager, mode, sequence, known));
    return output;
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

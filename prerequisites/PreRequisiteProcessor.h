#pragma once

// Turns a manifest's prerequisite record or installation condition into results: builds the
// checks that the record declares, in a fixed order, runs each against the results already
// collected in the run, and unites what they report.

#include "datamodel/InstallationCondition.h"
#include "prerequisites/IPreRequisite.h"

#include <type_traits>

namespace TarvoInstaller {
namespace PreRequisiteManager {

// Runs one check against the results already collected in a run: ids that already have a
// result are handed on unchanged, and the check evaluates only the others.
ExecutedPrerequisites ProcessPreRequisite(IPreRequisite& check,
    MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence, const ExecutedPrerequisites& collected);

class PreRequisiteProcessor
{
public:
    // Nothing for the installation-condition sequence.
    static ExecutedPrerequisites ExecutePreRequisites(const DataModel::PreRequisites& record,
        MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence, const ExecutedPrerequisites& collected);
    // Nothing in Remove and Download. A false expression is a critical failure under a fresh
    // braced UUID, without texts.
    static ExecutedPrerequisites
    ExecutePreRequisites(const DataModel::InstallationCondition& record,
        MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
        const ExecutedPrerequisites& collected);

    template <class Check>
    static ExecutedPrerequisites ProcessPreRequisite(Check check,
        MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence, const ExecutedPrerequisites& collected)
    {
        static_assert(std::is_base_of<IPreRequisite, Check>::value,
            "only prerequisite checks can be processed");
        return PreRequisiteManager::ProcessPreRequisite(static_cast<IPreRequisite&>(check), manager,
            mode, sequence, collected);
    }
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

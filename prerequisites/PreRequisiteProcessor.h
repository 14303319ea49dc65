#pragma once

// Runs one check against the results already collected in a run: ids that already have a
// result are handed on unchanged, and the check evaluates only the others.

#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

ExecutedPrerequisites ProcessPreRequisite(IPreRequisite& check,
    MetaVariables::MetaVariablesManager& manager, const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence, const ExecutedPrerequisites& collected);

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

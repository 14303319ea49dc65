/*
 * Holds the defaults that a derived check starts from and may replace in its own constructor, and
 * the mode-and-sequence test by which it decides whether to run.
 */
#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

IPreRequisite::IPreRequisite(const QMap<QString, DataModel::PreRequisiteMessage>& messages)
    : messages(messages)
    , installModes{ Core::InstallMode::Install, Core::InstallMode::Modify,
        Core::InstallMode::Repair, Core::InstallMode::Remove }
    , sequences{ DataModel::PreRequisiteSequence::AfterComponentSelection }
    , type(DataModel::PreRequisiteType::Warning)
{
}

IPreRequisite::~IPreRequisite() = default;

bool IPreRequisite::NeedToExecute(const Core::InstallMode& mode,
    const DataModel::PreRequisiteSequence& sequence) const
{
    // Both lists must match, so a check whose list is empty never runs.
    return installModes.contains(mode) && sequences.contains(sequence);
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

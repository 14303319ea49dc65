#pragma once

// Fails when the folder of the meta-variable "TempFolder" (or its nearest existing
// ancestor) is no directory the user may write to.

#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteRequireTempFolder : public IPreRequisite
{
public:
    PreRequisiteRequireTempFolder(const QMap<QString, DataModel::PreRequisiteMessage>& messages,
        const bool& requireTempFolder);

    // The base rule, and the folder is required.
    bool NeedToExecute(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

private:
    bool requireTempFolder;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

#pragma once

// Fails when administrator rights are required and the installer does not run as root.

#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteRequireAdminRights : public IPreRequisite
{
public:
    PreRequisiteRequireAdminRights(const QMap<QString, DataModel::PreRequisiteMessage>& messages,
        const bool& required);

    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

private:
    bool required;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

#pragma once

// Before installation: the user must be able to read, write and enter every directory the
// operation writes to, or, for one that does not exist yet, its nearest existing ancestor.

#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisitePermission : public IPreRequisite
{
public:
    PreRequisitePermission(const QMap<QString, DataModel::PreRequisiteMessage>& messages,
        const QVector<QString>& directories);

    // The base rule, and at least one directory.
    bool NeedToExecute(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

private:
    QVector<QString> directories;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

#pragma once

// Keep the installer from working while another installation runs: the system's own
// installation engine (never busy on this platform), and a second installer process, kept
// out by the process-wide single-instance lock that a passing run takes and keeps.

#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteRequireNoOtherInstall : public IPreRequisite
{
public:
    explicit PreRequisiteRequireNoOtherInstall(
        const QMap<QString, DataModel::PreRequisiteMessage>& messages);

    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;
};

class PreRequisiteRequireNoOtherTarvoInstall : public IPreRequisite
{
public:
    explicit PreRequisiteRequireNoOtherTarvoInstall(
        const QMap<QString, DataModel::PreRequisiteMessage>& messages);

    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

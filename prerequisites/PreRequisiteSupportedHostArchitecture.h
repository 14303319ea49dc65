#pragma once

// Fails when the machine's architecture (meta-variable "HostArchitecture") is not one of
// the supported ones.

#include "prerequisites/IPreRequisite.h"

#include <set>

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteSupportedHostArchitecture : public IPreRequisite
{
public:
    PreRequisiteSupportedHostArchitecture(const QMap<QString, DataModel::PreRequisiteMessage>&
                                              messages,
        const QVector<DataModel::HostArchitecture>& architectures);

    // The base rule, and at least one architecture.
    bool NeedToExecute(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const;
    // "supportedHostArchitecture" and the architectures, x86 before x64, joined by ".";
    // null without architectures.
    QString ComposePreRequisiteId() const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

private:
    bool Supports(const QString& architecture) const;

    std::set<DataModel::HostArchitecture> architectures;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

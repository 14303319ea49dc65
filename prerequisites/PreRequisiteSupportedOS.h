#pragma once

// Compares the running operating system (type, family, version from the meta-variables)
// with the manifest's un-supported and supported lists: un-supported always fails as
// critical, supported passes, neither fails with the record's severity.

#include "core/Version.h"
#include "prerequisites/IPreRequisite.h"

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteSupportedOS : public IPreRequisite
{
public:
    PreRequisiteSupportedOS(const QMap<QString, DataModel::PreRequisiteMessage>& messages,
        const DataModel::SupportedOperatingSystem& supportedOperatingSystem);

    // The base rule, and at least one list not empty.
    bool NeedToExecute(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const;
    // Severity word (with a supported list), then the sorted "Supported." and "UnSupported."
    // entries, joined by "."; null with two empty lists.
    QString ComposePreRequisiteId(DataModel::PreRequisiteSequence sequence) const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    QString GetDescription(const DataModel::PreRequisiteType& severity,
        MetaVariables::MetaVariablesManager& manager, bool silent) const;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

    // The version text as a version; leading zeros of its parts cleared when it does not
    // parse as it is ("18.04" is 18.4), version 0 when it does not parse either way.
    static Core::Version ReadVersion(const QString& text);

private:
    struct Detected
    {
        QString type;
        QString family;
        Core::Version version;
    };
    static bool Matches(const Detected& detected,
        const DataModel::OperatingSystemDefinition& definition);
    // The first matching definition of the list, logging each one examined.
    static bool MatchList(const Detected& detected,
        const QVector<DataModel::OperatingSystemDefinition>& list, bool supported);
    void InsertFailure(ExecutedPrerequisites& results, const QString& id,
        DataModel::PreRequisiteType severity, MetaVariables::MetaVariablesManager& manager,
        bool silent) const;

    DataModel::SupportedOperatingSystem supportedOperatingSystem;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

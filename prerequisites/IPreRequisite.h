#pragma once

// The interface of every prerequisite check: the manifest's messages, the modes and
// sequences in which it runs, the severity of its failures, and its results by id.

#include "core/GlobalVariables.h"
#include "datamodel/Enumerations.h"
#include "datamodel/PreRequisite.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace MetaVariables {
class MetaVariablesManager;
}
namespace PreRequisiteManager {

class IPreRequisite
{
public:
    // Runs in Install, Modify, Repair and Remove, after component selection, as a warning.
    explicit IPreRequisite(const QMap<QString, DataModel::PreRequisiteMessage>& messages);
    IPreRequisite(const IPreRequisite&) = default;
    IPreRequisite& operator=(const IPreRequisite&) = default;
    virtual ~IPreRequisite();

    // The ids Execute would answer for; empty when the check does not run.
    virtual QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const = 0;
    // One entry per evaluated id not in executedIds: empty when passed, filled when failed.
    virtual ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) = 0;
    virtual QString GetName() const = 0;

    bool NeedToExecute(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const;

protected:
    QMap<QString, DataModel::PreRequisiteMessage> messages;
    QVector<Core::InstallMode> installModes;
    QVector<DataModel::PreRequisiteSequence> sequences;
    DataModel::PreRequisiteType type;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

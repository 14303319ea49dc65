#pragma once

// Before installation: every volume that receives files must have room for everything the
// operation puts there (directories on one mount summed), and that room must really be
// writable, which a test write of the full size proves once per volume.

#include "prerequisites/IPreRequisite.h"
#include "prerequisites/StorageAccess.h"

#include <QHash>

#include <cstdint>
#include <memory>

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteFreeDiskSpace : public IPreRequisite
{
public:
    // directorySizes: bytes needed under each directory, negative where space is freed.
    PreRequisiteFreeDiskSpace(const QMap<QString, DataModel::PreRequisiteMessage>& messages,
        const QHash<QString, int64_t>& directorySizes,
        std::shared_ptr<const StorageAccess> storage = StorageAccess::System());

    // The base rule, and at least one directory.
    bool NeedToExecute(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const;
    QString ComposePreRequisiteId() const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

private:
    struct Volumes;
    Volumes GroupByVolume() const;
    // Appends a description line for each problem of the volume.
    void CheckVolume(const QString& key, int64_t required, const QStringList& directories,
        MetaVariables::MetaVariablesManager& manager, QStringList& lines) const;

    QHash<QString, int64_t> directorySizes;
    std::shared_ptr<const StorageAccess> storage;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

#pragma once

// After component selection: the installation directory must not lie on one of the file
// systems the manifest names.

#include "prerequisites/IPreRequisite.h"
#include "prerequisites/StorageAccess.h"

#include <memory>

namespace TarvoInstaller {
namespace PreRequisiteManager {

class PreRequisiteUnsupportedFileSystems : public IPreRequisite
{
public:
    PreRequisiteUnsupportedFileSystems(const QMap<QString, DataModel::PreRequisiteMessage>&
                                           messages,
        const QString& installationDirectory,
        const QVector<DataModel::FileSystemType>& unsupportedFileSystems,
        std::shared_ptr<const StorageAccess> storage = StorageAccess::System());

    // "unsupported-file-systems", then " name" for each listed file system.
    QString ComposePreRequisiteId() const;
    QSet<QString> GetPreRequisiteIds(const Core::InstallMode& mode,
        const DataModel::PreRequisiteSequence& sequence) const override;
    ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager& manager,
        const Core::InstallMode& mode, const DataModel::PreRequisiteSequence& sequence,
        const QSet<QString>& executedIds) override;
    QString GetName() const override;

private:
    // Letters only, of the file system holding the nearest existing folder of the directory.
    QString FileSystemName() const;

    QString installationDirectory;
    QVector<DataModel::FileSystemType> unsupportedFileSystems;
    std::shared_ptr<const StorageAccess> storage;
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

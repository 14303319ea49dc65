#pragma once

#include "core/VersionRange.h"
#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

// Asks the rpm database whether a package is installed in an accepted version. If so
// the variable asked for is the package's file locations as rpm lists them; otherwise
// a null text (not found). Each question is one shell command with the package name as
// one literal word; a search blocks for as long as the commands run.
class RpmDatabaseSearcher : public ISearcher
{
public:
    RpmDatabaseSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& rpmName, const Core::VersionRange& rpmVersion);

    // An installed version text that is not a version counts as out of range.
    QHash<QString, QVariant> Execute(const QString& variable) override;

    bool IsRpmAvailable() const;
    bool IsRpmPackageInstalled(const QString& name) const;
    // Null when the query fails.
    QString GetRpmVersionByName(const QString& name) const;
    QString GetRpmInstallDirByName(const QString& name) const;

private:
    QString rpmName;
    Core::VersionRange rpmVersion;
};

} // namespace MetaVariables
} // namespace TarvoInstaller

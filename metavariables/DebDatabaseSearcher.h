#pragma once

#include "core/VersionRange.h"
#include "metavariables/ISearcher.h"

namespace TarvoInstaller {
namespace MetaVariables {

// Asks the dpkg database whether a package is installed in an accepted version. If so
// the variable asked for is the package's file locations as dpkg lists them; otherwise
// a null text (not found). Each question is one shell command with the package name as
// one literal word; a search blocks for as long as the commands run.
class DebDatabaseSearcher : public ISearcher
{
public:
    DebDatabaseSearcher(MetaVariablesManager* manager, const QVector<QString>& ids,
        const QString& debName, const Core::VersionRange& debVersion);

    // An installed version text that is not a version counts as out of range.
    QHash<QString, QVariant> Execute(const QString& variable) override;

    bool IsDebAvailable() const;
    bool IsDebPackageInstalled(const QString& name) const;
    // Null when the query fails.
    QString GetDebVersionByName(const QString& name) const;
    QString GetDebInstallDirByName(const QString& name) const;

private:
    QString debName;
    Core::VersionRange debVersion;
};

// Replaces the first "~" by "+", so that the rest of a Debian revision such as
// 2.1-3~ubuntu1 reads as version metadata.
QString fixDebVersion(QString version);

} // namespace MetaVariables
} // namespace TarvoInstaller

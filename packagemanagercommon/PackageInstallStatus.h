#pragma once

// Is a package installed on this machine? The cache database answers first (the rows the
// package manager recorded); the package's detection condition, when it evaluates,
// overrides that answer in both directions. Kinds msi and rpm always end as not installed.

#include "packagemanagercommon/CacheDatabaseRecords.h"

#include <QList>
#include <QString>

namespace TarvoInstaller {
namespace DataModel {
class UnifiedPackageManifest;
}
namespace MetaVariables {
class MetaVariablesManager;
}

namespace PackageManagerCommon {
namespace DB {
class CacheDatabase;
}

// Owned by the caller; a new status holds no rows and isInstalled false.
struct PackageStatus
{
    QList<DB::ComponentState> componentStates;
    bool isInstalled = false;
};

// Database, then UpdatePackageInstallStatus.
void GetPackageInstallStatus(DB::CacheDatabase& database,
    const DataModel::UnifiedPackageManifest& manifest,
    MetaVariables::MetaVariablesManager& variables, PackageStatus& status);

// The rows with exactly this id, version and language replace the status's rows;
// installed when there is at least one. Exceptions of the database pass through and
// leave the status as it was.
void GetPackageInstallStatusFromCacheDatabase(DB::CacheDatabase& database, const QString& id,
    const QString& version, const QString& language, PackageStatus& status);
// The keys are the manifest's id, version text and language.
void GetPackageInstallStatusFromCacheDatabase(DB::CacheDatabase& database,
    const DataModel::UnifiedPackageManifest& manifest, PackageStatus& status);

// Detection condition, then the rules of the manifest's kind.
void UpdatePackageInstallStatus(const DataModel::UnifiedPackageManifest& manifest,
    MetaVariables::MetaVariablesManager& variables, PackageStatus& status);

// A condition that evaluates sets isInstalled; an empty or failing one is logged and
// leaves the status alone. Never touches the rows.
void GetPackageInstallStatusFromDetectCondition(const DataModel::UnifiedPackageManifest& manifest,
    MetaVariables::MetaVariablesManager& variables, PackageStatus& status);

// No installer database of these kinds is queried: the package counts as not installed.
void GetPackageInstallStatusFromMsiDb(const DataModel::UnifiedPackageManifest& manifest,
    PackageStatus& status, MetaVariables::MetaVariablesManager& variables);
void GetPackageInstallStatusFromRpmDb(const DataModel::UnifiedPackageManifest& manifest,
    PackageStatus& status);

} // namespace PackageManagerCommon
} // namespace TarvoInstaller

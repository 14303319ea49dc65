/*
 * Settles whether a package counts as installed by passing one caller-owned status through
 * successive steps: cached rows, detection condition, then a rule for the manifest's kind. Each
 * step may overwrite the flag left by the one before, so the call order is the order of
 * precedence. Only the cache step writes the component rows; the later ones change nothing but the
 * flag.
 */
#include "packagemanagercommon/PackageInstallStatus.h"

#include "core/Log.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "packagemanagercommon/ConditionHandler.h"

namespace TarvoInstaller {
namespace PackageManagerCommon {

namespace {

// %1 the package id.
constexpr char noDetectCondition[] = "<GetPackageInstallStatusFromDetectCondition> There is no "
                                     "condition to evaluate for the package %1";
constexpr char detectConditionFailed[] = "<GetPackageInstallStatusFromDetectCondition> Evaluation "
                                         "of condition for the package %1 failed";

} // namespace

void GetPackageInstallStatus(DB::CacheDatabase& database,
    const DataModel::UnifiedPackageManifest& manifest,
    MetaVariables::MetaVariablesManager& variables, PackageStatus& status)
{
    GetPackageInstallStatusFromCacheDatabase(database, manifest, status);
    UpdatePackageInstallStatus(manifest, variables, status);
}

void GetPackageInstallStatusFromCacheDatabase(DB::CacheDatabase& database, const QString& id,
    const QString& version, const QString& language, PackageStatus& status)
{
    // Query first, so a failing query leaves the status untouched.
    QList<DB::ComponentState> rows = database.GetComponentStateByObjectId(id, version, language);
    // Must come before the move below, after which the contents of rows can no longer be relied
    // on.
    status.isInstalled = !rows.isEmpty();
    status.componentStates = std::move(rows);
}

void GetPackageInstallStatusFromCacheDatabase(DB::CacheDatabase& database,
    const DataModel::UnifiedPackageManifest& manifest, PackageStatus& status)
{
    GetPackageInstallStatusFromCacheDatabase(database, manifest.GetId(),
        manifest.GetVersion().ToString(), manifest.GetLanguage(), status);
}

void UpdatePackageInstallStatus(const DataModel::UnifiedPackageManifest& manifest,
    MetaVariables::MetaVariablesManager& variables, PackageStatus& status)
{
    GetPackageInstallStatusFromDetectCondition(manifest, variables, status);
    // Runs after the condition so that the kind has the last word. For an msi package with one
    // cached row and a true condition, the flag goes true, true, false.
    switch (manifest.GetType())
    {
    case DataModel::ManifestType::Msi:
        GetPackageInstallStatusFromMsiDb(manifest, status, variables);
        break;
    case DataModel::ManifestType::Rpm:
        GetPackageInstallStatusFromRpmDb(manifest, status);
        break;
    // Other kinds keep what the cache and the condition decided.
    default:
        break;
    }
}

void GetPackageInstallStatusFromDetectCondition(const DataModel::UnifiedPackageManifest& manifest,
    MetaVariables::MetaVariablesManager& variables, PackageStatus& status)
{
    DetectConditionHandler handler(manifest.GetDetectionCondition(), variables);
    switch (handler.Evaluate())
    {
    case ConditionTrue:
        status.isInstalled = true;
        break;
    case ConditionFalse:
        status.isInstalled = false;
        break;
    // The flag keeps its earlier value here and after a failed evaluation: a package with two
    // cached rows stays installed, one with none stays not installed.
    case NoCondition:
        Core::Log::LogMessage(QString::fromLatin1(noDetectCondition).arg(manifest.GetId()));
        break;
    case EvaluationFailed:
        Core::Log::LogError(QString::fromLatin1(detectConditionFailed).arg(manifest.GetId()));
        break;
    }
}

void GetPackageInstallStatusFromMsiDb(const DataModel::UnifiedPackageManifest&,
    PackageStatus& status, MetaVariables::MetaVariablesManager&)
{
    // Only the flag is reset; rows found in the cache stay in componentStates, so a non-empty list
    // does not prove that the package counts as installed.
    status.isInstalled = false;
}

void GetPackageInstallStatusFromRpmDb(const DataModel::UnifiedPackageManifest&,
    PackageStatus& status)
{
    status.isInstalled = false;
}

} // namespace PackageManagerCommon
} // namespace TarvoInstaller

#pragma once

// Readers of the location, start-up product and package-state records.

#include "core/JsonValue.h"
#include "datamodel/DownloadDirectory.h"
#include "datamodel/InstallationDirectory.h"
#include "datamodel/PackageState.h"
#include "datamodel/RoleDependentData.h"
#include "datamodel/StartupProduct.h"

#include <QString>

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "perMachine" and "perUser", texts taken unchanged; none required.
DataModel::RoleDependentData<QString> JsonObjectToRoleDependentString(
    Core::Json::JsonObject const& json);
// One reader per kind of location, each exactly JsonObjectToRoleDependentString.
DataModel::RoleDependentData<QString> JsonObjectToInstallationPath(
    Core::Json::JsonObject const& json);
DataModel::RoleDependentData<QString> JsonObjectToDownloadPath(Core::Json::JsonObject const& json);
DataModel::RoleDependentData<QString> JsonObjectToDatabaseLocation(
    Core::Json::JsonObject const& json);
DataModel::RoleDependentData<QString> JsonObjectToInstallerCacheLocation(
    Core::Json::JsonObject const& json);
DataModel::RoleDependentData<QString> JsonObjectToDownloadCacheLocation(
    Core::Json::JsonObject const& json);

// Keys "id" (checked), "linux", "windows", "mac" (role-dependent paths), "fixed"; none
// required.
DataModel::InstallationDirectory JsonObjectToInstallationDirectory(
    Core::Json::JsonObject const& json);
// Keys "linux", "windows", "mac"; none required.
DataModel::DownloadDirectory JsonObjectToDownloadDirectory(Core::Json::JsonObject const& json);
// Keys "id" (required, checked), "version" (required, a version), "language".
DataModel::StartupProduct JsonObjectToStartupProduct(Core::Json::JsonObject const& json);
// The header keys "id", "version", "type" (required; "type" matched exactly) and
// "language", then "installState" (required, lower-cased), "installDir", "installSize".
DataModel::PackageState JsonObjectToPackageState(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller

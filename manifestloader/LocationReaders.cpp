/*
 * Turns JSON objects for directories, the start-up product and package states into data model
 * values. Each reader fills a default-constructed local through SetValue and returns it by value,
 * so the readers share no state. Paths are read in two levels: a directory reader goes through the
 * platform keys, and each platform value is an object that JsonObjectToRoleDependentString splits
 * into a per-machine and a per-user text. Keys are read in the order written, which decides the
 * error reported when several are bad.
 */
#include "manifestloader/LocationReaders.h"

#include "datamodel/Enumerations.h"
#include "datamodel/ManifestType.h"
#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

namespace {

// Works for any class with SetLinuxPath, SetWindowsPath and SetMacPath. All three platforms are
// read whatever system is running, so a malformed "mac" entry also matters on Linux; choosing a
// platform is left to the users of the result.
template <typename Directory>
void ReadPlatformPaths(Directory* directory, JsonObject const& json,
    DataModel::RoleDependentData<QString> (*reader)(JsonObject const&))
{
    SetValue(QStringLiteral("linux"), directory, json, &Directory::SetLinuxPath, reader, {});
    SetValue(QStringLiteral("windows"), directory, json, &Directory::SetWindowsPath, reader, {});
    SetValue(QStringLiteral("mac"), directory, json, &Directory::SetMacPath, reader, {});
}

} // namespace

// Each side is optional by itself: {"perMachine": "/opt/x"} sets the per-machine text and leaves
// the per-user one as the default constructor made it.
DataModel::RoleDependentData<QString> JsonObjectToRoleDependentString(JsonObject const& json)
{
    using Pair = DataModel::RoleDependentData<QString>;
    Pair pair;
    SetValue(QStringLiteral("perMachine"), &pair, json, &Pair::SetPerMachine,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("perUser"), &pair, json, &Pair::SetPerUser, &JsonValueBase::GetString,
        {});
    return pair;
}

// This reader and the four after it only forward, so a change to JsonObjectToRoleDependentString
// reaches every kind of location, while a change here affects installation paths alone.
DataModel::RoleDependentData<QString> JsonObjectToInstallationPath(JsonObject const& json)
{
    return JsonObjectToRoleDependentString(json);
}

DataModel::RoleDependentData<QString> JsonObjectToDownloadPath(JsonObject const& json)
{
    return JsonObjectToRoleDependentString(json);
}

DataModel::RoleDependentData<QString> JsonObjectToDatabaseLocation(JsonObject const& json)
{
    return JsonObjectToRoleDependentString(json);
}

DataModel::RoleDependentData<QString> JsonObjectToInstallerCacheLocation(JsonObject const& json)
{
    return JsonObjectToRoleDependentString(json);
}

// ConvertToInstallerManifest passes JsonObjectToRoleDependentString for its
// "downloadCacheLocation", so a rule added only here would not reach installer manifests.
DataModel::RoleDependentData<QString> JsonObjectToDownloadCacheLocation(JsonObject const& json)
{
    return JsonObjectToRoleDependentString(json);
}

DataModel::InstallationDirectory JsonObjectToInstallationDirectory(JsonObject const& json)
{
    using DataModel::InstallationDirectory;
    InstallationDirectory directory;
    SetValue(QStringLiteral("id"), &directory, json, &InstallationDirectory::SetId,
        &JsonValueBase::GetString, {});
    // The platform keys sit beside "id" and "fixed" in the same object, which is why the whole
    // json is handed on and not a nested member.
    ReadPlatformPaths(&directory, json, &JsonObjectToInstallationPath);
    SetValue(QStringLiteral("fixed"), &directory, json, &InstallationDirectory::SetFixed,
        &JsonValueBase::GetBool, {});
    return directory;
}

DataModel::DownloadDirectory JsonObjectToDownloadDirectory(JsonObject const& json)
{
    DataModel::DownloadDirectory directory;
    ReadPlatformPaths(&directory, json, &JsonObjectToDownloadPath);
    return directory;
}

DataModel::StartupProduct JsonObjectToStartupProduct(JsonObject const& json)
{
    using DataModel::StartupProduct;
    StartupProduct product;
    // The empty list passed for "language" below is what makes that key optional.
    QStringList const required{ QStringLiteral("id"), QStringLiteral("version") };
    SetValue(QStringLiteral("id"), &product, json, &StartupProduct::SetId,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("version"), &product, json, &StartupProduct::SetVersion,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("language"), &product, json, &StartupProduct::SetLanguage,
        &JsonValueBase::GetString, {});
    return product;
}

// For {"id": "a", "version": "1.0"} the read stops at "type", the first required key missing, and
// "installState" is never looked at.
DataModel::PackageState JsonObjectToPackageState(JsonObject const& json)
{
    using DataModel::PackageState;
    PackageState state;
    QStringList const required{ QStringLiteral("id"), QStringLiteral("version"),
        QStringLiteral("type"), QStringLiteral("installState") };
    // The header setters belong to Manifest, so the schema texts name Manifest.
    SetValue(QStringLiteral("id"), &state, json, &PackageState::SetId, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("version"), &state, json, &PackageState::SetVersion,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("type"), &state, json, &PackageState::SetType,
        &DataModel::ManifestTypeMapper::FromString, required);
    SetValue(QStringLiteral("language"), &state, json, &PackageState::SetLanguage,
        &JsonValueBase::GetString, {});
    // Unlike "type", which goes through a mapper function, the state is looked up by name in the
    // table from InstallationStateMap, so a new state has to be added to that table to be
    // readable.
    SetEnumValue(QStringLiteral("installState"), &state, json, &PackageState::SetInstallationState,
        DataModel::InstallationStateMap(), required);
    SetValue(QStringLiteral("installDir"), &state, json, &PackageState::SetInstallationDirectory,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("installSize"), &state, json, &PackageState::SetInstallationSize,
        &JsonValueBase::GetInt64, {});
    return state;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

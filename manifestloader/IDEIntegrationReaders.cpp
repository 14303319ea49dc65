/*
 * Builds the IDE integration records from JSON, with each reader passed to the field templates as
 * the reader of a nested key. JsonObjectToIDEIntegration is the root: it descends into the
 * Eclipse, Visual Studio and Xcode objects, the first two descend into their packages, and those
 * into dependencies and conditions. The action readers stand beside this tree and share two
 * helpers for their common keys. Each record is a local returned by value, so an exception at any
 * depth passes through and leaves the caller no partial record.
 */
#include "manifestloader/IDEIntegrationReaders.h"

#include "manifestloader/ConditionReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/IDEIntegrationReaderTexts.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::IDEPlugin;

namespace {

// The keys that Eclipse and Visual Studio packages share after their own first ones.
void ReadPluginTail(IDEPlugin& plugin, JsonObject const& json)
{
    // Taking the IDEPlugin base lets one body serve both package types. The id, version and
    // fileName keys stay with the callers because their rules differ: an Eclipse package must have
    // a version, a VSIX package need not.
    SetValue(QStringLiteral("displayName"), &plugin, json, &IDEPlugin::SetDisplayName,
        &JsonValueBase::GetString, {});
    PushBackAllObj(QStringLiteral("dependencies"), json, &plugin, &IDEPlugin::PushBackDependency,
        &JsonObjectToPluginDependency, {});
    SetValue(QStringLiteral("installCondition"), &plugin, json,
        &IDEPlugin::SetInstallationCondition, &JsonObjectToCondition, {});
    SetValue(QStringLiteral("removeCondition"), &plugin, json, &IDEPlugin::SetRemoveCondition,
        &JsonObjectToCondition, {});
    // Uses the same entry reader as the dependencies, so a deprecated package must also have an id
    // and may leave out its version.
    PushBackAllObj(QStringLiteral("deprecatedPackages"), json, &plugin,
        &IDEPlugin::PushBackDeprecatedPackage, &JsonObjectToPluginDependency, {});
}

// The keys of both install actions before the Visual Studio versions.
void ReadActionInstall(DataModel::ActionInstall& action, JsonObject const& json,
    QStringList const& required)
{
    using DataModel::ActionInstall;
    // The caller's list decides whether id and fileName are required. The list may name further
    // keys, such as vsVersion, without effect here, since a list is consulted only for the key
    // being read.
    SetValue(QStringLiteral("id"), &action, json, &ActionInstall::SetId, &JsonValueBase::GetString,
        required);
    // Gets an empty list rather than the caller's, so the version stays optional for both install
    // actions.
    SetValue(QStringLiteral("version"), &action, json, &ActionInstall::SetVersion,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("fileName"), &action, json, &ActionInstall::SetFileName,
        &JsonValueBase::GetString, required);
    PushBackAllObj(QStringLiteral("dependencies"), json, &action,
        &ActionInstall::PushBackPluginDependency, &JsonObjectToPluginDependency, {});
}

void ReadActionRemove(DataModel::ActionRemove& action, JsonObject const& json,
    QStringList const& required)
{
    using DataModel::ActionRemove;
    SetValue(QStringLiteral("id"), &action, json, &ActionRemove::SetId, &JsonValueBase::GetString,
        required);
    // The same key as in the install action, but here it feeds SetVersionRange.
    SetValue(QStringLiteral("version"), &action, json, &ActionRemove::SetVersionRange,
        &JsonValueBase::GetString, {});
}

} // namespace

DataModel::IDEIntegration JsonObjectToIDEIntegration(JsonObject const& json)
{
    using DataModel::IDEIntegration;
    IDEIntegration integration;
    // An empty object gives a default IDEIntegration, since no IDE is required. A key that is
    // present must hold an object.
    SetValue(QStringLiteral("eclipse"), &integration, json, &IDEIntegration::SetEclipseIDE,
        &JsonObjectToEclipse, {});
    SetValue(QStringLiteral("visualStudio"), &integration, json, &IDEIntegration::SetVSIDE,
        &JsonObjectToVisualStudio, {});
    SetValue(QStringLiteral("xcode"), &integration, json, &IDEIntegration::SetXcodeIDE,
        &JsonObjectToXcode, {});
    return integration;
}

DataModel::Eclipse JsonObjectToEclipse(JsonObject const& json)
{
    using DataModel::Eclipse;
    Eclipse eclipse;
    PushBackAllSimpleObj(QStringLiteral("supportedVersion"), json, &eclipse,
        &Eclipse::PushBackSupportedVersion, &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("embeddedEclipsePath"), &eclipse, json,
        &Eclipse::SetEmbeddedEclipsePath, &JsonValueBase::GetString, {});
    PushBackAllObj(QStringLiteral("eclipsePackages"), json, &eclipse, &Eclipse::PushBackPackage,
        &JsonObjectToEclipsePackage, {});
    return eclipse;
}

DataModel::VisualStudio JsonObjectToVisualStudio(JsonObject const& json)
{
    using DataModel::VisualStudio;
    // A required list can only demand keys one by one, so "at least one of the two" is tested by
    // hand and both are then read as optional. Only presence counts: "supportedVersion": [] passes
    // the test and adds no version.
    if (!json.HasMember(QStringLiteral("supportedVersion"))
        && !json.HasMember(QStringLiteral("supportedBuildToolsVersion")))
        throw ManifestSchemaException(QString::fromUtf8(Texts::visualStudioVersionsNotFound));
    VisualStudio visualStudio;
    PushBackAllSimpleObj(QStringLiteral("supportedVersion"), json, &visualStudio,
        &VisualStudio::PushBackSupportedVersion, &JsonValueBase::GetString, {});
    PushBackAllSimpleObj(QStringLiteral("supportedBuildToolsVersion"), json, &visualStudio,
        &VisualStudio::PushBackSupportedBuildToolsVersion, &JsonValueBase::GetString, {});
    PushBackAllObj(QStringLiteral("vsixPackages"), json, &visualStudio,
        &VisualStudio::PushBackPackage, &JsonObjectToVSIXPackage, {});
    return visualStudio;
}

DataModel::Xcode JsonObjectToXcode(JsonObject const& json)
{
    using XcodeClient = DataModel::IDEClient<Core::VersionRange, IDEPlugin>;
    DataModel::Xcode xcode;
    QStringList const required{ QStringLiteral("supportedVersion") };
    // Passed as its IDEClient base, which the missing-key text names.
    XcodeClient* const client = &xcode;
    // The error text takes its name from the static type of this pointer; passing &xcode would
    // print Xcode instead. An empty array satisfies the requirement and adds nothing.
    PushBackAllSimpleObj(QStringLiteral("supportedVersion"), json, client,
        &XcodeClient::PushBackSupportedVersion, &JsonValueBase::GetString, required);
    return xcode;
}

DataModel::EclipsePackage JsonObjectToEclipsePackage(JsonObject const& json)
{
    using DataModel::EclipsePackage;
    EclipsePackage package;
    QStringList const required{ QStringLiteral("id"), QStringLiteral("version"),
        QStringLiteral("fileName") };
    // A member pointer has the type of the class that declares the member, so if SetId is
    // inherited, a missing id is reported under that base.
    SetValue(QStringLiteral("id"), &package, json, &EclipsePackage::SetId,
        &JsonValueBase::GetString, required);
    // The override's own member, so a missing version is reported under EclipsePackage.
    SetValue(QStringLiteral("version"), &package, json, &EclipsePackage::SetVersion,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("fileName"), &package, json, &EclipsePackage::SetFileName,
        &JsonValueBase::GetString, required);
    // Read after the required keys, so a missing id, version or fileName is reported before an
    // error in the shared keys.
    ReadPluginTail(package, json);
    return package;
}

DataModel::VSIXPackage JsonObjectToVSIXPackage(JsonObject const& json)
{
    using DataModel::VSIXPackage;
    VSIXPackage package;
    QStringList const required{ QStringLiteral("id"), QStringLiteral("fileName"),
        QStringLiteral("vsVersion") };
    SetValue(QStringLiteral("id"), &package, json, &VSIXPackage::SetId, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("version"), &package, json, &VSIXPackage::SetVersion,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("fileName"), &package, json, &VSIXPackage::SetFileName,
        &JsonValueBase::GetString, required);
    // Reading order decides which error appears: { "id": "a" } lacks both fileName and vsVersion,
    // and the exception names fileName.
    PushBackAllSimpleObj(QStringLiteral("vsVersion"), json, &package,
        &VSIXPackage::PushBackVSVersion, &JsonValueBase::GetString, required);
    ReadPluginTail(package, json);
    // The member is declared by Certificate, which must therefore be a base of VSIXPackage, or the
    // static_assert in AsBase stops the build.
    PushBackAllSimpleObj(QStringLiteral("certificateFileNames"), json, &package,
        &DataModel::Certificate::PushBackCertificateFileName, &JsonValueBase::GetString, {});
    return package;
}

DataModel::PluginDependency JsonObjectToPluginDependency(JsonObject const& json)
{
    using DataModel::PluginDependency;
    PluginDependency dependency;
    // Applies wherever this reader is used, so one dependency without an id makes the whole
    // enclosing package or action fail.
    QStringList const required{ QStringLiteral("id") };
    SetValue(QStringLiteral("id"), &dependency, json, &PluginDependency::SetId,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("version"), &dependency, json, &PluginDependency::SetVersion,
        &JsonValueBase::GetString, {});
    return dependency;
}

DataModel::ActionInstall JsonObjectToActionInstall(JsonObject const& json)
{
    DataModel::ActionInstall action;
    // The list is a temporary that lives until the call returns, which is long enough for the
    // reference parameter.
    ReadActionInstall(action, json, { QStringLiteral("id"), QStringLiteral("fileName") });
    return action;
}

DataModel::ActionRemove JsonObjectToActionRemove(JsonObject const& json)
{
    DataModel::ActionRemove action;
    ReadActionRemove(action, json, { QStringLiteral("id") });
    return action;
}

DataModel::VSActionInstall JsonObjectToVSActionInstall(JsonObject const& json)
{
    using DataModel::VSActionInstall;
    VSActionInstall action;
    QStringList const required{ QStringLiteral("id"), QStringLiteral("fileName"),
        QStringLiteral("vsVersion") };
    // Fills the ActionInstall part of the record; the same list then serves vsVersion below, where
    // its third name takes effect.
    ReadActionInstall(action, json, required);
    PushBackAllSimpleObj(QStringLiteral("vsVersion"), json, &action,
        &VSActionInstall::PushBackVSVersion, &JsonValueBase::GetString, required);
    return action;
}

DataModel::VSActionRemove JsonObjectToVSActionRemove(JsonObject const& json)
{
    using DataModel::VSActionRemove;
    VSActionRemove action;
    // Unlike the install action, a removal needs no fileName, but it must still say which Visual
    // Studio versions it applies to.
    QStringList const required{ QStringLiteral("id"), QStringLiteral("vsVersion") };
    ReadActionRemove(action, json, required);
    PushBackAllSimpleObj(QStringLiteral("vsVersion"), json, &action,
        &VSActionRemove::PushBackVSVersion, &JsonValueBase::GetString, required);
    return action;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

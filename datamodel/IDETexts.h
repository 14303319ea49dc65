#pragma once

// The warnings of the IDE plug-in and integration-action records' keyed push-backs. All
// placeholders of a text are filled in one QString::arg call, so a "%" inside an id stays
// as it is.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

// %1 the plug-in's id, %2 the dependency's id.
constexpr char duplicatePluginDependency[] =
    "<IDEPlugin::PushBackDependency> IDEPlugin [%1] already has dependency [%2]";
// %1 the plug-in's id, %2 the package's id, %3 its range.
constexpr char duplicateDeprecatedPackage[] =
    "<IDEPlugin::PushBackDeprecatedPackage> IDEPlugin [%1] already has deprecatedPackage [%2] with "
    "version [%3]";
// %1 the action's id, %2 the dependency's id.
constexpr char duplicateActionPluginDependency[] =
    "<ActionInstall::PushBackPluginDependency>. ActionInstall [%1] already has PluginDependency "
    "[%2]";
// %1 the package's or action's id, %2 the version as given.
constexpr char duplicateVsixVersion[] =
    "<VSIXPackage::PushBackVSVersion>. Package %1 already has VSVersion %2";
constexpr char duplicateVsActionInstallVersion[] =
    "<VSActionInstall::PushBackVSVersion>. VSActionInstall [%1] already has VSVersion [%2]";
constexpr char duplicateVsActionRemoveVersion[] =
    "<VSActionRemove::PushBackVSVersion>. VSActionRemove [%1] already has VSVersion [%2]";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller

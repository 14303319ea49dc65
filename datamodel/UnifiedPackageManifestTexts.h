#pragma once

// The warnings of the component and product manifest's keyed push-backs. "%1" and "%2"
// are filled with QString::arg.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {
// Nested: other records of this folder have texts of the same names.
namespace UnifiedPackage {

// %1 the manifest's id, %2 the entry's id or file name.
constexpr char duplicateProvide[] =
    "<UnifiedPackageManifest::PushBackProvide>. Package [%1] already has Provide [%2]";
constexpr char duplicateDependency[] =
    "<UnifiedPackageManifest::PushBackDependency>. Package [%1] already has Dependency [%2]";
constexpr char duplicatePayload[] =
    "<UnifiedPackageManifest::PushBackPayload>. Package [%1] already has Payload file [%2]";
constexpr char duplicateCustomAction[] =
    "<UnifiedPackageManifest::PushBackCustomAction>. Package %1 already has CustomAction %2";
constexpr char duplicateProductTag[] =
    "<UnifiedPackageManifest::PushBackProductTag>. Package %1 already has productTag %2";

// %1 the value already held, %2 the property name.
constexpr char duplicateMsiInstallProperty[] =
    "<UnifiedPackageManifest::PushBackMsiInstallProperty>. msiInstallProperties already has value "
    "[%1] for key [%2]";
constexpr char duplicateMsiRemoveProperty[] =
    "<UnifiedPackageManifest::PushBackMsiRemoveProperty>. msiRemoveProperties already has value "
    "[%1] for key [%2]";

} // namespace UnifiedPackage
} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller

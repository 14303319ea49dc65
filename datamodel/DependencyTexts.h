#pragma once

// The texts of the dependency and coexistence records. "%1" and "%2" are filled with
// QString::arg.

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

constexpr char incorrectProductTagFormat[] = "Incorrect productTag format: ";
constexpr char incorrectProductTagFormatPattern[] =
    "Incorrect productTag format regular expression: ";
constexpr char incorrectMsiProductCodeFormat[] = "Incorrect MSI product code format: ";
constexpr char incorrectMsiProductCodeFormatPattern[] =
    "Incorrect MSI product code format regular expression: ";
constexpr char incorrectMsiUpgradeCodeFormat[] = "Incorrect MSI upgrade code format: ";
constexpr char incorrectMsiUpgradeCodeFormatPattern[] =
    "Incorrect MSI upgrade code format regular expression: ";
constexpr char incorrectMsiComponentCodeFormat[] = "Incorrect MSI component code format: ";
constexpr char incorrectMsiComponentCodeFormatPattern[] =
    "Incorrect MSI component code format regular expression: ";
constexpr char incorrectRpmNameFormat[] = "Incorrect RPM name format: ";
constexpr char incorrectRpmNameFormatPattern[] = "Incorrect RPM name format regular expression: ";
constexpr char incorrectDebNameFormat[] = "Incorrect DEB name format: ";
constexpr char incorrectDebNameFormatPattern[] = "Incorrect DEB name format regular expression: ";

// Keyed push-backs of an upgrade rule: %1 the rule's id, %2 the code / %1 the value
// already held, %2 the property name.
constexpr char duplicateMsiComponentCode[] =
    "<Upgrade::PushBackMsiComponentCode> Upgrade [%1] already has msiComponentCode [%2]";
constexpr char duplicateMsiRemoveProperty[] =
    "<Upgrade::PushBackMsiRemoveProperty>. msiRemoveProperties already has value [%1] for key [%2]";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller

#pragma once

// Every text that the requirement, condition, custom-action and prerequisite records put
// into exceptions and log lines, in one place. "%1" and "%2" are filled with QString::arg
// (all placeholders of a text in one call, so a value that looks like "%2" stays as it is).

namespace TarvoInstaller {
namespace DataModel {
namespace Texts {

// Checked names of the operating-system and IDE requirements.
constexpr char incorrectOS[] = "Incorrect OS: ";
constexpr char incorrectIDE[] = "Incorrect IDE: ";

// Keyed push-backs of the operating-system requirement: %1 the definition's ToString.
constexpr char duplicateSupportedOS[] =
    "<SupportedOS::PushBackSupportedOperatingSystem>. SupportedOperatingSystem already has "
    "OperatingSystemDefinition [%1] in supported list";
constexpr char duplicateUnSupportedOS[] =
    "<SupportedOS::PushBackUnSupportedOperatingSystem>. SupportedOperatingSystem already has "
    "OperatingSystemDefinition [%1] in unSupported list";

// Keyed push-backs of the installation condition: %1 the architecture's or the range's
// text, %2 the IDE's number.
constexpr char duplicateConditionHostArchitecture[] =
    "<InstallationCondition::PushBackSupportedHostArchitecture>. InstallationCondition already has "
    "supportedHostArchitecture [%1]";
constexpr char duplicateConditionSupportedIDE[] =
    "<InstallationCondition::PushBackSupportedIDE>. InstallationCondition already has SupportedIDE "
    "[%2,%1]";

// Keyed push-backs of the prerequisite records. Numbers are the enumerators' values.
constexpr char duplicateBlockingProcessMode[] =
    "<BlockingProcess::PushBackExecuteAtMode>. BlockingProcess with name [%1] already has "
    "InstallMode [%2]";
constexpr char duplicatePreRequisiteId[] = "<CustomPreRequisite::PushBackPreRequisiteId>. "
                                           "CustomPreRequisite already has PreRequisiteId [%1]";
constexpr char duplicateExecuteAtSequence[] =
    "<CustomPreRequisite::PushBackExecuteAtSequence>. CustomPreRequisite already has "
    "PreRequisiteSequence [%1]";
constexpr char duplicateCustomExecuteAtMode[] =
    "<CustomPreRequisite::PushBackExecuteAtMode>. CustomPreRequisite already has InstallMode [%1]";
constexpr char duplicatePreRequisitesHostArchitecture[] =
    "<PreRequisites::PushBackSupportedHostArchitecture>. PreRequisites already has "
    "supportedHostArchitecture [%1]";
constexpr char duplicatePreRequisitesSupportedIDE[] =
    "<PreRequisites::PushBackSupportedIDE>. PreRequisites already has SupportedIDE [%2,%1]";
constexpr char duplicateVisualStudioRunning[] =
    "<PreRequisites::PushBackVisualStudioRunning>. PreRequisites already has IDE [%1]";
constexpr char duplicatePreRequisiteMessage[] =
    "<PreRequisites::PushBackMessage>. PreRequisites already has PreRequisiteMessage [%1]";
constexpr char duplicateDisableChildPreRequisite[] =
    "<PreRequisites::PushBackDisableChildPreRequisite>. PreRequisites already has "
    "DisableChildPreRequisite [%1]";

} // namespace Texts
} // namespace DataModel
} // namespace TarvoInstaller

/*
 * Turns JSON objects into the condition and custom-action records. Each reader starts from a
 * default-constructed record, passes it with a key, a setter and a converter to the field helpers,
 * and returns it by value, so calls share no state. The readers nest: an installation condition
 * takes its operating system and IDE records from the requirement readers, and a custom action
 * reads its execution condition through a reader defined here. Nothing in this file catches an
 * exception.
 */
#include "manifestloader/ConditionReaders.h"

#include "manifestloader/EnumReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/RequirementReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

namespace {

// The one key of the three plain conditions; the setter is the base's, so the schema text
// names Condition whatever is built.
template <typename Record> Record ReadExpressionCondition(JsonObject const& json)
{
    // Record needs a default constructor and Condition's SetExpression; a type with both can be
    // added without a reader body of its own.
    Record condition;
    // Names the keys whose absence is an error, so an empty object is refused instead of giving a
    // condition with no expression.
    QStringList const required{ QStringLiteral("expression") };
    SetValue(QStringLiteral("expression"), &condition, json, &DataModel::Condition::SetExpression,
        &JsonValueBase::GetString, required);
    return condition;
}

} // namespace

DataModel::Condition JsonObjectToCondition(JsonObject const& json)
{
    return ReadExpressionCondition<DataModel::Condition>(json);
}

DataModel::DetectionCondition JsonObjectToDetectionCondition(JsonObject const& json)
{
    return ReadExpressionCondition<DataModel::DetectionCondition>(json);
}

// Also the converter for "executionCondition" in JsonObjectToCustomAction. That key is optional,
// but once it is present its object must hold an "expression".
DataModel::ExecutionCondition JsonObjectToExecutionCondition(JsonObject const& json)
{
    return ReadExpressionCondition<DataModel::ExecutionCondition>(json);
}

// Each lookup here gets an empty required list, so an empty object is accepted.
DataModel::InstallationCondition JsonObjectToInstallationCondition(JsonObject const& json)
{
    using DataModel::InstallationCondition;
    InstallationCondition condition;
    SetValue(QStringLiteral("requireAdminRights"), &condition, json,
        &InstallationCondition::SetRequireAdminRights, &JsonValueBase::GetBool, {});
    // Optional here, unlike in ReadExpressionCondition, so an object holding only
    // "requireAdminRights" is still a valid installation condition.
    SetValue(QStringLiteral("expression"), &condition, json, &DataModel::Condition::SetExpression,
        &JsonValueBase::GetString, {});
    // One requirement per condition: an array here is a wrong type.
    SetValue(QStringLiteral("supportedOS"), &condition, json,
        &InstallationCondition::SetSupportedOperatingSystem, &JsonObjectToSupportedOperatingSystem,
        {});
    PushBackAllObj(QStringLiteral("supportedIDE"), json, &condition,
        &InstallationCondition::PushBackSupportedIDE, &JsonObjectToSupportedIDE, {});
    // ConvertToEnumArchitecture looks names up without changing case: "x64" gives X64, while "X64"
    // is refused with ManifestSchemaException.
    PushBackAllEnum(QStringLiteral("supportedHostArchitecture"), json, &condition,
        &InstallationCondition::PushBackSupportedHostArchitecture, &ConvertToEnumArchitecture);
    return condition;
}

DataModel::CustomAction JsonObjectToCustomAction(JsonObject const& json)
{
    using DataModel::CustomAction;
    CustomAction action;
    // One list serves all the lookups below, and a helper treats a key that is not in it as
    // optional. Passing it along with "function" or "deferred" therefore does not make those keys
    // mandatory; adding their names here would.
    QStringList const required{ QStringLiteral("id"), QStringLiteral("fileName"),
        QStringLiteral("executionType") };
    SetValue(QStringLiteral("id"), &action, json, &CustomAction::SetId, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("executionCondition"), &action, json,
        &CustomAction::SetExecutionCondition, &JsonObjectToExecutionCondition, required);
    SetValue(QStringLiteral("workingDirectory"), &action, json, &CustomAction::SetWorkingDirectory,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("fileName"), &action, json, &CustomAction::SetFileName,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("function"), &action, json, &CustomAction::SetFunction,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("ignoreFailure"), &action, json, &CustomAction::SetIgnoreFailure,
        &JsonValueBase::GetBool, required);
    SetValue(QStringLiteral("deferred"), &action, json, &CustomAction::SetDeferredFlag,
        &JsonValueBase::GetBool, required);
    // The text is lower-cased before the table lookup, so "Pre-Install" gives PreInstall. The keys
    // of ExecutionTypeNames must stay lower case for this to work.
    SetEnumValue(QStringLiteral("executionType"), &action, json, &CustomAction::SetExecutionType,
        ExecutionTypeNames(), required);
    PushBackAllSimpleObj(QStringLiteral("parameters"), json, &action,
        &CustomAction::PushBackParameter, &JsonValueBase::GetString, required);
    // The setter is Certificate's, not CustomAction's own; the deferred action below uses the same
    // one.
    PushBackAllSimpleObj(QStringLiteral("certificateFileNames"), json, &action,
        &DataModel::Certificate::PushBackCertificateFileName, &JsonValueBase::GetString, required);
    return action;
}

DataModel::DeferredCustomAction JsonObjectToDeferredCustomAction(JsonObject const& json)
{
    using DataModel::DeferredCustomAction;
    DeferredCustomAction action;
    // A deferred action has no execution type to require. "executionType", "executionCondition",
    // "workingDirectory" and "deferred" are not read here at all, so their presence has no effect
    // on the record.
    QStringList const required{ QStringLiteral("id"), QStringLiteral("fileName") };
    SetValue(QStringLiteral("id"), &action, json, &DeferredCustomAction::SetId,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("fileName"), &action, json, &DeferredCustomAction::SetFileName,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("function"), &action, json, &DeferredCustomAction::SetFunction,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("ignoreFailure"), &action, json,
        &DeferredCustomAction::SetIgnoreFailure, &JsonValueBase::GetBool, required);
    PushBackAllSimpleObj(QStringLiteral("parameters"), json, &action,
        &DeferredCustomAction::PushBackParameter, &JsonValueBase::GetString, required);
    PushBackAllSimpleObj(QStringLiteral("certificateFileNames"), json, &action,
        &DataModel::Certificate::PushBackCertificateFileName, &JsonValueBase::GetString, required);
    return action;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

/*
 * Reads a prerequisites block and its nested records from JSON. JsonObjectToPreRequisites drives
 * the work: it takes the flags, hands each object in a list to the reader for its type, and turns
 * name lists into enumeration values. Custom checks go one level deeper, through
 * JsonObjectToPreRequisiteId for their ids. The records are returned by value, and nothing is
 * evaluated here, only stored. The supported operating system is the exception among the lists,
 * since the block holds one requirement and not a collection.
 */
#include "manifestloader/PrerequisiteReaders.h"

#include "core/Log.h"
#include "datamodel/Enumerations.h"
#include "manifestloader/DisplayReaders.h"
#include "manifestloader/EnumReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/RequirementReaderTexts.h"
#include "manifestloader/RequirementReaders.h"
#include "manifestloader/RequirementReaders_p.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

namespace {

// Each element of "supportedOS" replaces the block's requirement; say how many were
// overwritten so that a manifest listing several does not lose them unnoticed.
void WarnAboutDroppedRequirements(JsonObject const& json, QString const& key)
{
    if (!json.HasMember(key))
        return;
    JsonValueBase const value = json.At(key);
    // A lone object or an array of one loses nothing, so it passes without a message.
    if (!value.IsArray() || value.ArraySize() < 2)
        return;
    unsigned int const count = value.ArraySize();
    // With three elements the message gets the key, 3 and 2, as one requirement survives. The
    // numbers are made into text first because this form of arg takes strings, and it fills all
    // the places in one pass, so a percent sign in the key is not taken for a placeholder.
    Core::Log::Instance().Message(Core::Log::Warning, false,
        QString::fromUtf8(Texts::supportedOsElementsDropped)
            .arg(key, QString::number(count), QString::number(count - 1)));
}

} // namespace

DataModel::PreRequisites JsonObjectToPreRequisites(JsonObject const& json)
{
    using DataModel::PreRequisites;
    PreRequisites block;
    SetValue(QStringLiteral("requireAdminRights"), &block, json,
        &PreRequisites::SetRequireAdminRights, &JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("requireTempFolder"), &block, json,
        &PreRequisites::SetRequireTempFolder, &JsonValueBase::GetBool, {});
    PushBackAllObj(QStringLiteral("blockingProcesses"), json, &block,
        &PreRequisites::PushBackBlockingProcess, &JsonObjectToBlockingProcess, {});
    PushBackAllObj(QStringLiteral("custom"), json, &block,
        &PreRequisites::PushBackCustomPreRequisite, &JsonObjectToCustomPreRequisite, {});
    PushBackAllSimpleObj(QStringLiteral("disableChildPreRequisites"), json, &block,
        &PreRequisites::PushBackDisableChildPreRequisite, &JsonValueBase::GetString, {});
    PushBackAllObj(QStringLiteral("messages"), json, &block, &PreRequisites::PushBackMessage,
        &JsonObjectToPreRequisiteMessage, {});
    PushBackAllObj(QStringLiteral("supportedIDE"), json, &block,
        &PreRequisites::PushBackSupportedIDE, &JsonObjectToSupportedIDE, {});
    QString const supportedOsKey = QStringLiteral("supportedOS");
    // A setter stands where the other lists pass a push-back function, so every call overwrites
    // the one before and the block keeps a single requirement.
    PushBackAllObj(supportedOsKey, json, &block, &PreRequisites::SetSupportedOperatingSystem,
        &JsonObjectToSupportedOperatingSystem, {});
    // Looks at the JSON again because the block itself no longer shows how many elements there
    // were. It only logs; the block is not changed.
    WarnAboutDroppedRequirements(json, supportedOsKey);
    // The enumeration lists take no list of required keys, unlike the calls above, so a key cannot
    // be made mandatory from here.
    PushBackAllEnum(QStringLiteral("unsupportedFileSystems"), json, &block,
        &PreRequisites::PushBackUnsupportedFileSystem,
        &DataModel::FileSystemTypeMapper::FromString);
    PushBackAllEnum(QStringLiteral("supportedHostArchitecture"), json, &block,
        &PreRequisites::PushBackSupportedHostArchitecture, &ConvertToEnumArchitecture);
    PushBackAllEnum(QStringLiteral("visualStudioRunning"), json, &block,
        &PreRequisites::PushBackVisualStudioRunning, &ConvertToEnumIDEVisualStudio);
    return block;
}

// No key is marked required, so a process may be described by its name, its path or both.
DataModel::BlockingProcess JsonObjectToBlockingProcess(JsonObject const& json)
{
    using DataModel::BlockingProcess;
    BlockingProcess process;
    SetValue(QStringLiteral("name"), &process, json, &BlockingProcess::SetName,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("path"), &process, json, &BlockingProcess::SetPath,
        &JsonValueBase::GetString, {});
    PushBackAllEnum(QStringLiteral("executeAtMode"), json, &process,
        &BlockingProcess::PushBackExecuteAtMode, &ConvertToEnumInstallMode);
    return process;
}

// The reader does not choose between an expression and a function in a file. Whatever is present
// is stored, and telling the forms apart is left to the code that uses the record.
DataModel::CustomPreRequisite JsonObjectToCustomPreRequisite(JsonObject const& json)
{
    using DataModel::CustomPreRequisite;
    CustomPreRequisite check;
    SetValue(QStringLiteral("expression"), &check, json, &CustomPreRequisite::SetExpression,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("fileName"), &check, json, &CustomPreRequisite::SetFileName,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("function"), &check, json, &CustomPreRequisite::SetFunction,
        &JsonValueBase::GetString, {});
    PushBackAllSimpleObj(QStringLiteral("certificateFileNames"), json, &check,
        &DataModel::Certificate::PushBackCertificateFileName, &JsonValueBase::GetString, {});
    PushBackAllSimpleObj(QStringLiteral("parameters"), json, &check,
        &CustomPreRequisite::PushBackParameter, &JsonValueBase::GetString, {});
    PushBackAllEnum(QStringLiteral("executeAtMode"), json, &check,
        &CustomPreRequisite::PushBackExecuteAtMode, &ConvertToEnumInstallMode);
    PushBackAllEnum(QStringLiteral("executeAtSequence"), json, &check,
        &CustomPreRequisite::PushBackExecuteAtSequence, &ConvertToEnumPreRequisiteSequence);
    // Unlike the other object lists, "ids" must be an array.
    QString const idsKey = QStringLiteral("ids");
    // This test is what makes the key optional, as this list is read by hand and not through a
    // helper.
    if (json.HasMember(idsKey))
    {
        // Kept in a local so that Begin and End below refer to the same array.
        Core::Json::JsonArray const ids = json.At(idsKey).GetJsonArray();
        for (auto it = ids.Begin(); it != ids.End(); ++it)
            check.PushBackPreRequisiteId(JsonObjectToPreRequisiteId((*it).GetJsonObject()));
    }
    return check;
}

DataModel::PreRequisiteMessage JsonObjectToPreRequisiteMessage(JsonObject const& json)
{
    using DataModel::PreRequisiteMessage;
    PreRequisiteMessage message;
    // Only "localized" is mandatory. "id" is passed the same list without being in it, so a
    // message without an id is accepted.
    QStringList const required{ QStringLiteral("localized") };
    SetValue(QStringLiteral("id"), &message, json, &PreRequisiteMessage::SetId,
        &JsonValueBase::GetString, required);
    PushBackAllObj(QStringLiteral("localized"), json, &message,
        &PreRequisiteMessage::PushBackLocalizedResource, &JsonObjectToLocalizedResource, required);
    return message;
}

DataModel::PreRequisiteId JsonObjectToPreRequisiteId(JsonObject const& json)
{
    using DataModel::PreRequisiteId;
    PreRequisiteId id;
    QStringList const required{ QStringLiteral("id") };
    SetValue(QStringLiteral("id"), &id, json, &PreRequisiteId::SetId, &JsonValueBase::GetString,
        required);
    // Only a place for the helper to write to. When the helper returns false this Warning is not
    // used, and the record keeps the type it was constructed with.
    DataModel::PreRequisiteType severity = DataModel::PreRequisiteType::Warning;
    // The function's name is passed as plain text, so it does not follow a rename and must be
    // changed by hand.
    if (Detail::ReadSeverityName(json, QStringLiteral("type"),
            "ManifestLoader::JsonObjectToPreRequisiteId", severity))
        id.SetType(severity);
    return id;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

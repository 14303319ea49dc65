/*
 * Turns JSON objects into operating-system and IDE requirement records. Each reader fills a local
 * record key by key and returns it by value; JsonObjectToOperatingSystemDefinition also serves as
 * the element converter for both lists of JsonObjectToSupportedOperatingSystem. The severity
 * lookup sits apart in Detail, so that the prerequisite readers can share it.
 */
#include "manifestloader/RequirementReaders.h"

#include "core/Log.h"
#include "manifestloader/EnumReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/RequirementReaderTexts.h"
#include "manifestloader/RequirementReaders_p.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

namespace Detail {

bool ReadSeverityName(JsonObject const& json, QString const& key, char const* reader,
    DataModel::PreRequisiteType& severity)
{
    if (!json.HasMember(key))
        return false;
    QString const name = json.At(key).GetString();
    auto const& table = PreRequisiteTypeNames();
    // Only the lookup copy is lower-cased: "Critical-Retry" finds "critical-retry", while the log
    // line below shows a name as it was written.
    auto const it = table.constFind(name.toLower());
    if (it == table.constEnd())
    {
        // Both texts go into one arg call, so a name that itself contains "%1" is not taken for a
        // placeholder.
        Core::Log::Instance().Message(Core::Log::Warning, false,
            QString::fromUtf8(Texts::unknownSeverityIgnored)
                .arg(QString::fromLatin1(reader), name));
        return false;
    }
    // The one place where severity is written; on both false returns the caller's variable keeps
    // what it held.
    severity = it.value();
    return true;
}

} // namespace Detail

DataModel::OperatingSystemDefinition JsonObjectToOperatingSystemDefinition(JsonObject const& json)
{
    using DataModel::OperatingSystemDefinition;
    OperatingSystemDefinition definition;
    QStringList const required{ QStringLiteral("type") };
    SetValue(QStringLiteral("type"), &definition, json,
        &OperatingSystemDefinition::SetOperatingSystem, &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("version"), &definition, json, &OperatingSystemDefinition::SetVersion,
        &JsonValueBase::GetString, {});
    return definition;
}

DataModel::SupportedOperatingSystem JsonObjectToSupportedOperatingSystem(JsonObject const& json)
{
    using DataModel::SupportedOperatingSystem;
    SupportedOperatingSystem requirement;
    // Only a start value for the out parameter. SetType runs solely when a name was recognised, so
    // otherwise the record keeps its own default and not this one.
    DataModel::PreRequisiteType severity = DataModel::PreRequisiteType::Warning;
    if (Detail::ReadSeverityName(json, QStringLiteral("type"),
            "ManifestLoader::JsonObjectToSupportedOperatingSystem", severity))
        requirement.SetType(severity);
    PushBackAllObj(QStringLiteral("supported"), json, &requirement,
        &SupportedOperatingSystem::PushBackSupportedOperatingSystem,
        &JsonObjectToOperatingSystemDefinition, {});
    PushBackAllObj(QStringLiteral("unsupported"), json, &requirement,
        &SupportedOperatingSystem::PushBackUnSupportedOperatingSystem,
        &JsonObjectToOperatingSystemDefinition, {});
    return requirement;
}

DataModel::SupportedIDE JsonObjectToSupportedIDE(JsonObject const& json)
{
    using DataModel::SupportedIDE;
    SupportedIDE ide;
    QStringList const required{ QStringLiteral("type") };
    SetValue(QStringLiteral("type"), &ide, json, &SupportedIDE::SetIDE, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("version"), &ide, json, &SupportedIDE::SetVersion,
        &JsonValueBase::GetString, {});
    return ide;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

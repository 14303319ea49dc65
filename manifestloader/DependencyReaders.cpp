/*
 * Reads the records that relate one component to others: dependencies, provided identities, and
 * coexistence rules with their upgrades. A coexistence object passes each element of its
 * "upgrades" to the upgrade reader, which in turn collects the MSI properties with a helper of its
 * own. Most fields are a single helper call; the hand-written parts are the nested "when" object,
 * the choice of an upgrade's version range and the walk over the property object.
 */
#include "manifestloader/DependencyReaders.h"

#include "datamodel/ManifestType.h"
#include "manifestloader/EnumReaders.h"
#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

namespace {

// Each member of "msiRemoveProperties", in document order, as a name and a string value.
void ReadMsiRemoveProperties(DataModel::Upgrade* upgrade, JsonObject const& json)
{
    QString const key = QStringLiteral("msiRemoveProperties");
    if (!json.HasMember(key))
        return;
    // This key holds an object, not an array: {"A": "1", "B": "2"} adds the pair A and 1, then the
    // pair B and 2.
    JsonObject const properties = json.At(key).GetJsonObject();
    for (auto it = properties.Begin(); it != properties.End(); ++it)
    {
        QString const name = it->Name();
        // Named by the member, so a wrong type says which property it was.
        JsonValueBase const value(it->Value().GetValuePointer(), it->Value().GetAllocatorPointer(),
            name);
        // The value has to be a JSON string; a bare number such as 1 is a wrong type even though
        // it would read the same as text.
        upgrade->PushBackMsiRemoveProperty(name, value.GetString());
    }
}

} // namespace

DataModel::Dependency JsonObjectToDependency(JsonObject const& json)
{
    using DataModel::Dependency;
    Dependency dependency;
    // Only these two lookups receive the list. The later ones pass an empty list, so the rest of
    // the dependency may be left out.
    QStringList const required{ QStringLiteral("id"), QStringLiteral("version") };
    SetValue(QStringLiteral("id"), &dependency, json, &Dependency::SetId, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("version"), &dependency, json, &Dependency::SetVersion,
        &JsonValueBase::GetString, required);
    // An unrecognised name is not an error on this path, whereas ConvertToEnumDependencyType
    // throws for the same text. Switching to that converter would make manifests fail that load
    // now.
    SetEnumValue(QStringLiteral("type"), &dependency, json, &Dependency::SetType,
        DependencyTypeNames(), {});
    SetValue(QStringLiteral("expression"), &dependency, json, &Dependency::SetExpression,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("ignoreExpressionFailure"), &dependency, json,
        &Dependency::SetIgnoreExpressionFailure, &JsonValueBase::GetBool, {});
    // The key says "Install" where the setter says "Installation", here and in the next call;
    // search for both spellings when tracing a flag.
    SetValue(QStringLiteral("ignoreInstallConditionFailure"), &dependency, json,
        &Dependency::SetIgnoreInstallationConditionFailure, &JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("ignoreInstallFailure"), &dependency, json,
        &Dependency::SetIgnoreInstallationFailure, &JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("visible"), &dependency, json, &Dependency::SetVisible,
        &JsonValueBase::GetBool, {});
    QString const whenKey = QStringLiteral("when");
    if (json.HasMember(whenKey))
    {
        // The tags are looked up inside the "when" object, so a "productTags" placed directly on
        // the dependency is not read. An empty "when" object is accepted and adds no tag.
        JsonObject const when = json.At(whenKey).GetJsonObject();
        PushBackAllSimpleObj(QStringLiteral("productTags"), when, &dependency,
            &Dependency::PushBackProductTag, &JsonValueBase::GetString, {});
    }
    return dependency;
}

// A provided identity is stored as a plain Manifest, with only the four fields below read from the
// JSON.
DataModel::Manifest JsonObjectToProvide(JsonObject const& json)
{
    using DataModel::Manifest;
    Manifest provide;
    QStringList const required{ QStringLiteral("id"), QStringLiteral("version") };
    SetValue(QStringLiteral("id"), &provide, json, &Manifest::SetId, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("version"), &provide, json, &Manifest::SetVersion,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("language"), &provide, json, &Manifest::SetLanguage,
        &JsonValueBase::GetString, {});
    // The converter is the manifest kind mapper, not one of the enum tables, so the text is
    // matched as written, without lower-casing.
    SetValue(QStringLiteral("type"), &provide, json, &Manifest::SetType,
        &DataModel::ManifestTypeMapper::FromString, {});
    return provide;
}

DataModel::Coexistence JsonObjectToCoexistence(JsonObject const& json)
{
    using DataModel::Coexistence;
    Coexistence coexistence(false);
    SetValue(QStringLiteral("sxsMode"), &coexistence, json, &Coexistence::SetSXSMode,
        &JsonValueBase::GetBool, {});
    // JsonObjectToUpgrade is defined further down and is known here through the header. It
    // requires an "action", so an "upgrades" element without one is an error although "upgrades"
    // itself is optional.
    PushBackAllObj(QStringLiteral("upgrades"), json, &coexistence, &Coexistence::PushBackUpgrade,
        &JsonObjectToUpgrade, {});
    return coexistence;
}

DataModel::Upgrade JsonObjectToUpgrade(JsonObject const& json)
{
    using DataModel::Upgrade;
    Upgrade upgrade;
    QStringList const required{ QStringLiteral("action") };
    // These keys are kept in variables because the version choice below tests for their presence
    // again.
    QString const idKey = QStringLiteral("id");
    QString const languageKey = QStringLiteral("language");
    QString const versionKey = QStringLiteral("version");
    SetValue(idKey, &upgrade, json, &Upgrade::SetId, &JsonValueBase::GetString, {});
    SetValue(languageKey, &upgrade, json, &Upgrade::SetLanguage, &JsonValueBase::GetString, {});
    // Three cases. {"version": "1.0", "action": "remove"} sets the range from the text. {"id":
    // "a", "action": "remove"} sets none here, so the range stays as the Upgrade constructor left
    // it. {"action": "remove"} alone gets the null range. The presence of a key decides, not its
    // content, so an "id" with an empty string still counts as named.
    if (json.HasMember(versionKey))
        upgrade.SetVersion(json.At(versionKey).GetString());
    else if (!json.HasMember(idKey) && !json.HasMember(languageKey))
        // A rule that names neither a component nor a language nor versions matches no
        // installed version.
        upgrade.SetVersionToNull();
    // Read after the version choice, which does not depend on it. A missing action is an error
    // even when the rule could match nothing.
    SetEnumValue(QStringLiteral("action"), &upgrade, json, &Upgrade::SetAction,
        CoexistenceActionNames(), required);
    SetValue(QStringLiteral("preventDowngrade"), &upgrade, json, &Upgrade::SetPreventDowngrade,
        &JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("upgradeMode"), &upgrade, json, &Upgrade::SetUpgradeMode,
        &JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("msiProductCode"), &upgrade, json, &Upgrade::SetMsiProductCode,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("msiUpgradeCode"), &upgrade, json, &Upgrade::SetMsiUpgradeCode,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("msiProductVersion"), &upgrade, json, &Upgrade::SetMsiProductVersion,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("rpmName"), &upgrade, json, &Upgrade::SetRpmName,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("rpmVersion"), &upgrade, json, &Upgrade::SetRpmVersion,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("debName"), &upgrade, json, &Upgrade::SetDebName,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("debVersion"), &upgrade, json, &Upgrade::SetDebVersion,
        &JsonValueBase::GetString, {});
    PushBackAllSimpleObj(QStringLiteral("msiComponentCodes"), json, &upgrade,
        &Upgrade::PushBackMsiComponentCode, &JsonValueBase::GetString, {});
    // Handled apart from the helper calls because the property names are free, so there is no
    // fixed key to look up.
    ReadMsiRemoveProperties(&upgrade, json);
    return upgrade;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

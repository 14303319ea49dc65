/*
 * Reads Windows Installer product data from JSON into plain records returned by value.
 * JsonObjectToMsiInfo fills one record key by key and hands each transform object to
 * JsonObjectToMsiTransform, which applies its own required keys.
 */
#include "manifestloader/MsiReaders.h"

#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

DataModel::MsiInfo JsonObjectToMsiInfo(JsonObject const& json)
{
    using DataModel::MsiInfo;
    MsiInfo info;
    // The same list goes to all four SetValue calls but names only two keys, so "productLanguage"
    // and "productVersion" stay optional. Add a key here to make it required.
    QStringList const required{ QStringLiteral("productCode"), QStringLiteral("upgradeCode") };
    SetValue(QStringLiteral("productCode"), &info, json, &MsiInfo::SetProductCode,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("productLanguage"), &info, json, &MsiInfo::SetProductLanguage,
        &JsonValueBase::GetInt, required);
    SetValue(QStringLiteral("productVersion"), &info, json, &MsiInfo::SetProductVersion,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("upgradeCode"), &info, json, &MsiInfo::SetUpgradeCode,
        &JsonValueBase::GetString, required);
    // The empty list makes the transforms as a whole optional, although each one present must be
    // complete.
    PushBackAllObj(QStringLiteral("msiTransforms"), json, &info, &MsiInfo::PushBackMsiTransform,
        &JsonObjectToMsiTransform, {});
    return info;
}

DataModel::MsiTransform JsonObjectToMsiTransform(JsonObject const& json)
{
    using DataModel::MsiTransform;
    MsiTransform transform;
    QStringList const required{ QStringLiteral("fileName"), QStringLiteral("productLanguage") };
    SetValue(QStringLiteral("fileName"), &transform, json, &MsiTransform::SetFileName,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("productLanguage"), &transform, json, &MsiTransform::SetProductLanguage,
        &JsonValueBase::GetInt, required);
    return transform;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

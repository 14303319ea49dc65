/*
 * Reads the header that all manifest kinds share and recognises the kind. The checked overload of
 * SetCommonManifestValue runs the unchecked one and then compares the type, while GetManifestType
 * looks at "type" alone, so a caller can pick a kind reader before building anything.
 */
#include "manifestloader/ManifestLoader.h"

#include "core/CoreException.h"
#include "manifestloader/EnumReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/ManifestLoaderTexts.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::Manifest;

void SetCommonManifestValue(Manifest* manifest, JsonObject const& json)
{
    QStringList const required{ QStringLiteral("id"), QStringLiteral("version"),
        QStringLiteral("type") };
    SetValue(QStringLiteral("id"), manifest, json, &Manifest::SetId, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("version"), manifest, json, &Manifest::SetVersion,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("type"), manifest, json, &Manifest::SetType,
        &DataModel::ManifestTypeMapper::FromString, required);
    SetValue(QStringLiteral("language"), manifest, json, &Manifest::SetLanguage,
        &JsonValueBase::GetString, {});
}

void SetCommonManifestValue(Manifest* manifest, JsonObject const& json,
    DataModel::ManifestType const& expected)
{
    SetCommonManifestValue(manifest, json);
    // The header is already filled here, so a missing "version" is reported ahead of a wrong kind.
    // A package manifest handed to the installer reader ends in this branch, with the kind read as
    // %1 and the expected one as %2.
    if (manifest->GetType() != expected)
    {
        using DataModel::ManifestTypeMapper;
        throw ManifestSchemaException(QString::fromUtf8(Texts::manifestTypeMismatch)
                                          .arg(ManifestTypeMapper::ToString(manifest->GetType()),
                                              ManifestTypeMapper::ToString(expected)));
    }
}

Manifest JsonObjectToManifest(JsonObject const& json)
{
    Manifest manifest;
    SetCommonManifestValue(&manifest, json);
    return manifest;
}

DataModel::ManifestType GetManifestType(JsonObject const& json)
{
    return ConvertToEnumManifestType(json.At(QStringLiteral("type")));
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

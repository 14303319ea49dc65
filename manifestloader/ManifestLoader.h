#pragma once

// The road from a JSON object, or a manifest file, to a typed manifest: the header
// readers, kind recognition and the file loaders.
//
// A manifest kind becomes loadable by specialising ManifestKindReader in the kind's reader
// header, next to its ConvertTo... reader:
//
//   template <>
//   struct ManifestKindReader<DataModel::PackageManifest>
//   {
//       static std::unique_ptr<DataModel::PackageManifest> Read(Core::Json::JsonObject const& json)
//       {
//           return ConvertToPackageManifest(json);
//       }
//   };
//
// A kind reader creates its object first, reads the header with SetCommonManifestValue
// (checked form unless the kind accepts any "type"), then its own keys.

#include "core/JsonDocument.h"
#include "core/JsonValue.h"
#include "datamodel/Manifest.h"

#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace ManifestLoader {

// Reads "id", "version" and "type" (all required; "type" matched exactly) and the
// optional "language" into the header, in that order; the first failing key decides.
void SetCommonManifestValue(DataModel::Manifest* manifest, Core::Json::JsonObject const& json);
// The same, then ManifestSchemaException "Manifest type '<read>' doesn't match expected
// type '<expected>'." when the kind read is not the one expected.
void SetCommonManifestValue(DataModel::Manifest* manifest, Core::Json::JsonObject const& json,
    DataModel::ManifestType const& expected);

// A bare header, read with the unchecked header reader.
DataModel::Manifest JsonObjectToManifest(Core::Json::JsonObject const& json);

// The kind named by "type", before the object is read. A missing "type" throws the
// Core::IndexOutOfRangeException of the member lookup.
DataModel::ManifestType GetManifestType(Core::Json::JsonObject const& json);

// Specialised once per kind class (see above); left undefined so that a kind without a
// reader fails to compile.
template <typename T> struct ManifestKindReader;

// Hands the object to the reader of kind T; the reader's exceptions pass through.
template <typename T> std::unique_ptr<T> FromJsonObject(Core::Json::JsonObject const& json)
{
    return ManifestKindReader<T>::Read(json);
}

namespace Detail {

// Logs "Loading manifest file '<path>'", parses the file and logs "Deserialize JSON to
// manifest data model."; Core::Json::JsonParseException when the file cannot be read or
// parsed or its root is not an object.
std::unique_ptr<Core::Json::JsonDocument> LoadManifestDocument(QString const& path);

// Logs "Loading manifest file '<path>. Checking signature.'", reads the file and its
// ".sig" once into a private folder and verifies that copy (Core::SignatureException when
// it does not verify, before anything is parsed), then parses the verified copy as
// LoadManifestDocument does, reporting the path as given.
std::unique_ptr<Core::Json::JsonDocument> LoadCheckedManifestDocument(QString const& path);

} // namespace Detail

// The manifest of kind T read from a file; no signature check.
template <typename T> std::unique_ptr<T> FromFile(QString const& path)
{
    std::unique_ptr<Core::Json::JsonDocument> const document = Detail::LoadManifestDocument(path);
    return FromJsonObject<T>(document->GetJsonObject());
}

// The manifest of kind T read from a file whose detached signature (the path + ".sig")
// verifies; the bytes parsed are the bytes verified.
template <typename T> std::unique_ptr<T> FromFileChecked(QString const& path)
{
    std::unique_ptr<Core::Json::JsonDocument> const document =
        Detail::LoadCheckedManifestDocument(path);
    return FromJsonObject<T>(document->GetJsonObject());
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

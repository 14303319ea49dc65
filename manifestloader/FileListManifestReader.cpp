/*
 * Turns the JSON of a file-list manifest into a FileListManifest. The header is filled first, then
 * the files, then the folder mapping, all into one object that is handed to the caller at the end.
 * An absent list or one of the wrong container type is passed over, but a wrong type inside a list
 * still throws.
 */
#include "manifestloader/FileListManifestReader.h"

#include "core/Log.h"
#include "core/utils/ChecksumAlgorithm.h"
#include "manifestloader/CacheDocumentReaderTexts.h"
#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::File;
using DataModel::FileListManifest;

namespace {

File ReadFile(JsonObject const& element)
{
    File file;
    // Can be optional because ReadFiles calls this only for elements that have the key.
    SetValue(QStringLiteral("fileName"), &file, element, &File::SetFileName,
        &JsonValueBase::GetString, {});
    // Weakest first, whatever the document's order.
    for (Core::ChecksumAlgorithmName const& entry : Core::checksumAlgorithmNames)
    {
        QString const key = QString::fromLatin1(entry.name);
        if (!element.HasMember(key))
            continue;
        DataModel::CheckSum checkSum;
        checkSum.SetAlgorithm(entry.algorithm);
        // This is the CheckSum member, not the field reader template; a checksum that is not a
        // string throws.
        checkSum.SetValue(element.At(key).GetString());
        file.PushBackCheckSum(checkSum);
    }
    return file;
}

void ReadFiles(JsonObject const& json, FileListManifest* manifest)
{
    QString const key = QStringLiteral("files");
    if (!json.HasMember(key) || !json.At(key).IsArray())
        return;
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
    {
        // Converted before the name is tested, so an element that is not an object throws instead
        // of being skipped.
        JsonObject const element = (*it).GetJsonObject();
        if (element.HasMember(QStringLiteral("fileName")))
            manifest->AppendFile(ReadFile(element));
    }
}

void ReadFolderMapping(JsonObject const& json, FileListManifest* manifest)
{
    QString const key = QStringLiteral("folderMapping");
    if (!json.HasMember(key) || !json.At(key).IsObject())
        return;
    JsonObject const mapping = json.At(key).GetJsonObject();
    for (auto it = mapping.Begin(); it != mapping.End(); ++it)
    {
        QString const source = it->Name();
        // Read before the empty test, so a value that is not a string throws even under an empty
        // name.
        QString const target = it->Value().GetString();
        if (!source.isEmpty() && !target.isEmpty())
            manifest->InsertFolderMapping(source, target);
    }
}

} // namespace

std::unique_ptr<FileListManifest> ConvertToFileListManifest(JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingFileListManifest));
    // If a reader below throws, the half-filled manifest is freed here and the closing message is
    // not logged.
    auto manifest = std::make_unique<FileListManifest>();
    SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::FileListManifest);
    ReadFiles(json, manifest.get());
    ReadFolderMapping(json, manifest.get());
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingFileListManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

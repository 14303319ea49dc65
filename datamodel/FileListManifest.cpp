/*
 * Collects files in the order given and folder mappings by key, where the first value of a key
 * wins.
 */
#include "datamodel/FileListManifest.h"

#include "datamodel/CacheDocumentTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

FileListManifest::FileListManifest()
{
    SetType(ManifestType::FileListManifest);
}

void FileListManifest::AppendFile(File const& file)
{
    files.append(file);
}

void FileListManifest::InsertFolderMapping(QString const& key, QString const& value)
{
    auto const it = folderMapping.constFind(key);
    if (it != folderMapping.constEnd())
    {
        LogRecordWarning(QString::fromUtf8(Texts::duplicateFolderMapping).arg(it.value(), key));
        // Leaving here keeps the held value, which QMap::insert would overwrite. Repeating a key
        // with the same value also ends here, with the warning.
        return;
    }
    folderMapping.insert(key, value);
}

} // namespace DataModel
} // namespace TarvoInstaller

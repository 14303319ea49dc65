#pragma once

// A list of files, each with its checksums, and a folder mapping whose keys are replaced
// by their values in the listed file names.

#include "datamodel/Manifest.h"
#include "datamodel/Payload.h"

#include <QList>
#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class FileListManifest : public Manifest
{
public:
    // Kind filelistmanifest, no files, no mapping.
    FileListManifest();

    // Appends; files with equal names are all kept.
    void AppendFile(File const& file);
    // A key already mapped keeps its first value, with a warning.
    void InsertFolderMapping(QString const& key, QString const& value);

    QList<File> GetFiles() const { return files; }
    // Ordered by key.
    QMap<QString, QString> GetFolderMapping() const { return folderMapping; }

private:
    QList<File> files;
    QMap<QString, QString> folderMapping;
};

} // namespace DataModel
} // namespace TarvoInstaller

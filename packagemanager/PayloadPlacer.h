#pragma once

// Puts the payloads of a component manifest into its installation folder: archives
// (".tar", ".tar.gz", ".tgz", ".tar.xz", ".txz", ".tar.bz2", ".zip") are extracted there,
// confined to the folder, other files are copied with their modes. Each payload is taken
// from the first source folder that holds it and must match its checksums first.

#include "datamodel/UnifiedPackageManifest.h"

#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace PackageManager {

class PayloadPlacer
{
public:
    // target: the folder payloads go to (the installation folder or a sub-folder of it);
    // installDir: the folder names are made relative to.
    PayloadPlacer(DataModel::UnifiedPackageManifest const& manifest, QStringList const& sources,
        QString const& installDir, QString const& target);

    // Finds and verifies every payload and lists the names (relative to installDir) that
    // placing them may create. Throws Core::CoreException for a missing, corrupt or
    // ill-named payload; nothing is written.
    QStringList Plan();
    // Places the payloads found by Plan and returns the names of the files and links
    // written, relative to installDir. Throws Core::CoreException on the first failure.
    QStringList Place();

private:
    QString FindSource(QString const& fileName) const;

    DataModel::UnifiedPackageManifest const& manifest;
    QStringList const sources;
    QString const installDir;
    QString const target;
    // source path of each payload, in payload order
    QStringList found;
};

bool IsArchiveName(QString const& fileName);

} // namespace PackageManager
} // namespace TarvoInstaller

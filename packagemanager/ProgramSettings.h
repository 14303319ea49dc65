#pragma once

// Where the program keeps its records. The package-manager manifest beside the executable
// (signature checked) names the installer cache database, as it does for the installer;
// the file lists of installed components lie in a folder beside that database.

#include <QString>

namespace TarvoInstaller {
namespace PackageManager {

struct ProgramSettings
{
    QString databasePath;
    QString fileListFolder;
};

// Throws Core::CoreException with the reason when the manifest in programFolder is
// missing, unsigned, unreadable or names no database.
ProgramSettings LoadProgramSettings(QString const& programFolder);

} // namespace PackageManager
} // namespace TarvoInstaller

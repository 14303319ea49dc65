#pragma once

// One run of the package-manager program: parse the command line, take the single-instance
// lock, open the log in the log folder, carry out the action.

#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace PackageManager {

// The exit code: 0 on success; 1 on any failure, after one line "Error: <reason>" has been
// written to error (and to the log when one is open).
int RunProgram(QStringList const& arguments, QString const& programFolder, QString& error);

} // namespace PackageManager
} // namespace TarvoInstaller

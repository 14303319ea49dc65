#pragma once

// File steps of creating a cache database: a new file under a name of its own beside the
// final one, then moving it into place without replacing anything.

#include <QString>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {
namespace CacheDatabaseFiles {

// Creates an empty file exclusively beside location (same folder, so a rename can move it
// there) and returns its path; empty when no file can be made.
QString CreateExclusiveFile(QString const& location);

// Moves the complete file to location unless something is there already (another process
// was first; then the file is removed and that database is used) and makes the move
// durable. False when the move failed otherwise.
bool PublishFile(QString const& file, QString const& location);

} // namespace CacheDatabaseFiles
} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

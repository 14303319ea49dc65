#pragma once

// The SQL that creates the empty cache database: five tables, five unique indexes, three
// clean-up triggers and the version row (place marker %1).

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

extern char const cacheDatabaseSchema[];

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

#pragma once

// Texts of the SQLite layer that more than one class (or library) uses.

namespace TarvoInstaller {
namespace Core {
namespace Database {

// The reason of a failed open; also the user-visible error of the cache database.
inline constexpr char openFailureText[] =
    "Failed to open installer database.\nCheck free disk space and permissions on installer "
    "cache directory. If problem persists, contact support.";

inline constexpr char nullConnectionText[] =
    "Null sqlite db pointer passed to SqliteStatement constructor.";

// %1: a table name that is not a plain SQL identifier.
inline constexpr char incorrectTableNameText[] = "Incorrect SQL table name: '%1'.";

} // namespace Database
} // namespace Core
} // namespace TarvoInstaller

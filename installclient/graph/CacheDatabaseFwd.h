#pragma once

// The installer cache database, named by the filters and searchers that read it.

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {
class CacheDatabase;
}
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

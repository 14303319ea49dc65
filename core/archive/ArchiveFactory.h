#pragma once

#include "core/archive/IArchive.h"

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

class ArchiveFactory
{
public:
    // A new handler without Qt parent, owned by the caller, for the name "libarchive"
    // (exact case); any other name throws std::runtime_error.
    static IArchive* CreateArchiveHandler(const QString& name);
};

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

/*
 * Turns a handler name into an ArchiveHandler handed back as an IArchive; the throw quotes an
 * unknown name, so the caller never gets a null pointer.
 */
#include "core/archive/ArchiveFactory.h"

#include "core/archive/ArchiveHandler.h"

#include <stdexcept>
#include <string>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

IArchive* ArchiveFactory::CreateArchiveHandler(const QString& name)
{
    if (name == QLatin1String("libarchive"))
        return new ArchiveHandler();
    throw std::runtime_error(
        std::string("DecompressorFactory::buildDecompressor: Unknown decompressor: ")
        + name.toUtf8().toStdString());
}

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

#pragma once

// What the disk checks ask of the file system, in one place so that a test can stand in for
// a volume of another type, a full disk or a quota that refuses writes.

#include <QByteArray>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace PreRequisiteManager {

class StorageAccess
{
public:
    virtual ~StorageAccess();

    // Mount point of the volume holding the existing directory; empty when not valid.
    virtual QString RootPath(const QString& existingDirectory) const;
    // Bytes the user may still write on the volume of path's nearest existing directory.
    // Throws Core::CoreException when there is none or the volume is not ready.
    virtual qint64 FreeBytes(const QString& path) const;
    // The file-system type name of the volume holding path; empty when not valid.
    virtual QByteArray FileSystemType(const QString& path) const;
    // Proves that bytes can be written in directory: reserves them in a file of its own,
    // made exclusively under a unique "tmp.XXXXXX" name, then removes that file and no
    // other. False when the writes are refused (quota, full disk, no right). Throws
    // Core::IO::IOException when its own file cannot be removed.
    virtual bool TestWrite(const QString& directory, qint64 bytes) const;

    // The real file system.
    static std::shared_ptr<const StorageAccess> System();
};

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

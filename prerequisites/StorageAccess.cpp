#include "prerequisites/StorageAccess.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "prerequisites/PreRequisiteTexts.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace PreRequisiteManager {

namespace {

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Unlinks path only while it is still the file open on descriptor: a name swapped for
// another file in the meantime is left alone.
bool RemoveOwnFile(const QByteArray& path, int descriptor, int& error)
{
    struct stat opened = {};
    struct stat named = {};
    if (::fstat(descriptor, &opened) != 0 || ::lstat(path.constData(), &named) != 0)
    {
        error = errno;
        return false;
    }
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
    {
        error = EEXIST;
        return false;
    }
    if (::unlink(path.constData()) != 0)
    {
        error = errno;
        return false;
    }
    return true;
}

} // namespace

StorageAccess::~StorageAccess() = default;

QString StorageAccess::RootPath(const QString& existingDirectory) const
{
    return QStorageInfo(existingDirectory).rootPath();
}

qint64 StorageAccess::FreeBytes(const QString& path) const
{
    return Core::IO::GetFreeDiskSpace(path);
}

QByteArray StorageAccess::FileSystemType(const QString& path) const
{
    return QStorageInfo(path).fileSystemType();
}

bool StorageAccess::TestWrite(const QString& directory, qint64 bytes) const
{
    QByteArray path =
        QFile::encodeName(QDir(directory).filePath(QString::fromLatin1(Texts::testFileName)));
    // mkstemp creates with O_CREAT|O_EXCL under a fresh name: no link is followed and no
    // file already there is touched.
    const int descriptor = ::mkstemp(path.data());
    if (descriptor < 0)
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::testWriteRefused)
                                  .arg(QString::number(bytes), directory, ErrorText(errno)));
        return false;
    }
    int reserved = bytes > 0 ? ::posix_fallocate(descriptor, 0, static_cast<off_t>(bytes)) : 0;
    if (reserved == 0 && ::fsync(descriptor) != 0)
        reserved = errno;
    if (reserved != 0)
        Core::Log::LogWarning(QString::fromLatin1(Texts::testWriteRefused)
                                  .arg(QString::number(bytes), directory, ErrorText(reserved)));
    int removeError = 0;
    const bool removed = RemoveOwnFile(path, descriptor, removeError);
    ::close(descriptor);
    if (!removed)
        throw Core::IO::IOException(QString::fromLatin1(Texts::testFileNotRemoved)
                                        .arg(QFile::decodeName(path), ErrorText(removeError)));
    return reserved == 0;
}

std::shared_ptr<const StorageAccess> StorageAccess::System()
{
    static const std::shared_ptr<const StorageAccess> system = std::make_shared<StorageAccess>();
    return system;
}

} // namespace PreRequisiteManager
} // namespace TarvoInstaller

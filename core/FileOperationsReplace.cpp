/*
 * Compares paths by what they lead to on disk, and replaces a destination by a copy of a file or
 * of a link. Both replacements build the new entry under a temporary name beside the destination
 * and finish with RenameOver, so until that rename the old destination is untouched. Failures
 * return false with a text in error, and the temporary entry is removed.
 */
#include "core/FileOperations_p.h"

#include "core/GlobalVariables.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace Core {
namespace IO {
namespace Detail {

namespace {

// Temporary names stay short so that a long destination name cannot overflow NAME_MAX.
QString TemporaryTemplate(const QString& destination)
{
    // The destination's own folder is used because rename() cannot cross volumes.
    return QFileInfo(destination).absolutePath() + QStringLiteral("/.tarvo-XXXXXX.part");
}

bool RenameOver(const QString& from, const QString& to, QString& error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Fills info from the link's target or, without followLinks, from the link itself. A missing path
// gives false, so it never counts as the same as another.
bool Identity(const QString& path, bool followLinks, struct stat& info)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) == 0;
}

bool CopyContent(QFile& in, QFile& out, QString& error)
{
    // bufferSize must be above zero: a read of no bytes is taken as the end of the file.
    std::vector<char> buffer(bufferSize);
    for (;;)
    {
        const qint64 got = in.read(buffer.data(), static_cast<qint64>(buffer.size()));
        if (got < 0)
        {
            error = in.errorString();
            return false;
        }
        if (got == 0)
            return true;
        if (out.write(buffer.data(), got) != got)
        {
            error = out.errorString();
            return false;
        }
    }
}

} // namespace

bool SameFile(const QString& first, const QString& second)
{
    struct stat a
    { };
    struct stat b
    { };
    // Inode numbers repeat across volumes, so the device has to match as well.
    return Identity(first, true, a) && Identity(second, true, b) && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

bool SameInode(const QString& first, const QString& second)
{
    struct stat a
    { };
    struct stat b
    { };
    return Identity(first, false, a) && Identity(second, false, b) && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

bool SameEntry(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // The last name is compared as it stands and only the folder is resolved. Two hard links x and
    // y in one folder therefore differ, while x reached through a linked folder is the same entry.
    if (a.fileName() != b.fileName())
        return false;
    const QString folderA = QFileInfo(a.absolutePath()).canonicalFilePath();
    // Two missing folders both give an empty path and must not pass as equal.
    return !folderA.isEmpty() && folderA == QFileInfo(b.absolutePath()).canonicalFilePath();
}

bool ReplaceWithCopy(const QString& source, const QString& destination, QString& error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
    {
        error = in.errorString();
        return false;
    }
    // Until auto-remove is switched off below, each early return deletes the temporary file
    // through this object's destructor.
    QTemporaryFile out(TemporaryTemplate(destination));
    if (!out.open())
    {
        error = out.errorString();
        return false;
    }
    if (!CopyContent(in, out, error))
        return false;
    // The content must be on disk before the rename makes it the destination.
    if (!out.flush())
    {
        error = out.errorString();
        return false;
    }
    // flush() only hands Qt's buffer to the system; fsync() waits for the disk.
    if (::fsync(out.handle()) != 0)
    {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Done before the rename, so the destination never shows up with the narrow rights of a
    // temporary file.
    if (!out.setPermissions(in.permissions()))
    {
        error = out.errorString();
        return false;
    }
    out.close();
    if (!RenameOver(out.fileName(), QFileInfo(destination).absoluteFilePath(), error))
        return false;
    // The file now has the destination's name; the destructor must not delete by the old one.
    out.setAutoRemove(false);
    return true;
}

bool ReplaceWithLinkCopy(const QString& source, const QString& destination, QString& error)
{
    const QByteArray link = QFile::encodeName(source);
    std::vector<char> target(256);
    ssize_t length = 0;
    // readlink() cuts a long target without an error, so a full buffer may be incomplete. A target
    // of 300 bytes fills 256, the buffer grows to 512, and the next call returns 300.
    while ((length = ::readlink(link.constData(), target.data(), target.size())) >= 0
        && static_cast<std::size_t>(length) == target.size())
        target.resize(target.size() * 2);
    if (length < 0)
    {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    target.resize(static_cast<std::size_t>(length));
    // readlink() adds no end mark, which symlink() needs. The text is otherwise unchanged, so a
    // relative target is resolved from the new folder.
    target.push_back('\0');

    const QString folder = QFileInfo(destination).absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const QString temporary = folder + QStringLiteral("/.tarvo-")
            + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
        // symlink() never replaces an entry, so a taken name shows as EEXIST and another is tried,
        // 16 times at most.
        if (::symlink(target.data(), QFile::encodeName(temporary).constData()) != 0)
        {
            if (errno == EEXIST)
                continue;
            error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (RenameOver(temporary, QFileInfo(destination).absoluteFilePath(), error))
            return true;
        ::unlink(QFile::encodeName(temporary).constData());
        return false;
    }
    error = QStringLiteral("no free temporary name in '%1'").arg(folder);
    return false;
}

} // namespace Detail
} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

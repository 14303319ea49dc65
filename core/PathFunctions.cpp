/*
 * Answers questions about paths by looking at the live file system. Both volume queries go through
 * ReadyVolume, which climbs to an existing directory with GetExistingDir, asks QStorageInfo about
 * it, and falls back to statvfs and MountRoot when Qt reports no valid and ready volume. The
 * caller passes its own pair of messages, so a failure names the query that was made. The
 * remaining functions work independently of that path.
 */
#include "core/PathFunctions.h"

#include "core/CoreException.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTextCodec>
#include <QUuid>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace TarvoInstaller {
namespace Core {
namespace IO {

namespace {

// The two error texts of one query. In noDirectory "%1" becomes the path as the caller gave it, in
// notReady the existing folder found for it.
struct VolumeTexts
{
    const char* noDirectory;
    const char* notReady;
};

const VolumeTexts freeSpaceTexts = {
    "Cannot get free space: failed to get last existing directory in the path '%1'",
    "Cannot get free space: volume containing '%1' folder is not valid or not ready to work with"
};
const VolumeTexts rootPathTexts = {
    "Cannot get root path: failed to get last existing directory in the path '%1'",
    "Cannot get root path: volume containing '%1' folder is not valid or not ready to work with"
};

struct Volume
{
    QString rootPath;
    qint64 bytesAvailable;
};

// The top folder of the file system that holds folder: the last folder on the way up that
// is still on the same device.
QString MountRoot(const QString& folder)
{
    // Canonical first, because the climb only cuts the last component off the text: with a
    // symbolic link left in, that parent could lie on another file system.
    QString current = QFileInfo(folder).canonicalFilePath();
    struct stat status;
    if (current.isEmpty() || ::stat(QFile::encodeName(current).constData(), &status) != 0)
        return QString();
    // With a file system mounted at "/data", "/data/a/b" climbs to "/data/a" and "/data"; "/" has
    // another st_dev, so "/data" is returned.
    while (current != QLatin1String("/"))
    {
        const QString parent = QFileInfo(current).path();
        struct stat parentStatus;
        if (::stat(QFile::encodeName(parent).constData(), &parentStatus) != 0
            || parentStatus.st_dev != status.st_dev)
            break;
        current = parent;
    }
    return current;
}

// The volume of the nearest existing directory of path. Inside a chroot or some containers
// the mount table does not list the folder's mount; the file system is then asked itself.
Volume ReadyVolume(const QString& path, const VolumeTexts& texts)
{
    const QString existing = GetExistingDir(path);
    if (existing.isEmpty())
        throw CoreException(QString::fromLatin1(texts.noDirectory).arg(path));
    const QStorageInfo volume(existing);
    if (volume.isValid() && volume.isReady())
        return { volume.rootPath(), volume.bytesAvailable() };
    struct statvfs status;
    const QString root = MountRoot(existing);
    if (root.isEmpty() || ::statvfs(QFile::encodeName(existing).constData(), &status) != 0)
        throw CoreException(QString::fromLatin1(texts.notReady).arg(existing));
    // f_bavail counts in units of f_frsize and leaves out blocks reserved for privileged users:
    // 1000 blocks of 4096 bytes give 4096000. The casts come before the product so that it is
    // computed in 64 bits.
    return { root, static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize) };
}

} // namespace

NtfsPermissionsLookup::NtfsPermissionsLookup() = default;
NtfsPermissionsLookup::~NtfsPermissionsLookup() = default;

QString GetExistingDir(const QString& path)
{
    if (path.isEmpty())
        return QString();
    // QDir drops a trailing separator; otherwise the first step up from "a/b/" would only yield
    // "a/b" again.
    QString current = QDir(path).path();
    while (!QDir(current).exists())
    {
        // At "/" or "." the parent equals the folder itself, so the climb ends there without a
        // result.
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return QString();
        current = parent;
    }
    return QDir(current).absolutePath();
}

QString GetRootPath(const QString& path)
{
    return QDir::toNativeSeparators(ReadyVolume(path, rootPathTexts).rootPath);
}

qint64 GetFreeDiskSpace(const QString& path)
{
    return ReadyVolume(path, freeSpaceTexts).bytesAvailable;
}

int CheckPath(const QString& path)
{
    const NtfsPermissionsLookup lookup;
    const QFileInfo info(path);
    if (!info.exists())
        return PathMissing;
    // Missing rights add up: an existing file that may only be read gives 4 | 8 = 12.
    int result = 0;
    if (!info.isReadable())
        result |= PathNotReadable;
    if (!info.isWritable())
        result |= PathNotWritable;
    if (!info.isExecutable())
        result |= PathNotExecutable;
    return result;
}

QString GetTempLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QString GetTmpFileName(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return path + QStringLiteral(".tmp");
}

QString GetUserFriendlyNonExistingFileName(const QString& path, int attempts)
{
    if (!QFileInfo::exists(path))
        return path;
    for (int n = 1; n <= attempts; ++n)
    {
        // The number follows the whole name, extension included: "a.log" becomes "a.log (1)". Both
        // values go into one arg call, so a "%2" inside path stays as it is.
        const QString candidate = QStringLiteral("%1 (%2)").arg(path, QString::number(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    // Reached at once when attempts is zero or negative; this name is not looked up on disk.
    return QStringLiteral("%1 %2").arg(path, QUuid::createUuid().toString(QUuid::WithBraces));
}

QTextCodec* GetFileCodec(const QString& path)
{
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    if (utf8 == nullptr)
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return utf8;
    const QByteArray content = file.readAll();
    QTextCodec::ConverterState state;
    // The converted text is dropped; only the counters left in state matter.
    utf8->toUnicode(content.constData(), content.size(), &state);
    QTextCodec* locale = QTextCodec::codecForLocale();
    // A sequence cut off at the end of the file is not valid UTF-8 either.
    if ((state.invalidChars > 0 || state.remainingChars > 0) && locale != nullptr)
        return locale;
    return utf8;
}

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

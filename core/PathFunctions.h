#pragma once

// Path functions of Core::IO: composing clean paths, finding what exists, asking the
// volume and the access rights of a path, naming temporary and free files and choosing
// the encoding of a text file. None of them keeps state or changes the file system.

#include <QDir>
#include <QLatin1String>
#include <QString>

#include <string>

class QTextCodec;

namespace TarvoInstaller {
namespace Core {
namespace IO {

// Bits of the result of CheckPath. PathMissing excludes every other bit; 0 means the
// current user may read, write and execute (enter) the path.
enum PathAccess : int
{
    PathMissing = 1,
    PathNotReadable = 2,
    PathNotWritable = 4,
    PathNotExecutable = 8
};

// Held for the time of permission queries. Linux needs no set-up, so it does nothing.
class NtfsPermissionsLookup
{
public:
    NtfsPermissionsLookup();
    ~NtfsPermissionsLookup();
    NtfsPermissionsLookup(const NtfsPermissionsLookup&) = delete;
    NtfsPermissionsLookup& operator=(const NtfsPermissionsLookup&) = delete;
};

namespace Detail {

inline QString PathPart(const QString& part)
{
    return part;
}
inline QString PathPart(const char* part)
{
    return QString::fromUtf8(part);
}
inline QString PathPart(QLatin1String part)
{
    return QString(part);
}
inline QString PathPart(const std::string& part)
{
    return QString::fromStdString(part);
}

} // namespace Detail

// The one way paths are composed. Parts are joined with "/" from the last to the first,
// each level cleaned (QDir::cleanPath) and put in native separators; an empty part adds
// nothing, not even a separator. A later part beginning with "/" is appended like any
// other, and ".." in a later part climbs out of the earlier ones.
inline QString JoinPath()
{
    return QString();
}

template <typename First, typename... Rest>
QString JoinPath(const First& first, const Rest&... rest)
{
    const QString tail = JoinPath(rest...);
    const QString head = Detail::PathPart(first);
    if (head.isEmpty())
        return tail;
    return QDir::toNativeSeparators(QDir::cleanPath(head + QLatin1Char('/') + tail));
}

// Only the form without parts exists: nothing in the system resolves parts.
inline QString ResolvePath()
{
    return QString();
}

// Absolute path of the nearest existing directory at or above path (a file counts as
// not existing); empty for an empty path or when nothing above exists.
QString GetExistingDir(const QString& path);

// Root of the volume holding path, in native separators. Throws Core::CoreException when
// no existing directory is found or the volume is not valid or not ready.
QString GetRootPath(const QString& path);

// Bytes the current user may still write on the volume holding path. Throws like
// GetRootPath.
qint64 GetFreeDiskSpace(const QString& path);

// The PathAccess bits of path for the current user.
int CheckPath(const QString& path);

// The system's writable temporary directory (TMPDIR, else /tmp).
QString GetTempLocation();

// path with ".tmp" appended; empty for an empty path.
QString GetTmpFileName(const QString& path);

// path when nothing exists there; otherwise the first free "path (n)" for n up to
// attempts, else "path {uuid}".
QString GetUserFriendlyNonExistingFileName(const QString& path, int attempts);

// UTF-8, unless the file holds bytes that are not valid UTF-8: then the locale's codec.
// The codec belongs to Qt. Reads the whole file; meant for small text files.
QTextCodec* GetFileCodec(const QString& path);

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

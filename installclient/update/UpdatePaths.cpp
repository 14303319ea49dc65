/*
 * Checks names and paths with Qt and creates or inspects entries with POSIX calls.
 * IsSinglePathComponent and IsUnder compare text only, while CreatePrivateFolder and
 * IsRegularFileIn ask the file system.
 */
#include "installclient/update/UpdatePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace InstallClient {
namespace UpdatePaths {

bool IsSinglePathComponent(const QString& name)
{
    // ".." is refused anywhere, so "a..json" fails too.
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0)) && !name.contains(QLatin1String(".."));
}

bool IsUnder(const QString& path, const QString& base)
{
    // QDir reads an empty path as the working directory, which must not count as a match.
    if (path.isEmpty() || base.isEmpty())
        return false;
    const QString cleanBase = QDir::cleanPath(QDir(base).absolutePath());
    const QString cleanPath = QDir::cleanPath(QDir(path).absolutePath());
    // The closing slash keeps "/data/app2" from counting as below "/data/app".
    const QString prefix = cleanBase.endsWith(QLatin1Char('/')) ? cleanBase : cleanBase + '/';
    return cleanPath.startsWith(prefix) && cleanPath.size() > prefix.size();
}

bool CreatePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // mkdir fails on an existing entry, links included.
    if (::mkdir(path.constData(), 0700) != 0)
        return false;
    struct stat info
    { };
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0;
}

bool IsRegularFileIn(const QString& path, const QString& folder)
{
    struct stat info
    { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    const QString parent = QFileInfo(path).absoluteDir().canonicalPath();
    // Both sides have links resolved; a missing folder gives an empty path.
    return !parent.isEmpty() && parent == QFileInfo(folder).canonicalFilePath();
}

} // namespace UpdatePaths
} // namespace InstallClient
} // namespace TarvoInstaller

#include "packagemanagercommon/SessionFiles_p.h"

#include "packagemanagercommon/SessionTexts.h"

#include "core/TempLocationFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace SessionFiles {

namespace {

QString Text(char const* text, QString const& path)
{
    return QString::fromUtf8(text).arg(path);
}

QString CleanAbsolute(QString const& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// One folder of the private chain: made 0700 when missing (with create), then it must be
// a real folder of the user, closed to others when they could write into it. One that
// others may only read and enter stays as it is: the files are 0600 and no one else can
// plant an entry.
QString CheckFolder(QString const& folder, bool create, bool& missing)
{
    const QByteArray name = QFile::encodeName(folder);
    if (create && ::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return Text(SessionTexts::folderNotCreated, folder);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0)
    {
        if (errno == ENOENT && !create)
        {
            missing = true;
            return QString();
        }
        return Text(SessionTexts::folderNotCreated, folder);
    }
    if (S_ISLNK(status.st_mode))
        return Text(SessionTexts::folderIsLink, folder);
    if (!S_ISDIR(status.st_mode))
        return Text(SessionTexts::folderNotDirectory, folder);
    if (status.st_uid != ::geteuid())
        return Text(SessionTexts::folderOfOtherUser, folder);
    if ((status.st_mode & 022) != 0 && ::chmod(name.constData(), 0700) != 0)
        return Text(SessionTexts::folderNotClosed, folder);
    return QString();
}

// The file must be a regular file of the user; a missing one is made exclusively 0600
// (with create).
QString CheckFile(QString const& filePath, bool create, bool& created)
{
    const QByteArray name = QFile::encodeName(filePath);
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0)
    {
        if (errno != ENOENT)
            return Text(SessionTexts::fileNotCreated, filePath);
        if (!create)
            return QString();
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return Text(SessionTexts::fileNotCreated, filePath);
        ::close(fd);
        created = true;
        return QString();
    }
    if (S_ISLNK(status.st_mode))
        return Text(SessionTexts::fileIsLink, filePath);
    if (!S_ISREG(status.st_mode))
        return Text(SessionTexts::fileNotRegular, filePath);
    if (status.st_uid != ::geteuid())
        return Text(SessionTexts::fileOfOtherUser, filePath);
    return QString();
}

} // namespace

QString ResolveFolder(QString const& folder)
{
    const QString chosen = CleanAbsolute(folder.isEmpty() ? QDir::tempPath() : folder);
    if (!Core::IO::TempLocationRoots().contains(chosen))
        return chosen;
    const QString separator = chosen.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return chosen + separator
        + QString::fromUtf8(SessionTexts::privateFolderPattern).arg(::geteuid());
}

QString CheckPrivate(QStringList const& folders, QString const& filePath, bool create,
    bool& created)
{
    created = false;
    bool missing = false;
    for (int i = 0; i < folders.size() && !missing; ++i)
    {
        const QString reason = CheckFolder(folders[i], create, missing);
        if (!reason.isEmpty())
            return reason;
    }
    return missing ? QString() : CheckFile(filePath, create, created);
}

} // namespace SessionFiles
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

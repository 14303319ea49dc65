/*
 * Puts a new database file in place so that an existing one is not overwritten.
 * CreateExclusiveFile reserves a randomly named empty file in the target folder, the caller fills
 * it, and PublishFile then renames it to the final name. If the final name is already taken, the
 * new file is dropped and the existing one counts as the result.
 */
#include "packagemanagercommon/CacheDatabaseFiles_p.h"

#include "core/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {
namespace CacheDatabaseFiles {

namespace {

// A rename is an entry in the folder, so the folder itself has to be flushed for the new name to
// survive a crash. This is best effort: a folder that cannot be opened is skipped.
void SyncFolder(QString const& folder)
{
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

// rename that fails with EEXIST instead of replacing; link and unlink where the file
// system cannot do that in one step.
int RenameNoReplace(QByteArray const& from, QByteArray const& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes mean that the file system or the kernel does not support the flag. Other
    // errors, EEXIST among them, go to the caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // link fails with EEXIST when the target exists, which keeps the no-replace rule. Until the
    // unlink the file has both names.
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    ::unlink(from.constData());
    return 0;
}

} // namespace

QString CreateExclusiveFile(QString const& location)
{
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        // The suffix is 64 random bits as 16 hex digits padded with zeros, so 255 would give
        // ".new-00000000000000ff".
        const QString candidate =
            QStringLiteral("%1.new-%2")
                .arg(location)
                .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        // The mode SQLite gives the files it creates.
        const int descriptor = ::open(QFile::encodeName(candidate).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0)
        {
            ::close(descriptor);
            return candidate;
        }
        // Only a name collision is worth another random name; other errors would most likely
        // repeat.
        if (errno != EEXIST)
            break;
    }
    Core::Log::LogError(QStringLiteral("Cannot create a new database file beside '%1': %2")
                            .arg(location, QString::fromLocal8Bit(std::strerror(errno))));
    return QString();
}

bool PublishFile(QString const& file, QString const& location)
{
    if (RenameNoReplace(QFile::encodeName(file), QFile::encodeName(location)) != 0)
    {
        if (errno != EEXIST)
        {
            Core::Log::LogError(
                QStringLiteral("Cannot move '%1' to '%2': %3")
                    .arg(file, location, QString::fromLocal8Bit(std::strerror(errno))));
            return false;
        }
        Core::Log::LogMessage(
            QStringLiteral("The database file '%1' was created meanwhile; it is used.")
                .arg(location));
        QFile::remove(file);
        return true;
    }
    SyncFolder(QFileInfo(location).absolutePath());
    return true;
}

} // namespace CacheDatabaseFiles
} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

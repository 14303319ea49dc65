#include "core/Logger.h"

#include "core/TempLocationFolders.h"

#include "core/CoreException.h"
#include "core/PathFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <exception>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace Core {

namespace {

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The temporary location is shared by all users, so log folders and files below it must
// belong to the user and be closed to others; a planted link or folder is refused.

// Creates the missing folders 0700, refuses a link, a non-folder or a folder of another
// user on the way, and closes to others every folder on the way that they could write
// into. A folder others may only read and enter stays as it is: the files are made 0600
// and no one else can plant an entry. A failure without a reason is a plain failure to
// create.
bool CreatePrivateFolders(const QStringList& folders, QString& reason)
{
    for (int i = 0; i < folders.size(); ++i)
    {
        const QByteArray name = QFile::encodeName(folders[i]);
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat status = {};
        if (::lstat(name.constData(), &status) != 0)
            return false;
        if (S_ISLNK(status.st_mode))
            reason =
                QStringLiteral("Log directory \"%1\" is a symbolic link, refused").arg(folders[i]);
        else if (!S_ISDIR(status.st_mode))
            reason = QStringLiteral("Path \"%1\" passed as log directory is not a directory")
                         .arg(folders[i]);
        else if (status.st_uid != ::geteuid())
            reason = QStringLiteral("Log directory \"%1\" belongs to another user, refused")
                         .arg(folders[i]);
        else if ((status.st_mode & 022) != 0 && ::chmod(name.constData(), 0700) != 0)
            reason = QStringLiteral("Failed to close log directory \"%1\" to other users")
                         .arg(folders[i]);
        if (!reason.isEmpty())
            return false;
    }
    return true;
}

// Creates the file 0600 unless it exists; an existing one must be a regular file of the
// user, not a link. Other open failures are left for the file sink to report.
bool CheckPrivateFile(const QString& path, QString& reason)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(),
        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        if (errno != ELOOP)
            return true;
        reason = QStringLiteral("Log file \"%1\" is a symbolic link, refused").arg(path);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        reason = QStringLiteral("Log file \"%1\" is not a regular file, refused").arg(path);
    else if (status.st_uid != ::geteuid())
        reason = QStringLiteral("Log file \"%1\" belongs to another user, refused").arg(path);
    ::close(fd);
    return reason.isEmpty();
}

// Creates the folder with its missing parents (privately below the temporary location);
// refusedReason says why a folder was refused, and is empty on a plain failure.
bool CreateLogFolder(const QString& folder, QString& refusedReason)
{
    refusedReason.clear();
    const QStringList privateFolders = IO::FoldersBelowTempLocation(folder);
    if (!privateFolders.isEmpty())
        return CreatePrivateFolders(privateFolders, refusedReason);
    return QDir().mkpath(folder);
}

} // namespace

Logger::Logger(const QString& name, const QString& path)
    : name(name)
    , logFilePath(path)
{
    QString error;
    if (!Open(path, error))
        throw CoreException(QStringLiteral("Failed to open log file %1. %2").arg(path, error));
}

Logger::~Logger()
{
    try
    {
        Close();
    }
    catch (...)
    {
    }
}

QString Logger::GetName() const
{
    return name;
}

QString Logger::GetLogFilePath() const
{
    std::lock_guard<std::mutex> guard(lock);
    return logFilePath;
}

std::shared_ptr<spdlog::logger> Logger::GetSpdLogger() const
{
    std::lock_guard<std::mutex> guard(lock);
    return logger;
}

void Logger::Write(int level, const QString& text) const
{
    const std::shared_ptr<spdlog::logger> sink = GetSpdLogger();
    if (!sink)
        return;
    const std::string utf8 = Utf8(text);
    sink->log(static_cast<spdlog::level::level_enum>(level), spdlog::string_view_t(utf8));
}

bool Logger::Open(const QString& path, QString& error)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QString refused;
    if (!CreateLogFolder(folder, refused))
    {
        error = refused.isEmpty()
            ? QStringLiteral("Failed to create directory %1 for file %2.").arg(folder, path)
            : refused;
        return false;
    }
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
    {
        error = QStringLiteral("Failed to retrieve canonical path to %1").arg(folder);
        return false;
    }
    const QString fullPath = canonicalFolder + QLatin1Char('/') + info.fileName();
    const std::string fullPathUtf8 = Utf8(fullPath);
    try
    {
        if (spdlog::get(fullPathUtf8))
        {
            error = QStringLiteral("Logger for file path %1 exists already.").arg(fullPath);
            return false;
        }
        if (!IO::FoldersBelowTempLocation(fullPath).isEmpty()
            && !CheckPrivateFile(fullPath, refused))
        {
            error = refused;
            return false;
        }
        std::shared_ptr<spdlog::logger> created =
            spdlog::basic_logger_mt<spdlog::synchronous_factory>(fullPathUtf8, fullPathUtf8, false);
        {
            std::lock_guard<std::mutex> guard(lock);
            logger = std::move(created);
            logFilePath = fullPath;
        }
        return true;
    }
    catch (const std::exception& exception)
    {
        error = QStringLiteral("Exception opening log file %1. %2")
                    .arg(fullPath, QString::fromUtf8(exception.what()));
    }
    catch (...)
    {
        error = QStringLiteral("Unknown exception opening log file %1").arg(fullPath);
    }
    return false;
}

void Logger::Close()
{
    std::shared_ptr<spdlog::logger> old;
    QString path;
    {
        std::lock_guard<std::mutex> guard(lock);
        old = std::move(logger);
        logger.reset();
        path = logFilePath;
    }
    if (!old)
        return;
    old->flush();
    // Only a Logger that holds a file is registered under its path; a closed one must not
    // drop the registration of another Logger that opened the same file since.
    spdlog::drop(Utf8(path));
}

bool Logger::MoveTo(const QString& newPath, bool verbose)
{
    const QString storedPath = GetLogFilePath();
    const QString oldAbsolute = QFileInfo(storedPath).absoluteFilePath();
    const QString newAbsolute = QFileInfo(newPath).absoluteFilePath();
    // Already there (possibly named through a linked folder): nothing to move.
    const QFileInfo newInfo(newAbsolute);
    const QString newCanonicalFolder = QFileInfo(newInfo.absolutePath()).canonicalFilePath();
    if (newAbsolute == oldAbsolute
        || (!newCanonicalFolder.isEmpty()
            && newCanonicalFolder + QLatin1Char('/') + newInfo.fileName() == storedPath))
        return true;

    QString error;
    if (verbose)
        Write(spdlog::level::info,
            QStringLiteral("Logger: Moving log file from %1 to %2").arg(storedPath, newPath));
    Close();

    const bool moved = MoveLogFile(oldAbsolute, newAbsolute, error);
    if (moved && Open(newAbsolute, error))
    {
        if (verbose)
            Write(spdlog::level::info,
                QStringLiteral("Logger: Log file moved to %1").arg(GetLogFilePath()));
        return true;
    }

    const QString message = QStringLiteral("Logger: Failed to move log file. %1").arg(error);
    if (moved)
        QFile::rename(newAbsolute, oldAbsolute);
    if (Open(oldAbsolute, error) && verbose)
        Write(spdlog::level::err, message);
    return false;
}

bool Logger::MoveLogFile(const QString& from, const QString& to, QString& error)
{
    const QString folder = QFileInfo(to).absolutePath();
    QString refused;
    if (!CreateLogFolder(folder, refused))
    {
        error = refused.isEmpty() ? QStringLiteral("Failed to create directory %1").arg(folder)
                                  : refused;
        return false;
    }
    if (!ValidateLogDirectory(folder, error))
        return false;
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
    {
        error = QStringLiteral("Can not replace existing file %1").arg(to);
        return false;
    }
    if (!QFile::rename(from, to))
    {
        error = QStringLiteral("Failed to move file from %1 to %2").arg(from, to);
        return false;
    }
    return true;
}

bool Logger::ValidateLogDirectory(const QString& folder, QString& error)
{
    [[maybe_unused]] const IO::NtfsPermissionsLookup permissionsLookup;
    const QFileInfo info(folder);
    if (!info.exists())
        error = QStringLiteral("Log directory passed \"%1\" does not exist").arg(folder);
    else if (!info.isReadable())
        error = QStringLiteral("Log directory passed \"%1\" has no read permissions").arg(folder);
    else if (!info.isWritable())
        error = QStringLiteral("Log directory passed \"%1\" has no write permissions").arg(folder);
    else if (!info.isDir())
        error =
            QStringLiteral("Path \"%1\" passed as log directory is not a directory").arg(folder);
    else
    {
        error = QString();
        return true;
    }
    return false;
}

} // namespace Core
} // namespace TarvoInstaller

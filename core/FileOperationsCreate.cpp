/*
 * Creates folders, opens files in folders that may not exist yet, and fills a test file with zeros
 * to show that space can be used. The folder functions and the file opener work through QDir and
 * QFile and report failure by returning false. CreateTestFile instead starts dd as a child
 * process, blocks until it ends, and then checks the file on disk for itself.
 */
#include "core/FileOperations.h"

#include "core/FileOperations_p.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace TarvoInstaller {
namespace Core {
namespace IO {

using Detail::Write;

namespace {

// dd holds one block in memory; blocks stay at most this large.
constexpr quint64 testFileBlockSize = 104857600;

// The command as a shell would read it back, for the log only: nothing runs it through
// a shell.
QString CommandText(const QString& program, const QStringList& arguments)
{
    // An empty argument does not match either and is logged as ''. Inside quotes, a quote is
    // closed, escaped and reopened: it's becomes 'it'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./=:,+-]+$"));
    QStringList words{ program };
    for (const QString& argument : arguments)
    {
        if (plain.match(argument).hasMatch())
            words.append(argument);
        else
            words.append(QLatin1Char('\'')
                + QString(argument).replace(QLatin1String("'"), QLatin1String("'\\''"))
                + QLatin1Char('\''));
    }
    return words.join(QLatin1Char(' '));
}

// Runs dd to the end; true when it started, was not ended by a signal and exited with 0.
bool RunToCompletion(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // With all three streams on the null device, dd cannot wait for input or block on an output
    // pipe that nobody reads.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    // The wait has no time limit, so the calling thread stays here as long as dd runs. The exit
    // code means something only after a normal exit, hence the order of the tests.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool CreateProtectedDirectory(const QString& path)
{
    Write(Log::Info, QStringLiteral("CreateProtectedDirectory started for '%1'").arg(path));
    // An empty path must be caught first: QDir takes it as the current folder, which would pass as
    // existing.
    if (path.isEmpty())
    {
        Write(Log::Error, QStringLiteral("CreateProtectedDirectory: The path is empty"));
        return false;
    }
    // Logged as an error, yet a success for the caller.
    if (QDir(path).exists())
    {
        Write(Log::Error,
            QStringLiteral("CreateProtectedDirectory: The path already exists '%1'").arg(path));
        return true;
    }
    return QDir().mkpath(path);
}

bool ProtectExistingDirectory(const QString& path)
{
    Write(Log::Info, QStringLiteral("ProtectExistingDirectory started for '%1'").arg(path));
    if (path.isEmpty())
    {
        Write(Log::Error, QStringLiteral("ProtectExistingDirectory: Path is empty"));
        return false;
    }
    if (QDir(path).exists())
        return true;
    Write(Log::Error,
        QStringLiteral("ProtectExistingDirectory: Path doesn't exist '%1'").arg(path));
    return false;
}

bool CreatePathAndOpenFile(QFile* file, const QString& path, QIODevice::OpenMode mode)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
    {
        Write(Log::Warning, QStringLiteral("Fail to create directory structure: [{0}]"),
            folder.absolutePath().toStdString());
        return false;
    }
    // The file must be closed when it is passed in, since QFile cannot take a new name while open.
    // If the folder cannot be made, the object is left untouched.
    file->setFileName(path);
    if (!file->open(mode))
        Write(Log::Warning, QStringLiteral("Fail to open file: [{0}]"),
            file->errorString().toStdString());
    return file->isOpen();
}

bool CreateTestFile(const QString& path, quint64 size)
{
    if (size == 0 || path.isEmpty())
        return true;
    bool written = false;
    try
    {
        // count_bytes makes the count a number of bytes, so the file has exactly the size
        // asked for, the last block being shorter.
        const quint64 blockSize = std::min(size, testFileBlockSize);
        const QString program = QStringLiteral("dd");
        // The of= prefix keeps a path that starts with a dash from being read as an option.
        const QStringList arguments{ QStringLiteral("if=/dev/zero"), QStringLiteral("of=") + path,
            QStringLiteral("bs=%1").arg(blockSize), QStringLiteral("count=%1").arg(size),
            QStringLiteral("iflag=count_bytes") };
        Write(Log::Info,
            QStringLiteral("Testing free space using command %1")
                .arg(CommandText(program, arguments)));
        // The exit code alone is not relied on: the size on disk must match too. A partly written
        // file stays after a failure as well.
        written = RunToCompletion(program, arguments) && QFileInfo(path).isFile()
            && static_cast<quint64>(QFileInfo(path).size()) == size;
    }
    catch (...)
    {
        written = false;
    }
    if (!written)
        Log::LogWarning(QStringLiteral("Cannot create file %1 of size %2 bytes.")
                            .arg(path, QString::number(size)));
    return written;
}

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

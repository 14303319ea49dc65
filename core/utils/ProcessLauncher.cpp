/*
 * Starts child programs detached, on the installer's console, or with their output captured. The
 * console forms work on the program name directly, while the capturing form takes its object from
 * CreateQProcess, which turns down a missing or non-executable file before anything starts. The
 * console form that waits returns the exit code itself, whereas the capturing form returns 0 or 1
 * and passes the exit code separately. Waiting blocks the calling thread.
 */
#include "core/utils/ProcessLauncher.h"

#include "core/Log.h"

#include <QFileInfo>
#include <QTextCodec>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

// Ends a child that is still running, so the process object is never destroyed with a
// live child.
void StopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // kill only sends the signal; the wait lets the object see the end, so that its state is
    // NotRunning before it is destroyed.
    process.kill();
    process.waitForFinished(-1);
}

} // namespace

std::unique_ptr<QProcess> CreateQProcess(const QString& program, const QStringList& arguments,
    const QString& workingFolder)
{
    const QFileInfo info(program);
    // A bare name is resolved against the current directory, not PATH: "tool" run from /opt
    // becomes /opt/tool.
    const QString absolutePath = info.absoluteFilePath();
    Log::LogMessage(QStringLiteral("Create process of '%1' with parameters: %2.")
                        .arg(absolutePath, arguments.join(QLatin1Char(' '))));
    if (!info.exists())
    {
        Log::LogError(QStringLiteral("'%1' does not exist.").arg(absolutePath));
        return nullptr;
    }
    // Directories usually carry the execute permission too, so they need their own test.
    if (!info.isExecutable() || info.isDir())
    {
        Log::LogError(QStringLiteral("'%1' is not executable.").arg(absolutePath));
        return nullptr;
    }

    auto process = std::make_unique<QProcess>();
    process->setProgram(absolutePath);
    process->setArguments(arguments);
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    return process;
}

int LaunchProcess(const QString& program, const QStringList& arguments, QString& /*output*/,
    bool wait, bool /*secondFlag*/)
{
    if (!wait)
    {
        // A child that outlives this call cannot belong to a local process object.
        if (QProcess::startDetached(program, arguments))
            return 0;
        Log::LogError(QStringLiteral("Process '%1' could not be started.").arg(program));
        return LaunchProcessFailed;
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(-1))
    {
        Log::LogError(QStringLiteral("Process '%1' could not be started: %2")
                          .arg(program, process.errorString()));
        return LaunchProcessFailed;
    }
    process.waitForFinished(-1);
    // The exit code means something only after a normal exit, so a crash is sorted out before it
    // is read.
    if (process.exitStatus() != QProcess::NormalExit)
    {
        Log::LogError(QStringLiteral("Process '%1' did not end normally: %2")
                          .arg(program, process.errorString()));
        return LaunchProcessFailed;
    }
    return process.exitCode();
}

int LaunchProcess(const QString& program, const QStringList& arguments, bool wait, bool secondFlag)
{
    QString output;
    return LaunchProcess(program, arguments, output, wait, secondFlag);
}

int LaunchProcess(const QString& program, const QStringList& arguments,
    const QString& workingFolder, QString& output, int& exitCode, int timeout)
{
    exitCode = 0;
    output.clear();

    std::unique_ptr<QProcess> process = CreateQProcess(program, arguments, workingFolder);
    if (!process)
        return 1;

    // A stateful decoder keeps characters whole when they straddle two chunks.
    std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForName("UTF-8")->makeDecoder());
    QProcess* const child = process.get();
    // The waits below emit the signal on this thread, so output is collected without an event
    // loop. The captured references are locals and hold only until this function returns.
    const auto readOutput = [child, &decoder, &output]() {
        const QByteArray chunk = child->readAllStandardOutput();
        // A chunk is cut at its first NUL byte: "ab", NUL, "cd" adds "ab". The next chunk is
        // decoded again from its start.
        const int end = chunk.indexOf('\0');
        output += decoder->toUnicode(chunk.constData(), end < 0 ? chunk.size() : end);
    };
    QObject::connect(child, &QProcess::readyReadStandardOutput, readOutput);

    child->start(QIODevice::ReadWrite);
    const bool ended = child->waitForStarted(timeout) && child->waitForFinished(timeout);
    // Picks up what arrived after the last signal, including partial output after a timeout.
    readOutput();
    if (ended && child->exitStatus() == QProcess::NormalExit)
    {
        exitCode = child->exitCode();
        return 0;
    }

    if (!output.isEmpty())
        output += QLatin1Char('\n');
    // Read before StopProcess, since killing the child would replace a timeout error with a crash
    // error.
    output += child->errorString();
    StopProcess(*child);
    return 1;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

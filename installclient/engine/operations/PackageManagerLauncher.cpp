/*
 * Starts an external program without waiting for it and routes its output and end back to the
 * caller. The signals are connected before start, so that none is missed. The order of the
 * connections on finished matters: the remaining output is read, then the end is reported, then
 * the process is deleted.
 */
#include "installclient/engine/operations/PackageManagerLauncher.h"

#include "core/utils/ProcessLauncher.h"
#include "installclient/engine/EngineTexts.h"

#include <QPointer>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

void LaunchPackageManager(QObject* context, const QString& program, const QStringList& arguments,
    QString* output, ProcessEnded ended, ProcessNotStarted notStarted)
{
    std::unique_ptr<QProcess> created =
        Core::Utils::CreateQProcess(program, arguments, EngineTexts::WorkingFolder);
    if (!created)
    {
        notStarted(QString());
        return;
    }
    QProcess* process = created.release();
    auto collect = [process, output] {
        QByteArray bytes = process->readAllStandardOutput();
        // Text from the first zero byte of a chunk on is dropped: the bytes a, b, 0, c append only
        // ab. Later chunks are still appended.
        int const nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        *output += QString::fromUtf8(bytes);
    };
    QObject::connect(process, &QProcess::readyReadStandardOutput, context, collect);
    // Output that arrived with the end is read before the queued report.
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), context,
        collect, Qt::DirectConnection);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), context,
        ended, Qt::QueuedConnection);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
        &QObject::deleteLater, Qt::QueuedConnection);
    // A program that exists but cannot be run never sends finished.
    QObject::connect(
        process, &QProcess::errorOccurred, context,
        [process, notStarted](QProcess::ProcessError error) {
            // Other errors, such as a crash, are left to finished; reporting them here too would
            // call both callbacks.
            if (error != QProcess::FailedToStart)
                return;
            QString const reason = process->errorString();
            // The deletion tied to finished does not happen in this case, so it is requested here.
            process->deleteLater();
            notStarted(reason);
        },
        Qt::QueuedConnection);
    process->start(QIODevice::ReadWrite);
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller

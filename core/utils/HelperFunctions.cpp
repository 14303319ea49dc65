/*
 * Finds running processes through the exe links under /proc and asks them to end with SIGTERM. The
 * search feeds both the plain path list and the kill by name, which hands each pid found to
 * KillProcess and counts the successes. Nothing is kept between calls, so a result describes only
 * the moment /proc was read.
 */
#include "core/utils/HelperFunctions.h"

#include "core/Log.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

QList<ProcessInfo> SearchProcessesByFileName(const QStringList& names)
{
    QList<ProcessInfo> found;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries)
    {
        // Directories such as /proc/sys hold no exe link, so their empty target drops them here.
        const QString path = QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).symLinkTarget();
        if (path.isEmpty())
            continue;
        for (const QString& name : names)
        {
            // There is no break: a path containing two of the names is appended twice.
            if (path.contains(name, Qt::CaseSensitive))
                found.append(ProcessInfo{ path, entry.toInt(nullptr, 10) });
        }
    }
    return found;
}

QStringList GetProcessList(const QString& name)
{
    QStringList paths;
    for (const ProcessInfo& info : SearchProcessesByFileName(QStringList{ name }))
        paths.append(info.path);
    return paths;
}

bool KillProcess(int pid)
{
    // 0 and negative ids address whole process groups.
    if (pid < 1)
        return false;
    if (::kill(static_cast<pid_t>(pid), SIGTERM) == 0)
        return true;
    // Saved first, because the logging below may overwrite errno.
    const int error = errno;
    Log::LogWarning(QStringLiteral("Process with pid:%1 is not killed, last error:%2")
                        .arg(QString::number(pid), QString::number(error)));
    return false;
}

int KillProcessByName(const QString& name)
{
    int killed = 0;
    for (const ProcessInfo& info : SearchProcessesByFileName(QStringList{ name }))
    {
        // The self entries carry pid 0, which KillProcess refuses, so they are logged as not
        // killed and not counted.
        if (KillProcess(info.pid))
        {
            Log::LogMessage(QStringLiteral("Process '%1' is killed").arg(info.path));
            ++killed;
        }
        else
        {
            Log::LogWarning(QStringLiteral("Process '%1' is not killed").arg(info.path));
        }
    }
    return killed;
}

QString GetCurrentUserName()
{
    return GetCurrentUser();
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

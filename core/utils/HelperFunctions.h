#pragma once

#include "core/ProcessEnvironment.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// One running process that matched a search.
struct ProcessInfo
{
    QString path; // target of the process's /proc/<id>/exe link
    int pid = 0; // 0 for the named entries self and thread-self
};

// The processes whose executable path contains one of the names (case-sensitive
// substring), read from /proc in the listing's text order (case ignored), one entry per
// matching name. Processes whose executable cannot be read are not seen.
QList<ProcessInfo> SearchProcessesByFileName(const QStringList& names);

// The executable paths found by SearchProcessesByFileName({ name }), in its order.
QStringList GetProcessList(const QString& name);

// Sends the terminate signal to one process; does not wait for it to end. A pid below 1
// names no single process and gives false without a signal.
bool KillProcess(int pid);

// Terminates every process found for the name; returns how many were signalled.
int KillProcessByName(const QString& name);

// The value of USER, or "unknown_user" when it is unset or empty (same as GetCurrentUser
// of core/ProcessEnvironment.h).
QString GetCurrentUserName();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

/*
 * Maps log names to file paths under three schemes: the name unchanged, its last part in a fixed
 * folder, or a name composed from log id, base name and time stamp. Log asks the current policy
 * for a path when it opens a log, and UpdateLocation moves open logs to a policy's paths and then
 * stores a clone. Changing a policy object afterwards therefore has no effect on Log until it is
 * passed to UpdateLocation again.
 */
#include "core/LogNamingPolicy.h"

#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/ProcessEnvironment.h"

#include <QDateTime>
#include <QFileInfo>

#include <chrono>

namespace TarvoInstaller {
namespace Core {

std::unique_ptr<ILogNamingPolicy> LogNamingPolicyDirect::Clone() const
{
    return std::make_unique<LogNamingPolicyDirect>();
}

QString LogNamingPolicyDirect::FileName(const QString& name) const
{
    return name;
}

LogNamingPolicyFixedFolder::LogNamingPolicyFixedFolder(const QString& folder)
    : folder(folder)
{
}

void LogNamingPolicyFixedFolder::SetLogDir(const QString& newFolder)
{
    folder = newFolder;
}

std::unique_ptr<ILogNamingPolicy> LogNamingPolicyFixedFolder::Clone() const
{
    return std::make_unique<LogNamingPolicyFixedFolder>(folder);
}

QString LogNamingPolicyFixedFolder::FileName(const QString& name) const
{
    // Directories in the name are dropped, so /a/x.log and /b/x.log both map to x.log in the
    // folder.
    return IO::JoinPath(folder, QFileInfo(name).fileName());
}

LogNamingPolicyUnified::LogNamingPolicyUnified(const QString& logId)
    : baseFolder(QStringLiteral("%1/%2").arg(IO::GetTempLocation(),
        SafeUserFolderName(Utils::GetCurrentUser())))
    , logId(logId)
    , timestamp(QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd.hh.mm.ss.zzz")))
{
}

// For example, "a/b" becomes "a_b" and ".." becomes "__", while "a.b" keeps its dot.
QString LogNamingPolicyUnified::SafeUserFolderName(const QString& user)
{
    QString safe = user;
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size())
        safe.fill(QLatin1Char('_'));
    return safe;
}

void LogNamingPolicyUnified::SetLogDir(const QString& folder)
{
    logDir = folder;
}

QString LogNamingPolicyUnified::PrefixFolder(const QString& prefix) const
{
    return IO::JoinPath(baseFolder, prefix, timestamp);
}

// The slash after the base folder matters: without it, base /tmp/ann would also accept /tmp/anna.
// The check runs before the assignment, so a refusal leaves the old prefix.
bool LogNamingPolicyUnified::SetLogFolderPrefix(const QString& prefix)
{
    // The prefix comes from a manifest: its folder must stay inside the base folder.
    if (!prefix.isEmpty()
        && !PrefixFolder(prefix).startsWith(IO::JoinPath(baseFolder) + QLatin1Char('/')))
    {
        Log::LogError(QStringLiteral(
            "LogNamingPolicyUnified: Log folder prefix \"%1\" leads out of %2, refused")
                          .arg(prefix, baseFolder));
        return false;
    }
    logFolderPrefix = prefix;
    return true;
}

void LogNamingPolicyUnified::AddLogId(const QString& id)
{
    if (id.isEmpty())
        return;
    logId = logId.isEmpty() ? id : logId + QLatin1Char('.') + id;
}

QString LogNamingPolicyUnified::GetTimestamp() const
{
    return timestamp;
}

QString LogNamingPolicyUnified::GetLogDir() const
{
    if (!logDir.isEmpty())
        return logDir;
    if (!logFolderPrefix.isEmpty())
        return PrefixFolder(logFolderPrefix);
    return baseFolder;
}

std::unique_ptr<ILogNamingPolicy> LogNamingPolicyUnified::Clone() const
{
    // Copying keeps the time stamp; constructing anew would take the current time and change the
    // prefix folder.
    return std::make_unique<LogNamingPolicyUnified>(*this);
}

QString LogNamingPolicyUnified::FileName(const QString& name) const
{
    QString file;
    if (!logId.isEmpty())
        file += logId + QLatin1Char('.');
    // Only the last suffix goes: "user.log.txt" gives "user.log", and ".log" gives nothing, so its
    // part is left out.
    const QString baseName = QFileInfo(name).completeBaseName();
    if (!name.isEmpty() && !baseName.isEmpty())
        file += baseName + QLatin1Char('.');
    // The time stamp is the policy's; the three digits are the microseconds of this call,
    // so that names asked for within one millisecond differ.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // With a stamp ending in 678 and a microsecond count ending in 123, the name ends in
    // 678123.log.
    file += timestamp + QString::number(micros.count()).right(3) + QStringLiteral(".log");
    return IO::JoinPath(GetLogDir(), file);
}

} // namespace Core
} // namespace TarvoInstaller

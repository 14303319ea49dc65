/*
 * Deletes or renames package folders of the cache, and clears away set-aside folders whose process
 * has ended. Both removal functions first pass the folder through RemovableFolder and then work on
 * the canonical path it returns, not on the path they were given. SetAsideFolderTemplate and
 * RemoveAbandonedSetAsideFolders share a name prefix and find the parent of the cache root in the
 * same way, so a change to the name or place in one must be made in the other.
 */
#include "installclient/engine/CacheFolderRemoval.h"

#include "core/Log.h"
#include "installclient/engine/EngineTexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace InstallClient {

using namespace EngineTexts;

// An empty id is refused because, joined to a parent path, it would name the parent itself. The
// search for ".." is a substring test, so "1..2" is refused too.
bool IsSafeFolderName(const QString& objectId)
{
    return !objectId.isEmpty() && !objectId.contains(QLatin1Char('/'))
        && !objectId.contains(QLatin1String(".."));
}

namespace {

// The canonical path of a folder that may go, or an empty text after logging why not.
QString RemovableFolder(const QString& cacheFolder, const QString& cacheRoot,
    const QString& manifestName)
{
    QFileInfo const folder(cacheFolder);
    // A missing folder ends here without a warning, since there is nothing to refuse.
    if (!folder.exists() || QDir(cacheFolder).isRoot())
        return QString();
    QString refusal;
    QString const canonical = folder.canonicalFilePath();
    QString const root = QFileInfo(cacheRoot).canonicalFilePath();
    // This looks at the last path component; links higher up are resolved by the canonical path
    // and caught by the next test.
    if (folder.isSymLink())
        refusal = CacheIsLink;
    else if (root.isEmpty() || !canonical.startsWith(root + QLatin1Char('/')))
        refusal = CacheNotInsideRoot;
    else if (manifestName.isEmpty() || !QFileInfo(QDir(canonical).filePath(manifestName)).isFile())
        refusal = CacheWithoutManifest;
    if (!refusal.isEmpty())
    {
        Core::Log::LogWarning(ProductCacheRefused.arg(cacheFolder, refusal));
        return QString();
    }
    return canonical;
}

} // namespace

bool RemoveCacheFolder(const QString& cacheFolder, const QString& cacheRoot,
    const QString& manifestName)
{
    QString const canonical = RemovableFolder(cacheFolder, cacheRoot, manifestName);
    if (canonical.isEmpty())
        return false;
    Core::Log::LogMessage(RemovingProductCache);
    // False can also mean a partial deletion: removeRecursively goes on past entries it cannot
    // delete.
    return QDir(canonical).removeRecursively();
}

bool MoveCacheFolderAside(const QString& cacheFolder, const QString& cacheRoot,
    const QString& manifestName, const QString& destination)
{
    QString const canonical = RemovableFolder(cacheFolder, cacheRoot, manifestName);
    if (canonical.isEmpty())
        return false;
    Core::Log::LogMessage(RemovingProductCache);
    if (QDir().rename(canonical, destination))
        return true;
    // After a failed rename the folder is deleted, yet the result stays false. So false alone does
    // not tell the caller whether the folder is still there; true means that destination now holds
    // it.
    QDir(canonical).removeRecursively();
    return false;
}

namespace {

QString const SetAsidePrefix = QStringLiteral(".removed-");

// Signal 0 delivers nothing and just probes the process. ESRCH means that no such process exists,
// whereas EPERM means it runs under another user. The pid must be positive because kill treats 0
// and negative values as process groups; toLongLong gives 0 for a number too large, which
// therefore counts as not gone.
bool ProcessIsGone(qint64 pid)
{
    return pid > 0 && pid != QCoreApplication::applicationPid() && ::kill(pid_t(pid), 0) != 0
        && errno == ESRCH;
}

} // namespace

QString SetAsideFolderTemplate(const QString& cacheRoot)
{
    // With the root "/var/cache/pkg" and process 4321 this gives
    // "/var/cache/.removed-4321-XXXXXX"; QTemporaryDir replaces the X characters with a unique
    // ending.
    return QFileInfo(cacheRoot).absolutePath() + QLatin1Char('/') + SetAsidePrefix
        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
}

void RemoveAbandonedSetAsideFolders(const QString& cacheRoot)
{
    if (cacheRoot.isEmpty())
        return;
    // Escaped because the prefix holds a dot, which would otherwise match any character. Being
    // local, the expression is built on the first call, after SetAsidePrefix has been initialised.
    static QRegularExpression const name(QStringLiteral("^")
        + QRegularExpression::escape(SetAsidePrefix) + QStringLiteral("(\\d+)-"));
    QDir const parent(QFileInfo(cacheRoot).absolutePath());
    QFileInfoList const entries = parent.entryInfoList({ SetAsidePrefix + QLatin1Char('*') },
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (QFileInfo const& entry : entries)
    {
        QRegularExpressionMatch const match = name.match(entry.fileName());
        // The pid is captured from the name, so the match is tested first. If the pid has been
        // reused by a running process, the folder is kept for a later run.
        if (!match.hasMatch() || entry.isSymLink() || entry.ownerId() != ::geteuid()
            || !ProcessIsGone(match.captured(1).toLongLong()))
            continue;
        Core::Log::LogMessage(RemovingAbandonedSetAside.arg(entry.filePath()));
        if (!QDir(entry.filePath()).removeRecursively())
            Core::Log::LogWarning(AbandonedSetAsideNotRemoved.arg(entry.filePath()));
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller

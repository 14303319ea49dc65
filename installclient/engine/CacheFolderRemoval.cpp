#include "installclient/engine/CacheFolderRemoval.h"

#include "core/Log.h"
#include "installclient/engine/EngineTexts.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

using namespace EngineTexts;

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
    if (!folder.exists() || QDir(cacheFolder).isRoot())
        return QString();
    QString refusal;
    QString const canonical = folder.canonicalFilePath();
    QString const root = QFileInfo(cacheRoot).canonicalFilePath();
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
    QDir(canonical).removeRecursively();
    return false;
}

} // namespace InstallClient
} // namespace TarvoInstaller

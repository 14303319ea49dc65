/*
 * Decides by comparing path text whether a folder may be removed and whether a listed name stays
 * inside it. SelfRemovalRefusal runs its tests in order, and the first that matches gives the
 * reason. SelfRemovalEntry then maps each name to a clean path, or to an empty string when it is
 * to be left alone.
 */
#include "app/SelfRemovalPaths.h"

#include "metavariables/StandardLocationSearcher.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Expects a cleaned path, as the comparison is exact: "/usr/" would not match "/usr".
bool IsSystemFolder(const QString& path)
{
    static const QStringList folders{ QStringLiteral("/bin"), QStringLiteral("/boot"),
        QStringLiteral("/dev"), QStringLiteral("/etc"), QStringLiteral("/home"),
        QStringLiteral("/lib"), QStringLiteral("/lib32"), QStringLiteral("/lib64"),
        QStringLiteral("/libx32"), QStringLiteral("/media"), QStringLiteral("/mnt"),
        QStringLiteral("/opt"), QStringLiteral("/proc"), QStringLiteral("/root"),
        QStringLiteral("/run"), QStringLiteral("/sbin"), QStringLiteral("/srv"),
        QStringLiteral("/sys"), QStringLiteral("/tmp"), QStringLiteral("/usr"),
        QStringLiteral("/var"), QStringLiteral("/usr/local") };
    static const QStringList localFolders{ QStringLiteral("bin"), QStringLiteral("etc"),
        QStringLiteral("games"), QStringLiteral("include"), QStringLiteral("lib"),
        QStringLiteral("libexec"), QStringLiteral("man"), QStringLiteral("sbin"),
        QStringLiteral("share"), QStringLiteral("src") };
    if (folders.contains(path))
        return true;
    // Every direct child of /usr and /var (/usr/lib, /var/log, ...), and the standard ones
    // of /usr/local; a product's own folder there (/usr/local/product) may go.
    const QFileInfo info(path);
    // "/usr/lib" has the parent "/usr" and is refused; "/usr/lib/product" has the parent
    // "/usr/lib" and passes.
    const QString parent = info.path();
    return parent == QLatin1String("/usr") || parent == QLatin1String("/var")
        || (parent == QLatin1String("/usr/local") && localFolders.contains(info.fileName()));
}

bool IsInside(const QString& path, const QString& folder)
{
    // The added slash keeps "/opt/product2" from counting as inside "/opt/product", and keeps a
    // folder from being inside itself.
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

bool IsHomeOrHoldsIt(const QString& path)
{
    for (const QString& home : { QDir::homePath(), MetaVariables::GetEffectiveUserHomeDir() })
    {
        if (home.isEmpty())
            continue;
        const QString cleanHome = QDir::cleanPath(home);
        // With the home "/data/users/u1", both that folder and "/data/users" match, but
        // "/data/users/u1/app" does not.
        if (path == cleanHome || IsInside(cleanHome, path))
            return true;
    }
    return false;
}

} // namespace

QString SelfRemovalRefusal(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QStringLiteral("not an absolute path");
    // Has to run before cleanPath, which would fold "/opt/a/../b" into "/opt/b" and hide the "..".
    // Whole parts are compared, so a folder called "a..b" passes.
    if (path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("it contains \"..\"");
    const QString clean = QDir::cleanPath(path);
    if (clean == QLatin1String("/") || IsSystemFolder(clean))
        return QStringLiteral("a system folder");
    if (IsHomeOrHoldsIt(clean))
        return QStringLiteral("the home folder");
    return QString();
}

QString SelfRemovalEntry(const QString& name, const QString& folder)
{
    if (name.isEmpty())
        return QString();
    const QString joined = QDir::isAbsolutePath(name) ? name : folder + QLatin1Char('/') + name;
    // A ".." in the name is accepted as long as the cleaned result stays inside: "bin/../x"
    // becomes folder/x, while "../x" gives an empty string.
    return IsInside(joined, folder) ? QDir::cleanPath(joined) : QString();
}

} // namespace InstallClient
} // namespace TarvoInstaller

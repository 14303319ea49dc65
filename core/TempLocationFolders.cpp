/*
 * Splits a path into the chain of folders between the temporary location and its end, by comparing
 * cleaned text rather than asking the disk for each folder.
 */
#include "core/TempLocationFolders.h"

#include "core/PathFunctions.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace Core {
namespace IO {

namespace {

QString CleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QStringList TempLocationRoots()
{
    const QString named = CleanAbsolute(GetTempLocation());
    const QString resolved = QFileInfo(named).canonicalFilePath();
    QStringList roots{ named };
    if (!resolved.isEmpty() && resolved != named)
        roots << resolved;
    return roots;
}

QStringList FoldersBelowTempLocation(const QString& path)
{
    const QString clean = CleanAbsolute(path);
    for (const QString& root : TempLocationRoots())
    {
        // The closing separator keeps "/tmpfoo/x" from counting as below "/tmp".
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (!clean.startsWith(prefix) || clean.size() == prefix.size())
            continue;
        QStringList folders;
        // Starts empty for "/" because each part brings its own separator. From "/tmp", the path
        // "/tmp/a/b" yields "/tmp/a" and "/tmp/a/b", so the last component is listed too.
        QString current = root == QLatin1String("/") ? QString() : root;
        for (const QString& part : clean.mid(prefix.size()).split(QLatin1Char('/')))
        {
            current += QLatin1Char('/') + part;
            folders << current;
        }
        return folders;
    }
    return {};
}

} // namespace IO
} // namespace Core
} // namespace TarvoInstaller

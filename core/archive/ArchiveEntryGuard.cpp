#include "core/archive/ArchiveEntryGuard.h"

#include "core/CoreException.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <archive_entry.h>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

namespace {

[[noreturn]] void Refuse(const QString& name, const QString& why)
{
    throw CoreException(QStringLiteral("extractWithFilter: entry '%1' refused: %2").arg(name, why));
}

// Resolves target against the folder of name without touching the disk; false when
// the walk climbs above the root.
bool StaysInside(const QString& name, const QString& target)
{
    QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        parts.removeLast();
    int depth = 0;
    for (const QString& part : parts)
        depth += (part == QLatin1String(".")) ? 0 : 1;
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    {
        if (part == QLatin1String("."))
            continue;
        depth += (part == QLatin1String("..")) ? -1 : 1;
        if (depth < 0)
            return false;
    }
    return true;
}

// Refuses the name when one of its folders below root, and with last set the name's own
// place too, is a symbolic link.
void CheckNoLinksOnTheWay(const QString& root, const QString& entry, const QString& name, bool last)
{
    QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!last && !parts.isEmpty())
        parts.removeLast();
    QString path = QDir(root).absolutePath();
    for (const QString& part : parts)
    {
        path += QLatin1Char('/') + part;
        if (QFileInfo(path).isSymLink())
            Refuse(entry, QStringLiteral("'%1' is a symbolic link").arg(path));
    }
}

} // namespace

bool IsUnsafeEntryName(const QString& name)
{
    if (name.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(name))
        return true;
    return name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

void GuardEntryLinks(const QString& root, const QString& name, archive_entry* entry)
{
    const unsigned type = archive_entry_filetype(entry);
    if (type == AE_IFCHR || type == AE_IFBLK)
        Refuse(name, QStringLiteral("device nodes are not extracted"));
    if (type == AE_IFLNK)
    {
        const char* raw = archive_entry_symlink(entry);
        const QString target = raw ? QString::fromUtf8(raw) : QString();
        if (QDir::isAbsolutePath(target) || !StaysInside(name, target))
            Refuse(name,
                QStringLiteral("link target '%1' leads out of the destination").arg(target));
    }
    const char* hardlink = archive_entry_hardlink(entry);
    if (hardlink)
    {
        const QString target = QString::fromUtf8(hardlink);
        if (IsUnsafeEntryName(target))
            Refuse(name,
                QStringLiteral("link target '%1' leads out of the destination").arg(target));
        // link(2) follows links on the way, and metadata set on the new name lands on the
        // shared file: its whole path must be free of links.
        CheckNoLinksOnTheWay(root, name, target, true);
        const QByteArray path = QDir(root).absoluteFilePath(target).toUtf8();
        archive_entry_set_hardlink(entry, path.constData());
    }
}

void GuardAgainstLinkedParents(const QString& root, const QString& name, unsigned type)
{
    // The library replaces a link standing where a file goes, but follows one standing
    // where a folder goes, and would set that folder's metadata through it.
    CheckNoLinksOnTheWay(root, name, name, type == AE_IFDIR);
}

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

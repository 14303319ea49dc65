#include "core/archive/ArchiveEntryGuard.h"

#include "core/CoreException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <archive_entry.h>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

namespace {

[[noreturn]] void Refuse(const QString& name, const QString& why)
{
    throw CoreException(QStringLiteral("extractWithFilter: entry '%1' refused: %2").arg(name, why));
}

// Links followed in one resolution before it counts as a loop, as the kernel does.
constexpr int maxLinksFollowed = 40;

QStringList PartsOf(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The target of the symbolic link at path, or a null text when path is no symbolic link.
QString LinkTargetOnDisk(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (::lstat(native.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return QString();
    QByteArray target(static_cast<int>(qMax<qint64>(status.st_size, PATH_MAX)) + 1, '\0');
    const ssize_t size = ::readlink(native.constData(), target.data(), target.size());
    if (size < 0)
        return QString();
    return QFile::decodeName(target.left(static_cast<int>(size)));
}

[[noreturn]] void RefuseLinkTarget(const QString& name, const QString& target)
{
    Refuse(name, QStringLiteral("link target '%1' leads out of the destination").arg(target));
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

LinkGuard::LinkGuard(const QString& root)
    : root(QDir(root).absolutePath())
{
}

bool LinkGuard::StaysInside(const QString& name, const QString& target, const QString& pending,
    const QString& pendingTarget, QSet<QString>& passed) const
{
    // From the root through the link's own folders, then along the target.
    QStringList place;
    QStringList rest = PartsOf(name);
    if (!rest.isEmpty())
        rest.removeLast();
    rest += PartsOf(target);
    int followed = 0;
    while (!rest.isEmpty())
    {
        const QString part = rest.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
        {
            if (place.isEmpty())
                return false;
            place.removeLast();
            continue;
        }
        place.append(part);
        const QString relative = place.join(QLatin1Char('/'));
        passed.insert(relative);
        const QString link = relative == pending
            ? pendingTarget
            : LinkTargetOnDisk(root + QLatin1Char('/') + relative);
        if (link.isNull())
            continue;
        if (++followed > maxLinksFollowed || QDir::isAbsolutePath(link))
            return false;
        place.removeLast();
        rest = PartsOf(link) + rest;
    }
    return true;
}

void LinkGuard::CheckSymbolicLink(const QString& name, const QString& target)
{
    const QString normalized = PartsOf(name).join(QLatin1Char('/'));
    QSet<QString> passed;
    if (QDir::isAbsolutePath(target)
        || !StaysInside(normalized, target, normalized, target, passed))
        RefuseLinkTarget(name, target);
    // A link written where an earlier link's resolution passed (a plain place, or a link
    // that this one replaces) changes where that link leads.
    if (traversed.contains(normalized))
    {
        for (const auto& [earlier, earlierTarget] : links)
        {
            if (!StaysInside(earlier, earlierTarget, normalized, target, passed))
                RefuseLinkTarget(name, target);
        }
    }
    traversed.unite(passed);
    links.append(qMakePair(normalized, target));
}

void LinkGuard::Check(const QString& name, archive_entry* entry)
{
    const unsigned type = archive_entry_filetype(entry);
    if (type == AE_IFCHR || type == AE_IFBLK)
        Refuse(name, QStringLiteral("device nodes are not extracted"));
    if (type == AE_IFLNK)
    {
        const char* raw = archive_entry_symlink(entry);
        CheckSymbolicLink(name, raw ? QString::fromUtf8(raw) : QString());
    }
    const char* hardlink = archive_entry_hardlink(entry);
    if (hardlink)
    {
        const QString target = QString::fromUtf8(hardlink);
        if (IsUnsafeEntryName(target))
            RefuseLinkTarget(name, target);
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

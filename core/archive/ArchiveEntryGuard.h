#pragma once

// Checks that keep an extracted entry inside its destination folder.

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

struct archive_entry;

namespace TarvoInstaller {
namespace Core {
namespace Archive {

// True when the name is absolute or has a ".." component.
bool IsUnsafeEntryName(const QString& name);

// The symbolic links of one extraction below one root. A link's target is resolved through
// the links that stand below the root (those this extraction wrote and those that were there),
// so that a chain of links that each look inside cannot lead out.
class LinkGuard
{
public:
    explicit LinkGuard(const QString& root);

    // Throws Core::CoreException when the entry must not be written: a symbolic link whose
    // target is absolute or resolves to a place outside the root, or one that would make a
    // link written before lead out; a hard link to an absolute or ".." name, or through a
    // link; a device node. A hard link's target is rewritten to its path below the root,
    // since the library resolves it against the working directory otherwise.
    void Check(const QString& name, archive_entry* entry);

private:
    // Resolves target from the folder of name, with pending (a link not written yet) taken
    // for a link to pendingTarget; false when the walk leaves the root. Every place passed
    // through goes into traversed.
    bool StaysInside(const QString& name, const QString& target, const QString& pending,
        const QString& pendingTarget, QSet<QString>& traversed) const;
    void CheckSymbolicLink(const QString& name, const QString& target);

    QString root;
    QList<QPair<QString, QString>> links;
    QSet<QString> traversed;
};

// Throws Core::CoreException when a folder between root and the entry's place (for a
// folder entry, also that place) is a symbolic link: writing through it could reach
// outside root, since a chain of links can lead out where no single link does.
void GuardAgainstLinkedParents(const QString& root, const QString& name, unsigned type);

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

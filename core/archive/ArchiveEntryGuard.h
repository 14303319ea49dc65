#pragma once

// Checks that keep an extracted entry inside its destination folder.

#include <QString>

struct archive_entry;

namespace TarvoInstaller {
namespace Core {
namespace Archive {

// True when the name is absolute or has a ".." component.
bool IsUnsafeEntryName(const QString& name);

// Throws Core::CoreException when the entry must not be written: a symbolic link whose
// target is absolute or climbs out of root, a hard link to an absolute or ".." name, or
// a device node. A hard link's target is rewritten to its path below root, since the
// library resolves it against the working directory otherwise.
void GuardEntryLinks(const QString& root, const QString& name, archive_entry* entry);

// Throws Core::CoreException when a folder between root and the entry's place (for a
// folder entry, also that place) is a symbolic link: writing through it could reach
// outside root, since a chain of links can lead out where no single link does.
void GuardAgainstLinkedParents(const QString& root, const QString& name, unsigned type);

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

#pragma once

// The path checks of self-removal: which folders may be removed at all, and which listed
// files lie inside the folder being removed.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

// Why path may not be removed: not absolute, with a ".." part, "/", a system folder, the home
// folder or a folder that holds it. Empty when it may be.
QString SelfRemovalRefusal(const QString& path);

// A listed file name (relative to folder, or absolute) as a clean absolute path inside
// folder; empty when the name leads out of folder or names folder itself. Lexical only: the
// remover refuses symbolic links that lead out.
QString SelfRemovalEntry(const QString& name, const QString& folder);

} // namespace InstallClient
} // namespace TarvoInstaller

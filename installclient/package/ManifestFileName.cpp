/*
 * Rejects manifest-supplied file names by throwing, so a caller can join the name to a folder once
 * the call returns.
 */
#include "installclient/package/ManifestFileName.h"

#include "core/CoreException.h"
#include "core/archive/ArchiveEntryGuard.h"
#include "installclient/package/PackageTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

void CheckManifestFileName(const QString& name, const QString& manifestPath)
{
    // Empty is tested separately because joining it would name the folder itself.
    if (name.isEmpty() || Core::Archive::IsUnsafeEntryName(name))
        throw Core::CoreException(
            QString::fromLatin1(Texts::unsafeFileName).arg(name, manifestPath));
}

} // namespace InstallClient
} // namespace TarvoInstaller

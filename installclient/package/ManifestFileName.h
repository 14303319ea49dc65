#pragma once

// File names that manifests give for payloads and other manifests are joined under the
// manifest's folder, so they must stay inside it.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

// Throws Core::CoreException for an empty or absolute name or one with a ".." component;
// manifestPath names the manifest in the message.
void CheckManifestFileName(const QString& name, const QString& manifestPath);

} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

// A channel manifest: references to packages (each naming a package manifest) and to
// further manifests, read by the update check.

#include "core/Version.h"
#include "datamodel/Manifest.h"
#include "datamodel/ManifestIdentitySet.h"
#include "datamodel/ManifestReference.h"

#include <QString>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {

class ChannelManifest : public Manifest
{
public:
    // Kind channelmanifest, null manifest version, no references.
    ChannelManifest();

    // Parsed as a Core::Version first; a bad text throws Core::LogicErrorException and
    // the version stays as it was.
    void SetManifestVersion(QString const& version);
    // Each list is keyed on its own, ids as exact text and versions by Core::Version
    // equality; kind is not compared. Includes are keyed on id and version, packages on id,
    // version and language. A repeated reference is dropped with a warning and the first
    // stays. An empty pointer is ignored.
    void PushBackInclude(std::shared_ptr<ManifestReference> const& include);
    void PushBackPackage(std::shared_ptr<ManifestReference> const& package);

    Core::Version GetManifestVersion() const { return manifestVersion; }
    QVector<std::shared_ptr<ManifestReference>> GetIncludes() const { return includes; }
    QVector<std::shared_ptr<ManifestReference>> GetPackages() const { return packages; }

private:
    Core::Version manifestVersion;
    QVector<std::shared_ptr<ManifestReference>> includes;
    QVector<std::shared_ptr<ManifestReference>> packages;
    ManifestIdentitySet packageIdentities;
};

} // namespace DataModel
} // namespace TarvoInstaller

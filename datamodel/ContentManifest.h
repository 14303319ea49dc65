#pragma once

// One piece of a package's content: payload files, whole component and product manifests,
// and references to further content or channel manifests. A plain value without virtual
// operations; includes and packages are shared with whoever takes them out.

#include "core/Version.h"
#include "datamodel/Manifest.h"
#include "datamodel/ManifestIdentitySet.h"
#include "datamodel/ManifestReference.h"
#include "datamodel/Payload.h"
#include "datamodel/UnifiedPackageManifest.h"

#include <QString>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {

class ContentManifest : public Manifest
{
public:
    // Kind contentmanifest, null versions, empty lists.
    ContentManifest();

    // Parsed into a Core::Version first; a bad text throws Core::LogicErrorException and
    // the version stays as it was.
    void SetManifestVersion(QString const& version);
    void SetMinimalPackageManagerVersion(QString const& version);

    // The keyed push-backs drop a repeated entry with one warning and keep the first:
    // payloads by file name (exact), includes by id, version and kind, packages by id,
    // version and language (kind is not compared). Null pointers are dropped silently.
    void PushBackPayload(Payload const& payload);
    void PushBackInclude(std::shared_ptr<ManifestReference> const& include);
    void PushBackPackage(std::shared_ptr<UnifiedPackageManifest> const& package);

    Core::Version GetManifestVersion() const { return manifestVersion; }
    Core::Version GetMinimalPackageManagerVersion() const { return minimalPackageManagerVersion; }
    QVector<Payload> GetPayloads() const { return payloads; }
    QVector<std::shared_ptr<ManifestReference>> GetIncludes() const { return includes; }
    QVector<std::shared_ptr<UnifiedPackageManifest>> GetPackages() const { return packages; }

private:
    Core::Version manifestVersion;
    Core::Version minimalPackageManagerVersion;
    QVector<Payload> payloads;
    QVector<std::shared_ptr<ManifestReference>> includes;
    QVector<std::shared_ptr<UnifiedPackageManifest>> packages;
    ManifestIdentitySet packageIdentities;
};

} // namespace DataModel
} // namespace TarvoInstaller

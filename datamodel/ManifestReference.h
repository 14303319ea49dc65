#pragma once

// A manifest named by its header without being contained: the files it is obtained from
// and, for channel manifests, the package versions it concerns. The kind is that of the
// manifest it names; the constructor sets none.

#include "core/VersionRange.h"
#include "datamodel/Manifest.h"
#include "datamodel/Payload.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class ManifestReference : public Manifest
{
public:
    // No payloads; a package version range that matches every version.
    ManifestReference();

    // A payload whose file name (case-sensitive) is already held is dropped with a
    // warning; the first one stays.
    void PushBackPayload(Payload const& payload);
    // Parsed as a Core::VersionRange first; a malformed text throws
    // Core::LogicErrorException and the range stays as it was.
    void SetPackageVersion(QString const& range);

    QVector<Payload> GetPayloads() const { return payloads; }
    Core::VersionRange GetPackageVersion() const { return packageVersion; }

private:
    QVector<Payload> payloads;
    Core::VersionRange packageVersion;
};

} // namespace DataModel
} // namespace TarvoInstaller

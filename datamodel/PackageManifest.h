#pragma once

// The top document of a product package: the format and installer versions it needs, the
// product line, the release kind, the build and publication dates, the product manifests
// it carries and the further manifests it includes.

#include "core/Version.h"
#include "datamodel/Enumerations.h"
#include "datamodel/Manifest.h"
#include "datamodel/ManifestIdentitySet.h"
#include "datamodel/ManifestReference.h"
#include "datamodel/UnifiedPackageManifest.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace DataModel {

class PackageManifest : public Manifest
{
public:
    // Kind packagemanifest, default versions, empty texts, release gold, null dates, no
    // packages and no includes.
    PackageManifest();

    // Parsed as a Core::Version first; a bad text throws Core::LogicErrorException and
    // the member keeps its value.
    void SetManifestVersion(QString const& version);
    void SetMinimalInstallerVersion(QString const& version);
    // Stored unchanged.
    void SetProductDisplayVersion(QString const& value) { productDisplayVersion = value; }
    void SetProductLineId(QString const& value) { productLineId = value; }
    void SetProductLineVersion(QString const& value) { productLineVersion = value; }
    void SetProductLineName(QString const& value) { productLineName = value; }
    void SetProductRelease(ReleaseType const& value) { productRelease = value; }
    // ISO 8601 (Qt::ISODate); a text that gives no valid date and time throws
    // Core::LogicErrorException "Incorrect build date: " / "Incorrect post date: " + text,
    // and the member keeps its value.
    void SetBuildDate(QString const& date);
    void SetPostDate(QString const& date);
    // Appended without any comparison: the same reference may be held twice.
    void PushBackInclude(std::shared_ptr<ManifestReference> const& reference);
    // Keyed on id, version (Core::Version equality) and language: a repeated package is
    // dropped with a warning and the first stays. An empty pointer is ignored.
    void PushBackPackage(std::shared_ptr<UnifiedPackageManifest> const& package);

    Core::Version GetManifestVersion() const { return manifestVersion; }
    Core::Version GetMinimalInstallerVersion() const { return minimalInstallerVersion; }
    QString GetProductDisplayVersion() const { return productDisplayVersion; }
    QString GetProductLineId() const { return productLineId; }
    QString GetProductLineVersion() const { return productLineVersion; }
    QString GetProductLineName() const { return productLineName; }
    ReleaseType GetProductRelease() const { return productRelease; }
    QDateTime GetBuildDate() const { return buildDate; }
    // ISO 8601; empty for a null date.
    QString GetBuildDateString() const;
    QDateTime GetPostDate() const { return postDate; }
    QString GetPostDateString() const;
    QVector<std::shared_ptr<ManifestReference>> GetIncludes() const { return includes; }
    QVector<std::shared_ptr<UnifiedPackageManifest>> GetPackages() const { return packages; }

private:
    Core::Version manifestVersion;
    Core::Version minimalInstallerVersion;
    QString productDisplayVersion;
    QString productLineId;
    QString productLineVersion;
    QString productLineName;
    ReleaseType productRelease = ReleaseType::Gold;
    QDateTime buildDate;
    QDateTime postDate;
    QVector<std::shared_ptr<ManifestReference>> includes;
    QVector<std::shared_ptr<UnifiedPackageManifest>> packages;
    ManifestIdentitySet packageIdentities;
};

} // namespace DataModel
} // namespace TarvoInstaller

#pragma once

// The manifest of a folder that a product was downloaded into for a later offline
// installation: the product to start with, the display texts, and the headers of the
// items downloaded into the folder.

#include "core/Version.h"
#include "datamodel/Display.h"
#include "datamodel/Manifest.h"
#include "datamodel/StartupProduct.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class DownloadConfigurationManifest : public Manifest
{
public:
    // Kind downloadconfig, null manifest version, empty start-up product, display and list.
    DownloadConfigurationManifest();

    // Parsed into a Core::Version first; a bad text throws and the version stays.
    void SetManifestVersion(QString const& text);
    void SetStartupProduct(StartupProduct const& product) { startupProduct = product; }
    void SetDisplay(Display const& value) { display = value; }
    // A header equal to one held in id (case-sensitive), version (metadata ignored) and
    // language is dropped with a warning; the first one stays.
    void PushBackPackage(Manifest const& package);

    Core::Version GetManifestVersion() const { return manifestVersion; }
    StartupProduct GetStartupProduct() const { return startupProduct; }
    Display GetDisplay() const { return display; }
    QVector<Manifest> GetPackages() const { return packages; }

private:
    Core::Version manifestVersion;
    StartupProduct startupProduct;
    QVector<Manifest> packages;
    Display display;
};

} // namespace DataModel
} // namespace TarvoInstaller

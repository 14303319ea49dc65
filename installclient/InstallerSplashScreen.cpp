// The splash image: the active product's embedded one, else the installer's common one.

#include "installclient/Installer.h"

#include "core/Log.h"
#include "datamodel/InstallerManifest.h"
#include "datamodel/MediaResource.h"
#include "installclient/SessionTexts.h"
#include "installclient/product/Product.h"

#include <QFileInfo>
#include <QUrl>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// The product's and the installer's manifest are both read through here, so either image follows
// the current localized resource.
DataModel::MediaResource SplashOf(const DataModel::UnifiedPackageManifest& manifest)
{
    return manifest.GetDisplay().GetCurrentLocalizedResource().GetSplashScreen();
}

// The file named by resource, as a "file:" URL; false when it gives none.
bool ReadSplashFile(const DataModel::MediaResource& resource, QString& out,
    MetaVariables::MetaVariablesManager& manager)
{
    // Each of the three checks below logs its own warning and returns false before out is touched,
    // which leaves the caller free to fall back to the embedded data.
    bool resolved = false;
    const QString path = manager.ResolveAllNames(resource.GetFileName(), resolved);
    if (!resolved)
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::splashUnresolved).arg(path));
        return false;
    }
    if (path.isEmpty())
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::splashNameAbsent));
        return false;
    }
    if (!QFileInfo(path).isFile())
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::splashFileMissing));
        return false;
    }
    out = QUrl::fromLocalFile(path).toString();
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::splashProvided).arg(out));
    return true;
}

} // namespace

// Tries the file first and the embedded data second. A null manager skips the file altogether,
// since its name could not be resolved. The result is valid only when true is returned: on false,
// out has been overwritten with an empty string.
bool readSplashscreenFromResource(const DataModel::MediaResource& resource, QString& out,
    MetaVariables::MetaVariablesManager* manager)
{
    if (!resource.GetFileName().isEmpty() && manager && ReadSplashFile(resource, out, *manager))
        return true;
    out = resource.GetBase64();
    if (out.isEmpty())
        return false;
    // Added only when missing, because the manifest may hold the data with or without the prefix,
    // and a doubled prefix would spoil the image text.
    const QString prefix = QString::fromLatin1(SessionTexts::splashPngPrefix);
    if (!out.startsWith(prefix))
        out.prepend(prefix);
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::splashBase64));
    return true;
}

// The product is asked with a null manager, so only its embedded image counts and a file name in
// its manifest is ignored. A product without a manifest or without an image is logged and falls
// through to the installer's manifest, which may name a file.
QString Installer::GetSplashScreen() const
{
    QString splash;
    if (activeProduct)
    {
        const DataModel::UnifiedPackageManifest* manifest = activeProduct->GetProductManifest();
        if (!manifest)
        {
            Core::Log::LogWarning(QString::fromLatin1(SessionTexts::splashNoProductManifest));
        }
        else if (readSplashscreenFromResource(SplashOf(*manifest), splash, nullptr))
        {
            Core::Log::LogMessage(
                QString::fromLatin1(SessionTexts::splashProductRead).arg(manifest->GetId()));
            return splash;
        }
        else
        {
            Core::Log::LogMessage(
                QString::fromLatin1(SessionTexts::splashProductAbsent).arg(manifest->GetId()));
        }
    }
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::splashReadingCommon));
    if (readSplashscreenFromResource(SplashOf(*installerManifest), splash,
            metaVariablesManager.get()))
    {
        Core::Log::LogMessage(
            QString::fromLatin1(SessionTexts::splashCommonRead).arg(installerManifest->GetId()));
        return splash;
    }
    // Reaching this point is no error: the caller gets an empty string and has to cope with having
    // no image.
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::splashNone));
    return QStringLiteral("");
}

} // namespace InstallClient
} // namespace TarvoInstaller

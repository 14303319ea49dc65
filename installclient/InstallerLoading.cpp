// Configuration manifests, package folders, the installer cache and reloading.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/utils/AdminRights.h"
#include "core/utils/Signature.h"
#include "datamodel/InstallerManifest.h"
#include "installclient/SessionTexts.h"
#include "installclient/engine/strategies/BaseStrategy.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "installclient/product/PackageManager.h"
#include "installclient/product/Product.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Fills the session's pools with packages and their products, and builds the package manager that
// knows what is installed. LoadConfigurationManifests has to come first, because loading products
// fails without the package manager. After that, LoadPackage reads one given folder and
// LoadInstallerCache reads the subfolders of the cache; both go through CreatePackage, which
// checks the folder and then registers its products. Reload throws both pools away and repeats
// these steps with the remembered package path.
bool IsEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

// Reports expected failures as return codes. The rights are checked first, so that without them no
// package manager is created.
Core::ReturnCode Installer::LoadConfigurationManifests()
{
    if (GetAdminRightsRequired() && !Core::Utils::HasAdminRights())
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::adminRightsRequired));
        return Core::ReturnCode::AdminRightsRequired;
    }
    // The first package entry of the installer manifest describes the package manager itself; a
    // missing or null entry makes the session unusable.
    const auto packages = installerManifest->GetPackages();
    if (packages.isEmpty() || !packages.first())
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::packageManagerSectionEmpty));
        return Core::ReturnCode::Error;
    }
    auto created =
        std::make_unique<PackageManager>(packages.first().get(), metaVariablesManager.get());
    packageManager = std::move(created);
    // Must follow the assignment above, since it looks in the package manager's database for a
    // cache chosen earlier.
    SetDownloadCacheLocation();
    return Core::ReturnCode::Success;
}

// The location is rendered before it is joined with the manifest id, and the joined path is
// rendered again, so variables in the id are replaced as well. A location of /var/cache/app and
// the id demo give /var/cache/app/demo.
QString Installer::GetInstallerCacheFolder() const
{
    const QString location =
        MetaVariables::Render(installerManifest->GetInstallerCacheLocation().GetCurrent(),
            *metaVariablesManager);
    return MetaVariables::Render(QDir(location).filePath(installerManifest->GetId()),
        *metaVariablesManager);
}

void Installer::LoadInstallerCache()
{
    const QString folder = GetInstallerCacheFolder();
    // A missing or empty cache is the normal state before the first installation, so it is noted
    // as a message and not as an error.
    if (!QFileInfo(folder).isDir() || IsEmptyFolder(folder))
    {
        Core::Log::LogMessage(QString::fromLatin1(SessionTexts::cacheEmpty));
        return;
    }
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::cacheFound).arg(folder));
    const QStringList subfolders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : subfolders)
    {
        // The try block sits inside the loop, so a folder that cannot be loaded is logged and the
        // remaining ones are still read.
        try
        {
            CreatePackage(QDir(folder).filePath(name));
        }
        catch (const Core::CoreException&)
        {
            Core::Log::LogUserInterfaceError(QString::fromLatin1(SessionTexts::loadPackageFailed));
        }
    }
}

// Unlike the cache loop, a failure is passed on to the caller, because this one package was asked
// for by path.
void Installer::LoadPackage(const QString& path)
{
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::loadPackage).arg(path));
    try
    {
        CreatePackage(path);
    }
    catch (const Core::CoreException&)
    {
        Core::Log::LogUserInterfaceError(QString::fromLatin1(SessionTexts::loadPackageFailed));
        throw;
    }
    // Stored only after success, so Reload does not come back to a folder that failed to load.
    packagePath = path;
}

// The folder must exist, must not be empty and must contain the package manifest; otherwise an
// exception is thrown. The returned package belongs to packagesPool and is valid until Reload
// replaces that pool.
Package* Installer::CreatePackage(const QString& path)
{
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::createPackage).arg(path));
    const QDir folder(path);
    const QString manifestFile = folder.filePath(Core::packageManifestFileName());
    if (!folder.exists() || IsEmptyFolder(path) || !QFileInfo(manifestFile).isFile())
        throw Core::IO::IOException(QString::fromLatin1(SessionTexts::noPackageManifest).arg(path));
    // Done before the package object is created, so a manifest that fails the check does not enter
    // the pool.
    if (!Core::Utils::Signature::Verify(manifestFile, nullptr))
    {
        Core::Log::LogUserInterfaceError(
            QString::fromLatin1(SessionTexts::signatureFailed).arg(manifestFile));
        throw Core::IO::IOException(
            QString::fromLatin1(SessionTexts::invalidPackageSignature).arg(manifestFile));
    }
    Package* package = packagesPool->NewObject(manifestFile, metaVariablesManager);
    const QString downloadConfig = folder.filePath(Core::downloadConfigurationManifestFileName());
    // The download configuration and the state manifest are optional. They are set before the
    // products are loaded, so that the package is complete by then.
    if (QFileInfo::exists(downloadConfig))
        package->SetDownloadConfig(downloadConfig);
    const QString stateManifest = folder.filePath(Core::stateManifestFileName());
    if (QFileInfo::exists(stateManifest))
        package->SetStateManifest(stateManifest);
    LoadProductsFromPackage(package);
    return package;
}

void Installer::LoadProductsFromPackage(Package* package)
{
    // The installed state comes from the package manager's database.
    if (!packageManager)
        throw Core::InvalidOperationException(QString::fromLatin1(SessionTexts::noPackageManager));
    for (const auto& manifest : package->GetPackages())
    {
        if (!manifest || manifest->GetType() != DataModel::ManifestType::Product)
            continue;
        Product* product = productsPool->NewObject(package, manifest.get());
        if (!product)
        {
            Core::Log::LogError(QString::fromLatin1(SessionTexts::productPoolFailed));
            continue;
        }
        // Qt::UniqueConnection keeps the signal from being relayed twice should the pool return a
        // product that is already connected.
        connect(product, &Product::ProductDataLoadingStarted, this,
            &IInstaller::ProductDataLoadingStarted, Qt::UniqueConnection);
        // Has to run before GetIsInstalled is asked. A product the database does not report as
        // installed gets its status from the package content instead; the installed size is filled
        // in for both kinds.
        packageManager->FillProductStatus(*product);
        PackageContent& content = PackageContent::Of(*package);
        if (!product->GetIsInstalled())
            content.FillProductStatus(product);
        content.FillProductInstalledSize(product);
    }
}

// The active product is dropped first because it points into the pools. Products go before
// packages, since they were created with pointers to them. Pointers to products or packages
// obtained earlier are invalid afterwards.
void Installer::Reload()
{
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::reloadStarted));
    SetActiveProduct(nullptr);
    productsPool = std::make_unique<ProductsPool>();
    packagesPool = std::make_unique<UnifiedObjectsPool<Package>>();
    SetInstallerMode(Core::InstallMode::None);
    // The path is null as long as no package has been loaded by path; then only the cache is read
    // again.
    if (!packagePath.isNull())
    {
        Core::Log::LogMessage(QString::fromLatin1(SessionTexts::reloadPackage).arg(packagePath));
        LoadPackage(packagePath);
    }
    LoadInstallerCache();
    emit installedProductsChanged();
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::reloadDone));
}

void Installer::SetLogDir(const QString& path)
{
    logDir = path;
}

// Has no effect, and gives no error, when there is no meta variables manager.
void Installer::SetConsoleMode(bool consoleMode)
{
    if (metaVariablesManager)
        metaVariablesManager->SetVariable(Core::consoleModeVariableName(), QVariant(consoleMode));
}

QString Installer::GetLogFolderPrefix() const
{
    return installerManifest->GetLogFolderPrefix();
}

bool Installer::GetAdminRightsRequired() const
{
    return installerManifest->GetAdminRightsRequired();
}

} // namespace InstallClient
} // namespace TarvoInstaller

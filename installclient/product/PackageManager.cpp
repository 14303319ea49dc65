/*
 * Locates the package-manager program, checks it and prepares read access to its cache database.
 * The constructor does this in a fixed order: render the folder, load the manifest found there,
 * take its first payload as the executable, verify that file, then create the database if needed
 * and set up the reading connection. A throw on the way leaves no object behind, so later calls
 * can count on a loaded manifest and a stored path. Asking for the executable's location verifies
 * the file again, while a product's status is read through the connection kept here.
 */
#include "installclient/product/PackageManager.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/DataIntegrity.h"
#include "datamodel/PackageManagerManifest.h"
#include "installclient/package/ManifestFileName.h"
#include "installclient/product/Product.h"
#include "installclient/product/ProductTexts.h"
#include "manifestloader/ManifestLoader.h"
#include "manifestloader/PackageManagerManifestReader.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "packagemanagercommon/PackageInstallStatus.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Variables are rendered first and separators converted afterwards, so separators that come in
// with a variable's value are converted too.
QString Rendered(const QString& text, MetaVariables::MetaVariablesManager& variables)
{
    return QDir::toNativeSeparators(MetaVariables::Render(text, variables));
}

} // namespace

// The manifest passed in supplies just the folder. Payloads, version and database location come
// from m_manifest, which is loaded from that folder.
PackageManager::PackageManager(DataModel::PackageManagerManifest* manifest,
    MetaVariables::MetaVariablesManager* metaVariables)
    : m_metaVariables(metaVariables)
{
    m_location =
        Rendered(manifest->GetInstallationDirectory().GetPath().GetCurrent(), *m_metaVariables);
    const QString manifestPath =
        Core::IO::JoinPath(m_location, Core::packageManagerManifestFileName());
    try
    {
        m_manifest =
            ManifestLoader::FromFileChecked<DataModel::PackageManagerManifest>(manifestPath);
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogUserInterfaceError(e.GetReason());
        throw;
    }
    // The local vector keeps the payloads alive for the reference to the first one taken below.
    const QVector<DataModel::Payload> payloads = m_manifest->GetPayloads();
    if (payloads.isEmpty())
        throw Core::CoreException(QString::fromLatin1(Texts::managerNoPayload).arg(manifestPath));
    const DataModel::Payload& executable = payloads.first();
    // The name comes from the manifest, so it is checked before it becomes part of a path that is
    // read.
    CheckManifestFileName(executable.GetFileName(), manifestPath);
    // VerifyExecutable passes these checksums on without looking at their number, so an empty list
    // has to be refused here.
    if (executable.GetCheckSums().isEmpty())
        throw Core::CoreException(QString::fromLatin1(Texts::managerNoChecksum)
                                      .arg(manifestPath, executable.GetFileName()));
    m_executablePath = Core::IO::JoinPath(m_location, executable.GetFileName());
    Core::Log::LogUserCommonInfo(QString::fromLatin1(Texts::managerLocation)
                                     .arg(m_executablePath, m_manifest->GetVersion().ToString()));
    VerifyExecutable();
    const QString database =
        Rendered(m_manifest->GetDatabaseLocation().GetCurrent(), *m_metaVariables);
    // An empty file (left by an interrupted first run) holds no tables: it gets the schema
    // like a missing one, since a read-only connection could not create it.
    const QFileInfo databaseInfo(database);
    if (!databaseInfo.exists() || (databaseInfo.isFile() && databaseInfo.size() == 0))
    {
        // This connection exists just to create the database and is closed before the read-only
        // one is set up.
        PackageManagerCommon::DB::CacheDatabase created(database,
            Core::Database::OpenMode::ReadWrite);
        created.Open();
        created.Close();
    }
    m_database = std::make_unique<PackageManagerCommon::DB::CacheDatabase>(database,
        Core::Database::OpenMode::Read);
    Core::Log::LogMessage(QString::fromLatin1(Texts::managerReady));
}

PackageManager::~PackageManager() = default;

void PackageManager::VerifyExecutable() const
{
    const QFileInfo info(m_executablePath);
    // QFileInfo::isFile follows links and is true for a link to a regular file, hence the separate
    // isSymLink test. A path that does not exist skips this branch and goes on to the checksum
    // check.
    if (info.exists() && (!info.isFile() || info.isSymLink()))
    {
        Core::Log::LogUserInterfaceError(
            QString::fromLatin1(Texts::managerNotRegularFile).arg(m_executablePath));
        throw Core::CoreException(QString::fromLatin1(Texts::managerChecksumFailed));
    }
    if (!Core::Utils::VerifyFileChecksum(m_executablePath,
            m_manifest->GetPayloads().first().GetCheckSums()))
    {
        Core::Log::LogUserInterfaceError(
            QString::fromLatin1(Texts::managerCorrupted).arg(m_executablePath));
        throw Core::CoreException(QString::fromLatin1(Texts::managerChecksumFailed));
    }
}

QString PackageManager::GetPackageManagerLocation() const
{
    VerifyExecutable();
    return m_executablePath;
}

// Returned as the manifest has it: unlike the database location, the text gets no variable
// rendering or separator conversion here.
QString PackageManager::GetUnifiedPackagesCachePath() const
{
    return m_manifest->GetUnifiedPackagesCacheLocation().GetCurrent();
}

void PackageManager::FillProductStatus(Product& product)
{
    PackageManagerCommon::PackageStatus status;
    PackageManagerCommon::GetPackageInstallStatusFromCacheDatabase(*m_database, product.GetId(),
        product.GetVersion().ToString(), product.GetLanguage(), status);
    product.SetIsInstalled(status.isInstalled);
    // The flag is already set at this point; the row count decides just the directory. One row
    // sets it from the "path" value, two rows log an error with the count 2, and no row passes
    // silently. In the last two cases the product keeps the directory it had.
    if (status.componentStates.size() > 1)
        Core::Log::LogError(
            QString::fromLatin1(Texts::managerDuplicateRows).arg(status.componentStates.size()));
    else if (status.componentStates.size() == 1)
        product.SetInstallDir(
            std::get<2>(status.componentStates.first()).Get<QString>(QStringLiteral("path")));
}

} // namespace InstallClient
} // namespace TarvoInstaller

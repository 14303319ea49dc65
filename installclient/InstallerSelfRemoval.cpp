// What the end of the process deletes of this installer once no product of it is left.

#include "installclient/Installer.h"

#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "datamodel/InstallerManifest.h"
#include "datamodel/PackageManagerManifest.h"
#include "installclient/SelfRemover.h"
#include "installclient/SessionTexts.h"
#include "installclient/product/PackageManager.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QDir>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Adds the resolved template under name, or logs failure with the partly resolved path.
void AppendResolved(SelfRemover& remover, MetaVariables::MetaVariablesManager& variables,
    const char* name, const QString& templateText, const char* failure)
{
    // ResolveAllNames reports through this flag, and the flag alone decides what happens to the
    // path. A path that still holds an unresolved name only reaches the log, so it is never handed
    // on as a location to delete.
    bool resolved = false;
    const QString path =
        QDir::toNativeSeparators(variables.ResolveAllNames(templateText, resolved));
    if (resolved)
        remover.AppendLocationToRemove(QString::fromLatin1(name), path);
    else
        Core::Log::LogError(QString::fromLatin1(failure).arg(path));
}

// Stops at the first table that holds records. One row left in "install_dir" is enough for false,
// even when the other three tables are empty.
bool TablesEmpty(PackageManagerCommon::DB::CacheDatabase& database)
{
    for (const char* table : { "component", "component_owner", "package", "install_dir" })
    {
        if (database.GetRecordsCount(QString::fromLatin1(table)) != 0)
            return false;
    }
    return true;
}

} // namespace

// The remover is filled in stages: first where the installer is and how to recognise it, then the
// folders to delete, each group under its own condition on the database. The early returns hand
// back a remover with nothing set and nothing to delete.
SelfRemover Installer::GetSelfRemover()
{
    SelfRemover remover;
    // All of these are dereferenced further down. GetDB is asked here as well because the package
    // manager can exist without a database, and without one nothing tells whether products are
    // left.
    if (!metaVariablesManager || !packageManager || !packageManager->GetDB() || !installerManifest)
        return remover;
    MetaVariables::MetaVariablesManager& variables = *metaVariablesManager;
    const QString location = variables.GetValue(Core::installerLocationVariableName()).toString();
    // Checked before the first setter, so a remover never carries an empty location as its working
    // directory or as a folder to delete.
    if (location.isEmpty())
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::installerLocationUnset));
        return remover;
    }
    remover.SetInstallerLocation(location);
    remover.SetInstallerExecutableFileName(
        variables.GetValue(Core::installerExecutableFileVariableName()).toString());
    remover.SetWorkingDirectory(location);
    remover.SetInstallerCheckSums(installerManifest->GetPayloads().first().GetCheckSums());

    PackageManagerCommon::DB::CacheDatabase& database = *packageManager->GetDB();
    // A single package recorded under this installer's id keeps all three folders below. The
    // location and checksums above are set in either case.
    if (database.GetPackagesByInstallerId(installerManifest->GetId()).isEmpty())
    {
        remover.AppendLocationToRemove(QString::fromLatin1(SessionTexts::installerLocationName),
            location);
        // The id is joined on before resolving, so the entry is this installer's own subfolder:
        // cache location "X" and id "Y" give "X/Y", and "X" itself is not listed.
        AppendResolved(remover, variables, SessionTexts::installerCacheLocationName,
            QDir(installerManifest->GetInstallerCacheLocation().GetCurrent())
                .filePath(installerManifest->GetId()),
            SessionTexts::installerCacheUnresolved);
        remover.AppendLocationToRemove(QString::fromLatin1(
                                           SessionTexts::applicationCacheLocationName),
            QDir::toNativeSeparators(
                variables.GetValue(Core::applicationCacheVariableName()).toString()));
    }
    // Decided apart from the condition above. The tables are counted without regard to the
    // installer id, so a row of whatever origin keeps the package manager and its database in
    // place.
    const DataModel::PackageManagerManifest* manager = packageManager->GetManifest();
    if (manager && TablesEmpty(database))
    {
        AppendResolved(remover, variables, SessionTexts::packageManagerLocationName,
            manager->GetInstallationDirectory().GetPath().GetCurrent(),
            SessionTexts::packageManagerLocationUnresolved);
        // Resolved separately from the installation directory: when one of the two paths fails,
        // the other is still listed.
        AppendResolved(remover, variables, SessionTexts::packageManagerDatabaseLocationName,
            manager->GetDatabaseLocation().GetCurrent(),
            SessionTexts::packageManagerDatabaseUnresolved);
    }
    return remover;
}

} // namespace InstallClient
} // namespace TarvoInstaller

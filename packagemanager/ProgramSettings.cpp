/*
 * Turns the database location written in the package-manager manifest into an absolute path and
 * derives the file-list folder from it. A Core::CoreException raised on the way is rethrown with
 * the manifest's path added.
 */
#include "packagemanager/ProgramSettings.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/PathFunctions.h"
#include "datamodel/PackageManagerManifest.h"
#include "manifestloader/PackageManagerManifestReader.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/StandardLocationSearcher.h"
#include "packagemanager/PackageManagerTexts.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace PackageManager {

ProgramSettings LoadProgramSettings(QString const& programFolder)
{
    QString const path = Core::IO::JoinPath(programFolder, Core::packageManagerManifestFileName());
    try
    {
        std::unique_ptr<DataModel::PackageManagerManifest> const manifest =
            ManifestLoader::FromFileChecked<DataModel::PackageManagerManifest>(path);
        MetaVariables::MetaVariablesManager variables;
        // The searcher has to be registered before Render, which resolves the location's variables
        // through this manager.
        variables.AddSearcher(
            std::make_shared<MetaVariables::StandardLocationSearcher>(&variables));
        QString const database = QDir::cleanPath(
            MetaVariables::Render(manifest->GetDatabaseLocation().GetCurrent(), variables));
        // A relative path would depend on the current directory of the caller. The exception
        // thrown here passes through the catch below as well, so its message also names the
        // manifest.
        if (database.isEmpty() || !QDir::isAbsolutePath(database))
            throw Core::CoreException(QStringLiteral("no absolute database location"));
        ProgramSettings settings;
        settings.databasePath = database;
        // For a database "/var/cache/x.db" the parent is "/var/cache", and the list folder is
        // joined to that.
        settings.fileListFolder =
            Core::IO::JoinPath(QFileInfo(database).path(), Texts::fileListFolderName());
        return settings;
    }
    catch (Core::CoreException const& error)
    {
        throw Core::CoreException(Texts::ownManifestUnreadable().arg(path, error.GetReason()));
    }
}

} // namespace PackageManager
} // namespace TarvoInstaller

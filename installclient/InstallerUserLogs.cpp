// The user log of the active product and mode: opened on a product change, copied into
// the installation after a run, removed with the product.

#include "installclient/Installer.h"

#include "core/Core.h"
#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "datamodel/InstallerManifest.h"
#include "installclient/SessionTexts.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "installclient/product/Product.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Falls back to an id built from the product's own id, version and language, so a product without
// a manifest still gets a usable log name.
QString ProductObjectId(const Product* product)
{
    if (const DataModel::UnifiedPackageManifest* manifest = product->GetProductManifest())
        return manifest->GetObjectId();
    return DataModel::Manifest::GenerateObjectId(product->GetId(), product->GetVersion().ToString(),
        product->GetLanguage());
}

// A missing graph or root counts as not installed. The answer is the state of the root node, not
// the product's own installed flag.
bool RootInstalled(const Product* product)
{
    const ComponentGraph* graph = product->GetGraph();
    return graph && graph->root
        && graph->root->data.installationState == DataModel::InstallationState::Installed;
}

// The location is set on the package before the manifest is updated, so that the update can
// include it. An empty location withdraws one recorded earlier.
void RecordUserLogLocation(Package* package, const QString& cacheFolder, const QString& location)
{
    package->SetUserLogFileLocation(location);
    PackageContent::Of(*package).UpdateStateManifest(cacheFolder);
}

// Removes folder when empty, then its parents while they are empty, up to but not
// including top.
void RemoveEmptyFoldersBelow(const QString& folder, const QString& top)
{
    // The trailing slash protects top itself and its namesakes. With top "C:/App", the folder
    // "C:/App/logs/user" goes first, then "C:/App/logs"; "C:/App" does not start with "C:/App/",
    // so the loop ends. A neighbour such as "C:/AppData" does not match either.
    const QString stop = QDir::cleanPath(top) + QLatin1Char('/');
    QString current = QDir::cleanPath(folder);
    // rmdir removes only an empty folder.
    while (current.startsWith(stop) && QDir().rmdir(current))
        current = QFileInfo(current).path();
}

} // namespace

// The name joins the mode and the object id, so each pair of product and mode has a log name of
// its own. Without an active product, the log in use stays as it is.
void Installer::OpenUserLogFile()
{
    if (!activeProduct)
        return;
    const QString mode = Core::EnumToString(installMode, Core::installModeMap());
    const QString objectId = ProductObjectId(activeProduct);
    // Opened before the product and mode are logged, so that line goes into the new log and not
    // the previous one.
    Core::Log::OpenUserLogFile(QString::fromLatin1(SessionTexts::userLogName).arg(mode, objectId));
    Core::Log::ClearUserInterfaceErrors();
    Core::Log::LogUserMessage(
        QString::fromLatin1(SessionTexts::productAndMode).arg(objectId, mode));
}

// The install mode picks the action; the status matters only for removal. CopyUserLogFile closes
// the log itself because it has to ask for the path first, while the other branches close it here.
void Installer::CopyRemoveUserLogFiles(ExecutionStatus status)
{
    try
    {
        switch (installMode)
        {
        case Core::InstallMode::Install:
        case Core::InstallMode::Modify:
        case Core::InstallMode::Repair:
            CopyUserLogFile();
            return;
        case Core::InstallMode::Remove:
            Core::Log::CloseUserLogFile();
            RemoveUserLogFiles(status);
            return;
        default:
            Core::Log::CloseUserLogFile();
            return;
        }
    }
    catch (const Core::CoreException& exception)
    {
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::copyUserLogFailed).arg(exception.GetReason()));
    }
}

void Installer::CopyUserLogFile()
{
    if (!activeProduct || !RootInstalled(activeProduct))
        return;
    // Asked for before the log is closed, so the answer does not depend on what closing does to
    // the path.
    const QString userLog = Core::Log::GetLogFilePath(true);
    Core::Log::CloseUserLogFile();
    const QString cacheTemplate = QDir(installerManifest->GetInstallerCacheLocation().GetCurrent())
                                      .filePath(installerManifest->GetId());
    bool resolved = false;
    // This value serves the catch branch below. If GetInstallerCacheFolder throws, its assignment
    // does not happen and cacheFolder keeps this path, so the recorded location can still be
    // withdrawn. If resolving fails too, the folder is empty and nothing is recorded.
    QString cacheFolder = metaVariablesManager->ResolveAllNames(cacheTemplate, resolved);
    if (!resolved)
    {
        Core::Log::LogWarning(
            QString::fromLatin1(SessionTexts::cacheUnresolved).arg(cacheTemplate));
        cacheFolder.clear();
    }
    Package* package = activeProduct->GetPackage();
    try
    {
        cacheFolder = GetInstallerCacheFolder();
        const QString installation = GetActiveProductInstallationLocation();
        // Relative at first, then placed under the installation. A log "C:/Temp/a.log", a log
        // folder named "logs" and an installation "D:/App" give "D:\App\logs\a.log" on Windows.
        QString target =
            QDir(Core::userLogFileFolderName()).filePath(QFileInfo(userLog).fileName());
        if (!installation.isEmpty())
            target =
                QDir::toNativeSeparators(QDir::cleanPath(installation + QLatin1Char('/') + target));
        // An empty log path has an empty file name, and an empty installation is no directory.
        // Either one returns here, so the relative target is never copied to and the recorded
        // location stays unchanged.
        const bool hasLog = !QFileInfo(userLog).fileName().isEmpty();
        if (!hasLog || !QFileInfo(installation).isDir())
            return;
        // Throws when the copy fails: only a copy in place is recorded.
        Core::IO::CopyFileQ(userLog, target, false);
        // An unchanged location is not recorded again, which saves rewriting the state manifest
        // after every repair.
        if (package && !cacheFolder.isEmpty() && target != package->GetUserLogFileLocation())
            RecordUserLogLocation(package, cacheFolder, target);
    }
    catch (const Core::CoreException& exception)
    {
        Core::Log::LogWarning(
            QString::fromLatin1(SessionTexts::copyUserLogFailed).arg(exception.GetReason()));
        // After a failed copy the package must not go on pointing at a log that may not be there,
        // so the location is cleared.
        if (package && !cacheFolder.isEmpty())
            RecordUserLogLocation(package, cacheFolder, QString());
    }
}

// Deletes only logs whose names match this product's object id, then the folders left empty by
// that. Every check before the deletion returns without changing anything on disk.
void Installer::RemoveUserLogFiles(ExecutionStatus status)
{
    // A failed, cancelled or rolled back removal keeps its logs.
    if (status != ExecutionStatus::Success && status != ExecutionStatus::SuccessWithFail)
        return;
    if (!activeProduct || !activeProduct->GetProductManifest() || !activeProduct->GetGraph()
        || !activeProduct->GetGraph()->root)
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::removeLogsNullProduct));
        return;
    }
    const QString objectId = activeProduct->GetProductManifest()->GetObjectId();
    // The run may have succeeded while the root stayed installed, and then its logs still belong
    // to a living product.
    if (RootInstalled(activeProduct))
    {
        Core::Log::LogWarning(
            QString::fromLatin1(SessionTexts::removeLogsStillInstalled).arg(objectId));
        return;
    }
    const QString installation = activeProduct->GetInstallDir();
    if (installation.isEmpty() || !QFileInfo(installation).isDir())
        return;
    const QDir logs(QDir(installation).filePath(Core::userLogFileFolderName()));
    // Hidden and system files are asked for explicitly, since entryList would otherwise pass over
    // them and they would keep the folder from becoming empty. A missing folder gives an empty
    // list.
    const QStringList matches =
        logs.entryList({ QString::fromLatin1(SessionTexts::userLogPattern).arg(objectId) },
            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : matches)
        Core::IO::RemoveFSEntries({ logs.filePath(name) });
    // canonicalPath returns an empty string for a folder that does not exist, hence the check.
    // Both paths are made canonical so that the prefix comparison also holds when a link is part
    // of one of them.
    if (logs.exists())
        RemoveEmptyFoldersBelow(logs.canonicalPath(), QDir(installation).canonicalPath());
}

// Prefers the location recorded on the package. An unknown product, a product without a package
// and an empty location all end the same way: a warning, then the user log of this session, and
// failing that the general log.
QString Installer::GetUserLogFileLocation(const Index& index) const
{
    QString location;
    if (Product* product = productsPool->FindObject(index))
    {
        if (Package* package = product->GetPackage())
            location = package->GetUserLogFileLocation();
    }
    if (!location.isEmpty())
        return location;
    Core::Log::LogWarning(QString::fromLatin1(SessionTexts::userLogLocationUnknown)
                              .arg(DataModel::Manifest::GenerateObjectId(index.id,
                                  index.version.ToString(), index.language)));
    const QString userLog = Core::Log::GetLogFilePath(true);
    return userLog.isEmpty() ? Core::Log::GetLogFilePath(false) : userLog;
}

} // namespace InstallClient
} // namespace TarvoInstaller

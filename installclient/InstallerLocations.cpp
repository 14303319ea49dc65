// The installation location of the active product (changed by the worker), the download
// location and the download cache location.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "datamodel/InstallerManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/SessionRequestTexts.h"
#include "installclient/WorkerRequest_p.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/product/PackageManager.h"
#include "installclient/product/Product.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Handles three locations with different rules. The installation directory belongs to the
// component graph of the active product: the session checks and creates the folder, the worker
// changes the graph, and the result handler reports the outcome. The download location is checked
// and stored directly in the session. The cache location comes from an earlier installation or
// from the installer manifest, and in the first case it is locked against changes. Setting either
// of the first two reports a SetLocationStatus by signal, while the cache setter returns a bool.
constexpr int notReadableOrWritable = Core::IO::PathNotReadable | Core::IO::PathNotWritable;

// Gives paths one form so that they can be compared as strings. With /home/demo as the current
// directory, data/../tools becomes /home/demo/tools. The path need not exist.
QString CleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Declared noreturn, so the compiler knows that code after a failed check is not reached.
[[noreturn]] void Fail(const char* text)
{
    throw Core::InvalidOperationException(QString::fromLatin1(text));
}

} // namespace

// Reads the value from the meta variables of the graph's root component, not from the session's
// manager, because that is where the directory of this product is kept.
QString Installer::GetActiveProductInstallationLocation() const
{
    ComponentGraph* graph = RequireActiveGraph();
    if (!graph->root || !graph->root->data.metaVariables)
        Fail(Texts::noInstallDirInGraph);
    return graph->root->data.metaVariables->GetValue(Core::installDirVariableName()).toString();
}

QString Installer::GetActiveProductDownloadLocation() const
{
    return downloadLocationResult;
}

// Unless an exception is thrown, each call is answered by InstallationLocationProcessed: at once
// for an unchanged, refused or skipped request, otherwise later through
// ProcessSetInstallationLocationResult.
void Installer::SetInstallationLocation(const QString& location)
{
    const QString requested = CleanAbsolute(location);
    const QString current = QDir::cleanPath(GetActiveProductInstallationLocation());
    // Asking for the current directory counts as Changed for the caller, but
    // InstallationLocationChanged is not sent and the worker is not bothered.
    if (current == requested)
    {
        emit InstallationLocationProcessed(SetLocationStatus::Changed, current, requested);
        return;
    }
    // Taken before anything is created: a directory made here passes the permission test.
    const int state = Core::IO::CheckPath(requested);
    const QFileInfo info(requested);
    // mkpath also succeeds for a directory that already exists, so this fails for a file of that
    // name or a folder that cannot be created.
    if ((info.exists() && !info.isDir()) || !QDir().mkpath(requested))
    {
        Core::Log::LogUserError(QString::fromLatin1(Texts::installDirNotDirectory).arg(requested));
        emit InstallationLocationProcessed(SetLocationStatus::FailedNoDirectory, current,
            requested);
        return;
    }
    // The state dates from before mkpath. If PathMissing was set, the folder has just been created
    // and the test is skipped; an existing folder marked PathNotWritable is refused.
    if (!(state & Core::IO::PathMissing) && (state & notReadableOrWritable))
    {
        Core::Log::LogUserError(QString::fromLatin1(Texts::installDirNoPermissions).arg(requested));
        emit InstallationLocationProcessed(SetLocationStatus::FailedInsufficientPermissions,
            current, requested);
        return;
    }
    // Shares its flag with the IDE integration update; while either is pending, a new request is
    // answered with Skipped.
    WorkerRequest request(workerRequestPending);
    if (!request.Taken())
    {
        Core::Log::LogWarning(QString::fromLatin1(Texts::skipSetInstallationLocation));
        emit InstallationLocationProcessed(SetLocationStatus::Skipped, current, requested);
        return;
    }
    ComponentGraph* graph = RequireActiveGraph();
    Core::Log::LogMessage(
        QString::fromLatin1(Texts::installDirChangeRequested).arg(current, requested));
    request.Sent();
    emit InstallationDirectorySetRequested(graph, requested);
}

void Installer::ProcessSetInstallationLocationResult(QString previousValue, QString requestedValue,
    SetLocationStatus status)
{
    // Cleared before the signals, so that a slot reacting to them can send a new request without
    // being skipped.
    workerRequestPending.exchange(false);
    if (status == SetLocationStatus::Changed)
        emit InstallationLocationChanged();
    emit InstallationLocationProcessed(status, previousValue, requestedValue);
}

// Without an active product there is no directory to change, so the answer is locked.
bool Installer::IsInstallationDirectoryLocked() const
{
    if (!activeProduct)
        return true;
    ComponentGraph* graph = RequireActiveGraph();
    if (!graph->root)
        Fail(Texts::noRootForLock);
    return graph->root->data.installDirectoryLocked;
}

// The first non-empty source wins: the location set by the user, then the directory in the active
// product's manifest, then the general default. Meta variables are replaced at the end, so any of
// them may contain some.
QString Installer::GetDownloadLocation() const
{
    QString location = downloadLocation;
    if (location.isEmpty() && activeProduct && activeProduct->GetProductManifest())
        location =
            activeProduct->GetProductManifest()->GetDownloadDirectory().GetPath().GetCurrent();
    if (location.isEmpty())
        location = Core::tarvoDownloadPath();
    return metaVariablesManager ? MetaVariables::Render(location, *metaVariablesManager) : location;
}

void Installer::SetDownloadLocation(const QString& location)
{
    const QString requested = CleanAbsolute(location);
    if (!QDir().mkpath(requested))
    {
        emit DownloadLocationProcessed(SetLocationStatus::FailedNoDirectory, requested);
        return;
    }
    // Here the test comes after mkpath, so it sees the folder as it now is, whether new or old.
    // One of the two bits is enough to refuse it, and the stored location then stays as it was.
    if (Core::IO::CheckPath(requested) & notReadableOrWritable)
    {
        emit DownloadLocationProcessed(SetLocationStatus::FailedInsufficientPermissions, requested);
        return;
    }
    // The change signal is sent only for a new value, the processed signal in both cases.
    if (downloadLocation != requested)
    {
        downloadLocation = requested;
        emit DownloadLocationChanged();
    }
    emit DownloadLocationProcessed(SetLocationStatus::Changed, requested);
}

bool Installer::IsDownloadCacheLocationLocked() const
{
    return downloadCacheLocationLocked;
}

QString Installer::GetDownloadCacheLocation() const
{
    return downloadCacheLocation;
}

// Sets the initial cache location. The database is asked first; the manifest is used only while
// the location is not locked. If the manifest's path cannot be resolved, the error is logged and
// the previous value stays.
void Installer::SetDownloadCacheLocation()
{
    if (installerManifest && packageManager && packageManager->GetDB())
    {
        const QList<PackageManagerCommon::DB::PackageRecord> records =
            packageManager->GetDB()->GetPackagesByInstallerId(installerManifest->GetId());
        if (!records.isEmpty())
        {
            // An earlier installation by this installer chose the cache: it stays there.
            downloadCacheLocationLocked = true;
            downloadCacheLocation = records.first().GetDownloadCachePath();
        }
    }
    if (!downloadCacheLocationLocked)
    {
        if (!installerManifest || !metaVariablesManager)
        {
            Core::Log::LogError(QString::fromLatin1(Texts::downloadCacheNotSet));
            return;
        }
        bool ok = false;
        const QString location = QDir::toNativeSeparators(
            metaVariablesManager
                ->ResolveAllNames(installerManifest->GetDownloadCacheLocation().GetCurrent(), ok));
        if (!ok)
        {
            Core::Log::LogError(QString::fromLatin1(Texts::downloadCacheUnresolved).arg(location));
            return;
        }
        downloadCacheLocation = location;
    }
    Core::Log::LogMessage(
        QString::fromLatin1(Texts::downloadCacheInitial).arg(downloadCacheLocation));
}

// For a location chosen by the user. Returns false and changes nothing when the location is
// locked. The folder is neither created nor checked; the path is only made absolute and given
// native separators, so on Windows D:/cache/../dl is stored as D:\dl.
bool Installer::SetDownloadCacheLocation(const QString& location)
{
    if (IsDownloadCacheLocationLocked())
        return false;
    downloadCacheLocation = QDir::toNativeSeparators(CleanAbsolute(location));
    return true;
}

} // namespace InstallClient
} // namespace TarvoInstaller

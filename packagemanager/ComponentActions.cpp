/*
 * Carries out the component actions by keeping three things in step: the placed payload files, one
 * JSON file list per component, and the rows in the cache database. Each action starts with
 * LoadTarget, which turns the options into a Target that the helpers share. Install and Repair
 * both run PlacePayloads and then WriteRows; they differ in whether the folder and package data
 * come from the options or from the recorded rows. Remove and Unregister drop the rows before the
 * list file, so a database failure leaves the list in place for another run.
 */
#include "packagemanager/ComponentActions.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/Hash.h"
#include "datamodel/Manifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "manifestloader/UnifiedPackageManifestReader.h"
#include "packagemanager/FileList.h"
#include "packagemanager/FileRemoval.h"
#include "packagemanager/PackageManagerTexts.h"
#include "packagemanager/PayloadPlacer.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <memory>

namespace TarvoInstaller {
namespace PackageManager {

namespace {

namespace DB = PackageManagerCommon::DB;
using DataModel::UnifiedPackageManifest;

// What the manifest and the options say about one run. The manifest sits in a unique_ptr, so a
// Target can be moved but not copied.
struct Target
{
    std::unique_ptr<UnifiedPackageManifest> manifest;
    DB::Component component;
    DB::Product product;
    QString productObjectId;
    // Picks the product calls over the component calls when rows are written or removed.
    bool isProduct = false;
};

// Type, id, version and language must all agree before the manifest counts as the product's own. A
// Product manifest with id A, run with product id B, is therefore handled as a component of B.
// Versions are compared as text, which relies on ParseOptions having normalised its side first.
Target LoadTarget(Options const& options)
{
    Target target;
    target.manifest =
        ManifestLoader::FromFileChecked<UnifiedPackageManifest>(options.componentManifest);
    target.component = DB::Component(*target.manifest, 0);
    target.isProduct = target.manifest->GetType() == DataModel::ManifestType::Product
        && target.manifest->GetId() == options.productId
        && target.manifest->GetVersion().ToString() == options.productVersion
        && target.manifest->GetLanguage() == options.productLanguage;
    target.product =
        DB::Product(options.productId, options.productVersion, options.productLanguage, 0);
    // Taken from the options, as the manifest may describe a component and not the product itself.
    target.productObjectId = DataModel::Manifest::GenerateObjectId(options.productId,
        options.productVersion, options.productLanguage);
    return target;
}

// Both object ids are part of the path, so one component installed for two products has two
// separate lists.
QString ListPath(ProgramSettings const& settings, Target const& target)
{
    return FileListPath(settings.fileListFolder, target.productObjectId,
        target.manifest->GetObjectId());
}

std::unique_ptr<DB::CacheDatabase> OpenDatabase(ProgramSettings const& settings)
{
    auto database = std::make_unique<DB::CacheDatabase>(settings.databasePath,
        Core::Database::OpenMode::ReadWrite);
    database->Open();
    // A second install of the same component updates its rows in place.
    database->SetOnConflictAction(Core::Database::ConflictAction::Replace);
    return database;
}

// Runs last, after PlacePayloads has returned. If a Put call throws, Commit is not reached. The
// transaction is declared after the database it works on, so it is destroyed first.
void WriteRows(ProgramSettings const& settings, Target const& target,
    DB::InstallDir const& installDir, DB::PackageRecord const& package)
{
    std::unique_ptr<DB::CacheDatabase> const database = OpenDatabase(settings);
    DB::CacheDatabase::Transaction transaction(*database);
    if (target.isProduct)
        database->PutProduct(target.product, installDir, package);
    else
        database->PutComponent(target.component, target.product, installDir, package);
    transaction.Commit();
}

// Must make the same isProduct choice as WriteRows, or it would address rows of the other kind.
void RemoveRows(ProgramSettings const& settings, Target const& target)
{
    std::unique_ptr<DB::CacheDatabase> const database = OpenDatabase(settings);
    DB::CacheDatabase::Transaction transaction(*database);
    if (target.isProduct)
        database->RemoveProduct(target.product);
    else
        database->RemoveComponent(target.component, target.product);
    transaction.Commit();
}

// Call it only after the rows are gone, since a repeated removal needs the list. Neither result is
// checked: rmdir refuses a folder that still holds other lists, which is normal for a product with
// several components.
void DeleteFileList(QString const& path)
{
    QFile::remove(path);
    // The product's folder goes with its last list.
    QDir().rmdir(QFileInfo(path).path());
}

// The list kept from an earlier placement, or an empty one for installDir.
FileList EarlierList(QString const& path, QString const& installDir)
{
    FileList list;
    if (QFileInfo::exists(path))
        list = ReadFileList(path);
    // Names are relative, so a list made for another folder would point at unrelated files under
    // this one; it is dropped whole. When no list file exists, the empty installDir differs as
    // well and leads to the same fresh list.
    if (list.installDir != QDir::cleanPath(installDir))
        list = FileList();
    list.installDir = QDir::cleanPath(installDir);
    return list;
}

// Keeps the order of files and skips repeats, also those within names: [a, b] with [b, c, c]
// becomes [a, b, c].
void AppendNew(QStringList& files, QStringList const& names)
{
    QSet<QString> seen(files.begin(), files.end());
    for (QString const& name : names)
        if (!seen.contains(name))
        {
            seen.insert(name);
            files.append(name);
        }
}

// Places the payloads under installDir; the file list ends naming what is there now.
void PlacePayloads(Target const& target, QStringList const& sources, QString const& installDir,
    QString const& listPath)
{
    QString const subDir = target.manifest->GetInstallationSubDirectory();
    QString const folder = Core::IO::JoinPath(installDir, subDir);
    // Checked before anything is written. With installDir /opt/app, the sub-folder "../lib" gives
    // the relative path "../lib" and is refused, while "bin" gives "bin" and passes.
    if (!subDir.isEmpty()
        && (QDir::isAbsolutePath(subDir)
            || QDir(installDir).relativeFilePath(folder).startsWith(QLatin1String(".."))))
        throw Core::CoreException(Texts::targetOutside().arg(subDir, installDir));

    PayloadPlacer placer(*target.manifest, sources, installDir, folder);
    FileList list = EarlierList(listPath, installDir);
    // Earlier names stay in the list beside the planned ones, so files left from a previous
    // placement can still be removed.
    AppendNew(list.files, placer.Plan());
    // Every name that placing may create is listed before anything is written.
    WriteFileList(listPath, target.manifest->GetId(), target.manifest->GetVersion().ToString(),
        list, false);

    QStringList const placed = placer.Place();
    // Until this second list replaces the first, the wider one stands, which may name files that
    // were never created. The new one is built from what is found on disk.
    FileList final;
    final.installDir = list.installDir;
    QSet<QString> seen;
    // The names just placed come first, then the older and planned ones; seen drops the repeats.
    for (QString const& name : placed + list.files)
    {
        QString const path = Core::IO::JoinPath(installDir, name);
        QFileInfo const info(path);
        // Folders are not listed: a removal deletes those that become empty.
        bool const folder = info.isDir() && !info.isSymLink();
        // exists() follows links and is false for a dangling one, so isSymLink() is asked too;
        // otherwise such a link would be lost from the list and stay behind on removal.
        if (seen.contains(name) || folder || !(info.exists() || info.isSymLink()))
            continue;
        seen.insert(name);
        final.files.append(name);
        // isFile() also follows links, so they are excluded here; the hash would be that of the
        // link's target.
        if (info.isFile() && !info.isSymLink())
            final.checksums.insert(name,
                Core::Crypto::FileHashAsString(path, QCryptographicHash::Sha256));
    }
    WriteFileList(listPath, target.manifest->GetId(), target.manifest->GetVersion().ToString(),
        final, true);
}

QString ManifestFolder(Options const& options)
{
    return QFileInfo(options.componentManifest).absolutePath();
}

} // namespace

// Places the files, then records them. An exception from PlacePayloads leaves the rows untouched.
void Install(Options const& options, ProgramSettings const& settings)
{
    Target const target = LoadTarget(options);
    // Made absolute because ReadFileList refuses a relative folder, and a stored relative path
    // would depend on the current folder of a later run.
    QString const installDir = QDir::cleanPath(QDir(options.installDir).absolutePath());
    QString const objectId = target.manifest->GetObjectId();
    // An unset download cache becomes an empty entry, not a path made from the object id alone.
    QStringList const sources{ ManifestFolder(options),
        options.downloadCache.isEmpty() ? QString()
                                        : Core::IO::JoinPath(options.downloadCache, objectId),
        options.installerCache };
    PlacePayloads(target, sources, installDir, ListPath(settings, target));

    // The id falls back in two steps: the option, then the manifest's directory id, and at last
    // the folder path itself.
    QString const installDirId = options.installDirId.isEmpty()
        ? target.manifest->GetInstallationDirectory().GetId()
        : options.installDirId;
    DB::InstallDir const dir(installDirId.isEmpty() ? installDir : installDirId, installDir, 0);
    DB::PackageRecord const package(options.packageId, options.packageVersion, options.installerId,
        options.installerCache, options.downloadCache, 0);
    WriteRows(settings, target, dir, package);
}

// An unreadable list or a file that cannot be deleted throws before RemoveRows, so rows and list
// both stay and the removal can be run again. A missing list is only logged, and the rows still
// go.
void Remove(Options const& options, ProgramSettings const& settings)
{
    Target const target = LoadTarget(options);
    QString const listPath = ListPath(settings, target);
    if (QFileInfo::exists(listPath))
        RemoveListedFiles(ReadFileList(listPath));
    else
        Core::Log::LogWarning(
            QStringLiteral("No file list '%1'; no files to remove.").arg(listPath));
    RemoveRows(settings, target);
    DeleteFileList(listPath);
}

// Places the payloads again in the recorded folder; the folder and cache options of the command
// line are not used. A component without a matching row is refused before any file is touched.
void Repair(Options const& options, ProgramSettings const& settings)
{
    Target const target = LoadTarget(options);
    std::unique_ptr<DB::CacheDatabase> const database = OpenDatabase(settings);
    QList<DB::ComponentState> const states =
        database->GetComponentStateByObjectId(target.component.GetId(),
            target.component.GetVersion(),
            target.component.Get<QString>(QStringLiteral("language")));
    DB::ComponentState const* state = nullptr;
    // A product's own row matches by itself, while a component's row must also belong to the
    // requested product. The loop does not stop at a match, so the last one counts. The pointer
    // stays valid because states is const and outlives it.
    for (DB::ComponentState const& candidate : states)
        if (target.isProduct || std::get<1>(candidate) == target.product)
            state = &candidate;
    if (!state)
        throw Core::CoreException(
            Texts::notInstalled().arg(target.manifest->GetObjectId(), target.productObjectId));
    DB::InstallDir const installDir = std::get<2>(*state);
    DB::PackageRecord const package = std::get<3>(*state);
    QString const objectId = target.manifest->GetObjectId();
    QString const downloadCache = package.GetDownloadCachePath();
    QStringList const sources{ ManifestFolder(options),
        downloadCache.isEmpty() ? QString() : Core::IO::JoinPath(downloadCache, objectId),
        package.GetInstallerCachePath() };
    PlacePayloads(target, sources, installDir.GetPath(), ListPath(settings, target));
    WriteRows(settings, target, installDir, package);
}

// Forgets the component but leaves its placed files on disk.
void Unregister(Options const& options, ProgramSettings const& settings)
{
    Target const target = LoadTarget(options);
    RemoveRows(settings, target);
    DeleteFileList(ListPath(settings, target));
}

} // namespace PackageManager
} // namespace TarvoInstaller

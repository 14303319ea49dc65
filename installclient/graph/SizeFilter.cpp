/*
 * Measures a component graph by comparing the files its components need with what lies on disk.
 * Execute resets the totals and Visit goes depth first from the root: ComputeOwnSizes fills a
 * component's own sizes, AddTotals books them on the graph, and the sets returned for the children
 * give the sums over the subtree. File and directory amounts pass through
 * UpdateInstallationDirectoriesSizes, which picks the counter and, on request, the target
 * directory. Own sizes and the installer cache size outlive a run and are reused, while handled
 * and logReserve start anew.
 */
#include "installclient/graph/SizeFilter.h"

#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/Signature.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphTexts.h"
#include "metavariables/MetaVariablesManager.h"

#include <QDir>
#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Present means there with exactly the expected size.
bool IsPresent(const QString& path, qint64 size)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == size;
}

QString ManifestPathIn(const QString& folder, const QString& objectId)
{
    return QDir::toNativeSeparators(QDir::cleanPath(
        folder + QLatin1Char('/') + Core::IO::JoinPath(objectId, Core::manifestFileName())));
}

// The brackets mark a variable that is later resolved with the component's own variable manager,
// so each component is charged to its own install directory.
QString InstallDirTemplate()
{
    return QLatin1Char('[') + Core::installDirVariableName() + QLatin1Char(']');
}

} // namespace

SizeFilter::SizeFilter(ComponentGraph* graph, const QString& installerCacheFolder,
    const QString& packagesCacheFolder, const QString& downloadCacheFolder,
    const QString& packageFolder, const QList<QString>& contentManifests)
    : BaseFilter(graph)
    , installerCacheFolder(installerCacheFolder)
    , packagesCacheFolder(packagesCacheFolder)
    , downloadCacheFolder(downloadCacheFolder)
    , packageFolder(packageFolder)
    , contentManifests(contentManifests)
{
    name = QString::fromLatin1(Texts::sizeFilterName);
}

void SizeFilter::Execute()
{
    Execute(graph, false);
}

void SizeFilter::Execute(ComponentGraph* target, bool perDirectory)
{
    if (!target || !target->root)
        return;
    runGraph = target;
    target->downloadSize = 0;
    target->installationSize = 0;
    // The reserve starts at ten steps, and AddTotals adds one for each selected or installed
    // component: three of them give 13 * 2097152 = 27262976. It goes only to the log folder's
    // entry, not into installationSize.
    logReserve = 10 * logReserveStep;
    handled.clear();
    Visit(target->root, perDirectory);
    ComponentNode* root = target->root;
    if (IsSelected(root) || IsInstalled(root))
    {
        target->installationSize += UpdateInstallerCacheSize(perDirectory);
        const QString logFolder = Core::Log::GetLogFilePath(false).isEmpty()
            ? QString()
            : QFileInfo(Core::Log::GetLogFilePath(false)).absolutePath();
        if (perDirectory && !logFolder.isEmpty())
            directorySizes[logFolder] += logReserve;
    }
    Core::Log::LogMessage(QString::fromLatin1(Texts::sizeGraph)
                              .arg(target->downloadSize)
                              .arg(target->installationSize));
}

QSet<ComponentNode*> SizeFilter::Visit(ComponentNode* node, bool perDirectory)
{
    // The empty set keeps a disabled component, with all that is reachable only through it, out of
    // its parents' sums and the graph totals.
    if (!node || !node->data.GetManifest() || !IsEnabled(node))
        return {};
    // A node met again, also while its own step still runs on a cycle, adds nothing.
    const auto known = handled.constFind(node);
    if (known != handled.constEnd())
        return known.value();
    handled.insert(node, {});
    // sizedNodes outlives the run: after a mere change of selection the sums are formed again
    // without looking at this component's files a second time.
    if (!sizedNodes.contains(node))
        ComputeOwnSizes(node, perDirectory);
    AddTotals(node);
    ComponentData& data = node->data;
    QSet<ComponentNode*> subGraph{ node };
    data.installationSizeOwnPlusChildren = data.installationSizeOwn;
    data.downloadSizeOwnPlusChildren = data.downloadSize;
    for (const Edge<ComponentNode>& edge : node->children)
    {
        if (!edge.data->active || edge.data->skipped)
            continue;
        // The sets keep a shared dependency from counting twice. If A needs B and C, which both
        // need D, and the own sizes are 10, 5, 5 and 20, then B brings B and D, C adds only
        // itself, and A ends at 40 rather than 60. Nodes below count only when selected; A's own
        // size counts whatever its state.
        for (ComponentNode* below : Visit(edge.node, perDirectory))
        {
            if (subGraph.contains(below))
                continue;
            subGraph.insert(below);
            if (IsSelected(below))
            {
                data.installationSizeOwnPlusChildren += below->data.installationSizeOwn;
                data.downloadSizeOwnPlusChildren += below->data.downloadSize;
            }
        }
    }
    handled.insert(node, subGraph);
    Core::Log::LogMessage(QString::fromLatin1(Texts::sizeComponent)
                              .arg(ObjectId(node))
                              .arg(data.downloadSize)
                              .arg(data.installationSizeOwn)
                              .arg(data.installationSizeOwnPlusChildren));
    return subGraph;
}

void SizeFilter::AddTotals(ComponentNode* node)
{
    const ComponentData& data = node->data;
    // A selected component that is already installed adds only its download. One that is installed
    // but not selected counts as space given back: an own size of 300 lowers the total by 300, so
    // the total can go below zero.
    if (IsSelected(node))
    {
        logReserve += logReserveStep;
        runGraph->downloadSize += data.downloadSize;
        if (!IsInstalled(node))
            runGraph->installationSize += data.installationSizeOwn;
    }
    else if (IsInstalled(node))
    {
        logReserve += logReserveStep;
        runGraph->installationSize -= data.installationSizeOwn;
    }
}

void SizeFilter::AddMissingSigned(ComponentNode* node, const QString& folder, const QString& path,
    quint64 fileSize, quint64 signatureSize, bool perDirectory)
{
    if (!IsPresent(path, static_cast<qint64>(fileSize)))
        UpdateInstallationDirectoriesSizes(node, folder, static_cast<long>(fileSize), true,
            perDirectory);
    if (!IsPresent(Core::Utils::Signature::GetFileName(path), static_cast<qint64>(signatureSize)))
        UpdateInstallationDirectoriesSizes(node, folder, static_cast<long>(signatureSize), true,
            perDirectory);
}

void SizeFilter::ComputeOwnSizes(ComponentNode* node, bool perDirectory)
{
    ComponentData& data = node->data;
    const DataModel::UnifiedPackageManifest* manifest = data.GetManifest();
    const QString objectId = manifest->GetObjectId();
    data.downloadSize = 0;
    data.installationSizeOwn = 0;
    UpdateInstallationDirectoriesSizes(node, InstallDirTemplate(),
        manifest->GetInstallationDirectorySize(), true, perDirectory);
    for (const DataModel::InstallationSize& additional : manifest->GetAdditionalDirectorySizes())
        UpdateInstallationDirectoriesSizes(node, additional.GetLocation(), additional.GetSize(),
            true, perDirectory);
    const SignedFileSize manifestSize = data.GetManifestSize();
    for (const QString& folder : { packagesCacheFolder, downloadCacheFolder })
        if (!folder.isEmpty())
            AddMissingSigned(node, folder, ManifestPathIn(folder, objectId), manifestSize.fileSize,
                manifestSize.signatureFileSize, perDirectory);
    const QString payloadDir = data.GetPayloadDirPath();
    for (const DataModel::Payload& payload : manifest->GetPayloads())
    {
        const qint64 size = payload.GetSize();
        const bool inPackage =
            IsPresent(Core::IO::JoinPath(payloadDir, payload.GetFileName()), size);
        const bool inPackagesCache =
            IsPresent(Core::IO::JoinPath(packagesCacheFolder, objectId, payload.GetFileName()),
                size);
        const bool inDownloadCache =
            IsPresent(Core::IO::JoinPath(downloadCacheFolder, objectId, payload.GetFileName()),
                size);
        if (payload.GetCache() && !packagesCacheFolder.isEmpty() && !inPackagesCache)
            UpdateInstallationDirectoriesSizes(node, packagesCacheFolder, static_cast<long>(size),
                true, perDirectory);
        // A payload found in the package folder needs no download, so its copy in the download
        // cache counts as installation. A cacheable payload of 50 that is in neither cache gives
        // 50 for the packages cache and another 50 here, as installation if the package holds it
        // and as download otherwise.
        if (!inDownloadCache)
            UpdateInstallationDirectoriesSizes(node, downloadCacheFolder, static_cast<long>(size),
                inPackage, perDirectory);
    }
    sizedNodes.insert(node);
}

void SizeFilter::UpdateInstallationDirectoriesSizes(ComponentNode* node, const QString& directory,
    long size, bool countAsInstallation, bool perDirectory)
{
    if (directory.isEmpty() || size == 0)
        return;
    const bool isInstallerCache = directory == installerCacheFolder;
    if (countAsInstallation && isInstallerCache)
        installerCacheSize += size;
    else if (node && countAsInstallation)
        node->data.installationSizeOwn += size;
    else if (node)
        node->data.downloadSize += size;
    if (!perDirectory)
        return;
    // The directory amount depends on the component's state. For an installation size of 100, a
    // selected new component gives 100, a selected installed one 0, a deselected installed one
    // -100, and one that is neither 0. Downloads count in full for selected components and not at
    // all for others. The installer cache takes the full size in each case.
    long amount = 0;
    if (isInstallerCache)
        amount = size;
    else if (node && IsSelected(node))
        amount = (IsInstalled(node) && countAsInstallation) ? 0 : size;
    else if (node && countAsInstallation && IsInstalled(node))
        amount = -size;
    // Per-directory counting needs a node with a variable manager even when the amount is 0, and a
    // zero amount still creates an entry for the resolved directory.
    if (!node || !node->data.metaVariables)
        throw Core::CoreException(QString::fromLatin1(Texts::sizeNoManager));
    bool ok = true;
    const QString resolved = node->data.metaVariables->ResolveAllNames(directory, ok);
    if (!ok)
        throw Core::CoreException(QString::fromLatin1(Texts::sizeUnresolved).arg(directory));
    directorySizes[resolved] += amount;
}

long SizeFilter::UpdateInstallerCacheSize(bool perDirectory)
{
    // A non-zero result is reused. Zero also stands for not counted yet, so after a run that found
    // nothing missing the files are looked at again.
    if (!graph || installerCacheSize != 0 || installerCacheFolder.isEmpty())
        return installerCacheSize;
    if (!packageFolder.isEmpty())
    {
        const QString name = Core::packageManifestFileName();
        const SignedFileSize size(Core::IO::JoinPath(packageFolder, name));
        AddMissingSigned(graph->root, installerCacheFolder,
            Core::IO::JoinPath(installerCacheFolder, name), size.fileSize, size.signatureFileSize,
            perDirectory);
        for (const QString& path : contentManifests)
        {
            const SignedFileSize contentSize(path);
            // Content manifests keep their place relative to the package folder: one in its
            // subfolder x is looked for in subfolder x of the installer cache.
            const QString relative = QDir(packageFolder).relativeFilePath(path);
            AddMissingSigned(graph->root, installerCacheFolder,
                Core::IO::JoinPath(installerCacheFolder, relative), contentSize.fileSize,
                contentSize.signatureFileSize, perDirectory);
        }
    }
    if (graph->pool)
        graph->pool->Traverse(
            [this, perDirectory](ComponentNode* node) { CountCacheNode(node, perDirectory); });
    return installerCacheSize;
}

void SizeFilter::CountCacheNode(ComponentNode* node, bool perDirectory)
{
    if (!node)
        return;
    try
    {
        const DataModel::UnifiedPackageManifest* manifest = node->data.GetOfflineManifest();
        if (!manifest)
            return;
        const QString objectId = manifest->GetObjectId();
        const SignedFileSize size = node->data.GetManifestSize();
        AddMissingSigned(node, installerCacheFolder, ManifestPathIn(installerCacheFolder, objectId),
            size.fileSize, size.signatureFileSize, perDirectory);
        for (const DataModel::Payload& payload : manifest->GetPayloads())
            if (payload.GetCache()
                && !IsPresent(Core::IO::JoinPath(installerCacheFolder, objectId,
                                  payload.GetFileName()),
                    payload.GetSize()))
                UpdateInstallationDirectoriesSizes(node, installerCacheFolder,
                    static_cast<long>(payload.GetSize()), true, perDirectory);
    }
    catch (const Core::CoreException& e)
    {
        // One component that throws must not end the walk over the pool; whatever it added before
        // the exception stays counted.
        Core::Log::LogMessage(QString::fromLatin1(Texts::sizeSkipNode).arg(e.GetReason()));
    }
}

QHash<QString, long> SizeFilter::GetInstallationDirectoriesSizes()
{
    // All three must be cleared first. A component still in sizedNodes would skip ComputeOwnSizes
    // and add nothing to its directories, a kept cache size would be returned without booking its
    // directory, and old directory amounts would be added to again.
    installerCacheSize = 0;
    sizedNodes.clear();
    directorySizes.clear();
    Execute(graph, true);
    return directorySizes;
}

void SizeFilter::SetDownloadCache(const QString& path)
{
    if (path == downloadCacheFolder)
        return;
    // Own sizes depend on which payloads the download cache already holds, so they no longer apply
    // once the folder changes.
    sizedNodes.clear();
    downloadCacheFolder = path;
}

} // namespace InstallClient
} // namespace TarvoInstaller

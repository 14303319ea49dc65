/*
 * Reads a package's tree of content manifests into a pool of component nodes and builds product
 * graphs from it. LoadContent descends through the includes, ProcessContentManifest files a node
 * for each listed component under its id, version and language, and CreateProductGraph looks up
 * the root there, links its dependencies and fetches the payloads marked for download in advance.
 * The pool owns the nodes and graphs only point into it, so this object has to outlive them.
 * LoadContent comes first, as products are looked up in the pool it fills.
 */
#include "installclient/product/PackageContent.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/utils/Signature.h"
#include "datamodel/ContentManifest.h"
#include "datamodel/ManifestReference.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/graph/GraphDump.h"
#include "installclient/package/ManifestFileName.h"
#include "installclient/package/ManifestWrapper.h"
#include "installclient/package/Package.h"
#include "installclient/product/ProductTexts.h"

#include <list>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using ContentHolder = ManifestWrapper<DataModel::ContentManifest>;

// The component manifest of one content entry and its signature file, from its payloads.
struct ComponentFiles
{
    ManifestIntegrityData integrity;
    SignedFileSize sizes;
};

// Matches payload names by their ending, so a manifest in a subfolder is found too. An entry
// without a manifest payload leaves manifestPath empty, which ProcessContentManifest tests.
ComponentFiles ScanPayloads(const DataModel::UnifiedPackageManifest& entry,
    const QString& directory, const QString& contentPath)
{
    static const QString signatureName =
        Core::Utils::Signature::GetFileName(Core::manifestFileName());
    ComponentFiles files;
    for (const DataModel::Payload& payload : entry.GetPayloads())
    {
        const QString name = payload.GetFileName();
        if (name.endsWith(Core::manifestFileName()))
        {
            CheckManifestFileName(name, contentPath);
            files.integrity.manifestPath = Core::IO::JoinPath(directory, name);
            files.integrity.manifestUrl = payload.GetUrl();
            files.integrity.manifestCheckSums = payload.GetCheckSums();
            files.sizes.fileSize = static_cast<quint64>(payload.GetSize());
        }
        else if (name.endsWith(signatureName))
        {
            files.integrity.signatureUrl = payload.GetUrl();
            files.integrity.signatureCheckSums = payload.GetCheckSums();
            files.sizes.signatureFileSize = static_cast<quint64>(payload.GetSize());
        }
        // Stops once the manifest's path and both sizes are known. With sizes 1200 and 300 that is
        // after the second match; a size of 0 counts as unknown, and the scan then runs on.
        if (!files.integrity.manifestPath.isEmpty() && files.sizes.fileSize != 0
            && files.sizes.signatureFileSize != 0)
            break;
    }
    return files;
}

} // namespace

PackageContent::PackageContent(Package& package)
    : m_package(package)
    , m_nodePool(std::make_unique<NodesPool>())
{
}

PackageContent::~PackageContent() = default;

// Returns the content already attached, or attaches a new one. The cast yields null both for no
// content and for content of another type.
PackageContent& PackageContent::Of(Package& package)
{
    if (auto* content = dynamic_cast<PackageContent*>(package.GetContent()))
        return *content;
    auto content = std::make_unique<PackageContent>(package);
    // Taken before the move empties the pointer; the object itself stays where it is, so the
    // reference holds while the package keeps it.
    PackageContent& attached = *content;
    package.SetContent(std::move(content));
    return attached;
}

void PackageContent::LoadContent()
{
    QStringList walk;
    ContentRecursive(*m_package.GetManifestHolder(), walk);
}

// Goes depth first: an included manifest's own includes are handled before it. If the package
// includes A and A includes B, B's entries enter the pool before A's, and as NewIndexed keeps the
// first object of an index, B's node wins for an entry both list. The package manifest itself is
// not passed to ProcessContentManifest.
template <class Holder> void PackageContent::ContentRecursive(Holder& holder, QStringList& walk)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::contentRecursive).arg(holder.GetPath()));
    walk.push_back(holder.GetPath());
    try
    {
        const auto* manifest = holder.GetManifest();
        for (const std::shared_ptr<DataModel::ManifestReference>& include : manifest->GetIncludes())
        {
            if (include->GetType() != DataModel::ManifestType::ContentManifest)
                continue;
            for (const DataModel::Payload& payload : include->GetPayloads())
            {
                CheckManifestFileName(payload.GetFileName(), holder.GetPath());
                ManifestIntegrityData integrity;
                integrity.manifestPath =
                    Core::IO::JoinPath(holder.GetDirectory(), payload.GetFileName());
                integrity.manifestUrl = payload.GetUrl();
                integrity.manifestCheckSums = payload.GetCheckSums();
                ContentHolder content(integrity,
                    SignedFileSize(static_cast<quint64>(payload.GetSize()), 0));
                // walk holds the paths from the package manifest down to the current one, so a hit
                // means a cycle: A including B including A ends here instead of recursing forever.
                // The same manifest on two separate branches is allowed, since finished paths are
                // popped.
                if (walk.contains(content.GetPath()))
                    throw Core::CoreException(
                        QString::fromLatin1(Texts::contentIncludesItself).arg(content.GetPath()));
                content.SetFileReceiver(m_package.GetFileReceiver());
                ContentRecursive(content, walk);
                ProcessContentManifest(content);
            }
        }
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogUserInterfaceError(e.GetReason());
        throw;
    }
    // Skipped on an exception, but then the whole list goes with LoadContent's call.
    walk.pop_back();
}

void PackageContent::ProcessContentManifest(ContentHolder& holder)
{
    const DataModel::ContentManifest* manifest = holder.GetManifest();
    if (!manifest)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::contentLoadingFailed).arg(holder.GetPath()));
        return;
    }
    Core::Log::LogMessage(
        QString::fromLatin1(Texts::contentProcessing).arg(manifest->GetObjectId()));
    for (const std::shared_ptr<DataModel::UnifiedPackageManifest>& entry : manifest->GetPackages())
    {
        Core::Log::LogMessage(
            QString::fromLatin1(Texts::contentSearchPath).arg(holder.GetDirectory()));
        const ComponentFiles files = ScanPayloads(*entry, holder.GetDirectory(), holder.GetPath());
        // One entry without a manifest ends the load; nodes filed before it stay in the pool.
        if (files.integrity.manifestPath.isEmpty())
            throw Core::InvalidOperationException(
                QString::fromLatin1(Texts::contentMissingManifest));
        Core::Log::LogMessage(QString::fromLatin1(Texts::contentAppend)
                                  .arg(entry->GetObjectId(), files.integrity.manifestPath));
        // Gives back the existing node if the index is taken; the integrity data and sizes just
        // scanned are then not used.
        ComponentNode* node = m_nodePool->NewIndexed(Index{ entry->GetId(), entry->GetVersion(),
                                                         entry->GetLanguage() },
            files.integrity, m_package.GetSharedPackageVariables(), files.sizes);
        if (node->data.manifest)
            node->data.manifest->SetFileReceiver(m_package.GetFileReceiver());
        m_contentManifestPaths.insert(node, holder.GetPath());
        m_package.AddLoadedContentManifest(holder.GetPath());
    }
}

QString PackageContent::GetContentManifestPath(ComponentNode* node) const
{
    return m_contentManifestPaths.value(node);
}

// Null means either that the product is not in the pool or that the download in advance failed. In
// the second case the graph is dropped, while its nodes stay in the pool.
std::unique_ptr<ComponentGraph> PackageContent::CreateProductGraph(const QString& id,
    const Core::Version& version, const QString& language)
{
    ComponentNode* root = m_nodePool->FindObject(id, version, language);
    if (!root)
        return nullptr;
    Core::Log::LogMessage(
        QString::fromLatin1(Texts::createGraph).arg(id, version.ToString(), language));
    emit m_package.ProductDataLoadingStarted();
    auto graph = std::make_unique<ComponentGraph>();
    graph->root = root;
    graph->pool = m_nodePool.get();
    BuildDependenciesFrom(graph.get(), root);
    DumpGraphAsDot(graph.get(), QString());
    IFileReceiver* receiver = m_package.GetFileReceiver();
    // Without a receiver the graph is returned with no download step, and that is not a failure.
    if (!receiver)
        return graph;
    std::list<FileReceiveInfo> files;
    // Runs over the whole pool, not just the nodes reached from root; the unlinked flag is what
    // leaves nodes out.
    m_nodePool->Traverse([&files](ComponentNode* node) {
        if (node->data.unlinked)
            return;
        const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
        if (!manifest)
            return;
        for (const DataModel::Payload& payload : manifest->GetPayloads())
        {
            if (!payload.GetPreDownload())
                continue;
            CheckManifestFileName(payload.GetFileName(), node->data.GetManifestFilePath());
            files.push_back(
                { Core::IO::JoinPath(node->data.GetManifestDir(), payload.GetFileName()),
                    payload.GetUrl(), payload.GetCheckSums() });
        }
    });
    Core::Log::LogMessage(QString::fromLatin1(Texts::preDownloadDump));
    for (const FileReceiveInfo& file : files)
        Core::Log::LogMessage(QString::fromLatin1(Texts::preDownloadLine).arg(file.url, file.path));
    if (!receiver->ReceiveFiles(files))
        return nullptr;
    return graph;
}

void PackageContent::ResolveEmbeddedEclipsePath()
{
    // Without an embedded Eclipse component nothing is resolved. The component node keeps its
    // metaVariables; only a plain pointer is passed on.
    ComponentNode* component = m_package.GetIDEIntegrationData().GetEmbeddedEclipseComponent();
    if (component)
        m_package.ResolveEmbeddedEclipsePath(component->data.metaVariables.get());
}

} // namespace InstallClient
} // namespace TarvoInstaller

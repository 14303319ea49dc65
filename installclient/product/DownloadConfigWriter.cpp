// The download configuration of a download-only run: the start-up product, its titles and
// the selected visible components, in post-order of the product graph.
#include "installclient/product/PackageContent.h"

#include "core/CoreException.h"
#include "core/JsonDocument.h"
#include "core/Log.h"
#include "datamodel/Display.h"
#include "datamodel/ManifestType.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/graph/ComponentGraphAlgorithms.h"
#include "installclient/package/Package.h"
#include "installclient/product/ProductTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Written as manifestVersion; the version member carries the package's own version.
const char* const manifestVersionText = "1.0.0.0";

// Identifies the root by id and version; for a product without a language the language member is
// left out, not written empty.
Core::Json::JsonObject StartupProduct(const DataModel::UnifiedPackageManifest& root)
{
    Core::Json::JsonObject product;
    product.InsertMember(QStringLiteral("id"), root.GetId());
    product.InsertMember(QStringLiteral("version"), root.GetVersion().ToString());
    if (!root.GetLanguage().isEmpty())
        product.InsertMember(QStringLiteral("language"), root.GetLanguage());
    return product;
}

// Collects one title per language from the package manifest's first Product entry with the root's
// id. Version and language are not compared, and without such an entry localized is an empty
// array.
Core::Json::JsonObject Titles(const DataModel::PackageManifest& package, const QString& rootId)
{
    Core::Json::JsonArray localized;
    for (const auto& entry : package.GetPackages())
    {
        // The type is tested as well as the id, so a component that shares the id cannot supply
        // the titles.
        if (entry->GetType() != DataModel::ManifestType::Product || entry->GetId() != rootId)
            continue;
        // Held in a local so that both iterators belong to one container.
        const auto resources = entry->GetDisplay().GetAllLocalizedResources();
        for (auto it = resources.constBegin(); it != resources.constEnd(); ++it)
        {
            Core::Json::JsonObject title;
            title.InsertMember(QStringLiteral("language"), it.key());
            title.InsertMember(QStringLiteral("title"), it.value().GetTitle());
            localized.PushBack(title);
        }
        break;
    }
    Core::Json::JsonObject display;
    display.InsertMember(QStringLiteral("localized"), localized);
    return display;
}

} // namespace

// Gives Error when the package manifest cannot be had or the file cannot be written; an exception
// from a component's manifest is not caught here and reaches the caller.
Core::ReturnCode PackageContent::WriteDownloadConfigurationManifest(const QString& path,
    ComponentGraph* graph) const
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::downloadConfigWriting));
    // Starts as null so that a CoreException from GetManifest and a null result both end in the
    // same check.
    const DataModel::PackageManifest* packageManifest = nullptr;
    try
    {
        packageManifest = m_package.GetManifest();
    }
    catch (const Core::CoreException&)
    {
    }
    if (!packageManifest)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::downloadConfigNoPackageManifest));
        return Core::ReturnCode::Error;
    }
    Core::Json::JsonDocument document;
    document.SetObject();
    document.InsertMember(QStringLiteral("id"), packageManifest->GetId());
    document.InsertMember(QStringLiteral("version"), packageManifest->GetVersion().ToString());
    document.InsertMember(QStringLiteral("type"),
        DataModel::ManifestTypeMapper::ToString(DataModel::ManifestType::DownloadConfig));
    document.InsertMember(QStringLiteral("manifestVersion"),
        QString::fromLatin1(manifestVersionText));
    // Without a graph or a root the document holds just the package's id, version, type and
    // manifestVersion, and is still written.
    if (graph && graph->root)
    {
        const DataModel::UnifiedPackageManifest* root = graph->root->data.GetManifest();
        document.InsertMember(QStringLiteral("startupProduct"), StartupProduct(*root));
        document.InsertMember(QStringLiteral("display"), Titles(*packageManifest, root->GetId()));
        Core::Json::JsonArray packages;
        // A failed manifest ends the write; the walk's flags are cleared either way.
        struct FlagReset
        {
            NodesPool* pool;
            ~FlagReset() { ResetNodesFlags(pool); }
        } reset{ graph->pool };
        // The packages array follows the order in which DFS calls the lambda. The root gets no
        // special treatment: if it is selected and visible, it is listed here as well as in
        // startupProduct.
        DFS(
            graph->root,
            [&packages](ComponentNode* node) {
                // Leaves out this node alone, since the return ends one callback and not the walk.
                // With A selected and visible, B selected but hidden and C visible but not
                // selected, only A is written.
                if (!IsSelected(node) || !IsNodeVisible(node))
                    return;
                const DataModel::UnifiedPackageManifest* manifest = node->data.GetManifest();
                Core::Json::JsonObject entry;
                entry.InsertMember(QStringLiteral("id"), manifest->GetId());
                entry.InsertMember(QStringLiteral("version"), manifest->GetVersion().ToString());
                entry.InsertMember(QStringLiteral("type"),
                    DataModel::ManifestTypeMapper::ToString(manifest->GetType()));
                if (!manifest->GetLanguage().isEmpty())
                    entry.InsertMember(QStringLiteral("language"), manifest->GetLanguage());
                packages.PushBack(entry);
            },
            ExitCondition{}, false);
        document.InsertMember(QStringLiteral("packages"), packages);
    }
    // WriteJsonFile signals success with 0; any other result becomes Error.
    return document.WriteJsonFile(path, true) == 0 ? Core::ReturnCode::Success
                                                   : Core::ReturnCode::Error;
}

} // namespace InstallClient
} // namespace TarvoInstaller

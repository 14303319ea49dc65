// The two analysis stages of the update check: the newer package of each installed product
// from its channel manifest, then the newer product and its bootstrapper from that
// package's manifest.
#include "installclient/update/ProductUpdateChecker.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/ChannelManifest.h"
#include "datamodel/ManifestReference.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/package/ManifestWrapper.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"
#include "installclient/update/UpdateManifests_p.h"
#include "installclient/update/UpdatePaths.h"
#include "installclient/update/UpdateTexts.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// The newest listed package above the installed version and inside the range; of equal
// versions the first listed.
std::shared_ptr<DataModel::ManifestReference>
NewerPackage(const DataModel::ChannelManifest& channel, const DataModel::PackageManifest& installed,
    const Core::VersionRange& range)
{
    // The baseline starts at the installed version and rises with each choice, which lets one
    // strict comparison both reject old packages and find the highest. With 1.0 installed and 1.2,
    // 1.5, 1.5, 1.3 listed, 1.2 is chosen, then the first 1.5; the second 1.5 and 1.3 are not
    // above the baseline. Without a match the result is a null pointer.
    Core::Version baseline = installed.GetVersion();
    std::shared_ptr<DataModel::ManifestReference> chosen;
    for (const auto& reference : channel.GetPackages())
    {
        if (reference && reference->GetType() == DataModel::ManifestType::PackageManifest
            && reference->GetId() == installed.GetId() && reference->GetVersion() > baseline
            && range.MatchRange(reference->GetVersion()))
        {
            chosen = reference;
            baseline = reference->GetVersion();
        }
    }
    return chosen;
}

} // namespace

// Runs once the channel manifests are in place. AnalyzeChannel fills productPackageManifests and
// downloadJobs for each product, and what they hold afterwards decides the next stage.
void ProductUpdateChecker::ChannelManifestsAnalysis()
{
    if (IsCancelled(UpdateTexts::channelAnalysisCancelled))
        return;
    productPackageManifests.clear();
    // The list still holds the channel manifests of the stage before. Left in, they would be
    // downloaded again together with the package manifests.
    downloadJobs.clear();
    for (auto it = productChannels.cbegin(); it != productChannels.cend(); ++it)
    {
        if (it.key())
            AnalyzeChannel(it.key());
    }
    // Jobs mean files to fetch. Manifests without jobs mean that verified copies are already in
    // place and can be analysed at once. With neither, the check ends successfully with an empty
    // result.
    if (!downloadJobs.isEmpty())
        emit StartPackageManifestsDownload();
    else if (!productPackageManifests.isEmpty())
        emit StartPackageManifestsAnalysis();
    else
        FinishCheck(ExecutionStatus::Success);
}

// Works on one product; a CoreException is logged and the other products go on. Returning early
// leaves the product out of productPackageManifests, and so out of the package stage.
void ProductUpdateChecker::AnalyzeChannel(Product* product)
{
    // The iterator is used without a test for end, so product has to be a key of productChannels.
    // The reference below points into that hash, which must not change during this call.
    const auto entry = productChannels.constFind(product);
    const ManifestData& channel = entry->first;
    const QString productId = ProductObjectId(product);
    Core::Log::LogMessage(
        QString::fromLatin1(UpdateTexts::analyzeChannel).arg(channel.manifest.url, productId));
    try
    {
        const auto holder = LoadVerified<DataModel::ChannelManifest>(channel);
        // The package is not tested here because RegisterProduct enters only products that have
        // one.
        const DataModel::PackageManifest* installed = product->GetPackage()->GetManifest();
        if (!installed)
            return;
        // The range comes from the channel include of the installed package, stored by
        // RegisterProduct beside the channel data.
        const auto chosen = NewerPackage(*holder->GetManifest(), *installed, entry->second);
        if (!chosen)
            return;
        ManifestData data;
        if (!SortPayloads(chosen->GetPayloads(), data.manifest, data.signature)
            || data.manifest.url.isEmpty() || data.manifest.fileName.isEmpty())
            return;
        Core::Log::LogMessage(
            QString::fromLatin1(UpdateTexts::foundNewerPackage).arg(chosen->GetObjectId()));
        // The package manifest is stored in the folder of its channel manifest, so no further
        // folder is created.
        data.directory = channel.directory;
        const QString url = data.manifest.url;
        // A manifest already known under this url keeps its recorded entry, folder included; the
        // new data counts only for an unknown url. Two products with the same newer package
        // therefore share one file.
        AddDownloadJob(packageManifests, packageManifests.value(url, data));
        productPackageManifests.insert(product, packageManifests.value(url));
        Core::Log::LogMessage(
            QString::fromLatin1(UpdateTexts::addPackageManifest).arg(url, productId));
    }
    catch (const Core::CoreException& error)
    {
        Core::Log::LogError(
            QString::fromLatin1(UpdateTexts::channelLoadFailed).arg(error.GetReason()));
    }
}

void ProductUpdateChecker::PackageManifestsAnalysis()
{
    if (IsCancelled(UpdateTexts::packageAnalysisCancelled))
        return;
    ProductsWithUpdate result;
    if (productsPool)
    {
        for (auto it = productPackageManifests.cbegin(); it != productPackageManifests.cend(); ++it)
        {
            // AnalyzePackage may also enter other products that share the manifest. Those already
            // in the result need no second pass.
            if (it.key() && !result.contains(it.key()->GetIndex()))
                AnalyzePackage(it.key(), result);
        }
    }
    // Success means that the check ran to its end: a package manifest that failed to load was only
    // logged, and the result may be empty.
    FinishCheck(ExecutionStatus::Success, result);
}

// Looks in one package manifest for a newer product, then records its bootstrapper for the given
// product and its installed siblings, in result for the listeners and in productUpdates for
// DownloadUpdate.
void ProductUpdateChecker::AnalyzePackage(Product* product, ProductsWithUpdate& result)
{
    const ManifestData data = productPackageManifests.value(product);
    const QString path = ManifestPath(data);
    // Raised to the highest installed version of the same language, so nothing already installed
    // side by side is offered. With 1.0 and 2.0 installed, an offered 2.0 is no update for 1.0
    // either, while 2.1 is.
    Core::Version baseline = product->GetVersion();
    productsPool->Traverse(product->GetId(), [&](Product* other) {
        if (other && other->GetIsInstalled() && other->GetLanguage() == product->GetLanguage()
            && other->GetVersion() > baseline)
            baseline = other->GetVersion();
    });
    try
    {
        const auto holder = LoadVerified<DataModel::PackageManifest>(data);
        const DataModel::PackageManifest* manifest = holder->GetManifest();
        const QString productId = ProductObjectId(product);
        Core::Log::LogMessage(
            QString::fromLatin1(UpdateTexts::analyzePackage).arg(data.manifest.url, productId));
        std::shared_ptr<DataModel::UnifiedPackageManifest> newer;
        // The first match in manifest order is taken, not the highest: above a baseline of 1.0,
        // the entries 1.1 and 1.2 give 1.1.
        for (const auto& candidate : manifest->GetPackages())
        {
            if (candidate && candidate->GetType() == DataModel::ManifestType::Product
                && candidate->GetId() == product->GetId()
                && candidate->GetLanguage() == product->GetLanguage()
                && candidate->GetVersion() > baseline)
            {
                newer = candidate;
                break;
            }
        }
        if (!newer)
        {
            Core::Log::LogMessage(
                QString::fromLatin1(UpdateTexts::noUpdate).arg(productId, data.manifest.url));
            return;
        }
        const Index newerIndex{ newer->GetId(), newer->GetVersion(), newer->GetLanguage() };
        // The given product qualifies at once. Others need to be installed, have the same language
        // and point to the same package manifest url.
        productsPool->Traverse(newer->GetId(), [&](Product* sibling) {
            const bool isSibling = sibling == product
                || (sibling && productPackageManifests.contains(sibling)
                    && productPackageManifests.value(sibling).manifest.url == data.manifest.url
                    && sibling->GetIsInstalled() && sibling->GetLanguage() == newer->GetLanguage());
            if (!isSibling)
                return;
            bool found = false;
            for (const auto& include : manifest->GetIncludes())
            {
                if (!include || include->GetType() != DataModel::ManifestType::Bootstrapper
                    || include->GetPayloads().isEmpty())
                    continue;
                const DataModel::Payload archive = include->GetPayloads().first();
                // The name is later joined to a folder to form the download path. A name with more
                // than one path component could lead out of that folder, so this bootstrapper is
                // passed over and the next include tried.
                if (!UpdatePaths::IsSinglePathComponent(archive.GetFileName()))
                {
                    Core::Log::LogError(
                        QString::fromLatin1(UpdateTexts::unsafeName).arg(archive.GetFileName()));
                    continue;
                }
                found = true;
                result.insert(sibling->GetIndex(), newer->GetDisplay());
                Core::Log::LogMessage(QString::fromLatin1(UpdateTexts::canBeUpdated)
                                          .arg(ProductObjectId(sibling), newer->GetObjectId()));
                // The loop goes on after a hit and insert replaces, so of several usable
                // bootstrappers the last one listed stays.
                productUpdates.insert(sibling->GetIndex(),
                    qMakePair(newerIndex,
                        ManifestData{ ToManifestPayload(archive), {}, data.directory }));
                // Stored under the newer product's index; UnpackUpdate looks up this path to put
                // the manifest into the unpacked folder.
                updatePackageManifests.insert(newerIndex, path);
            }
            // Without a usable bootstrapper the sibling stays out of the result, with a warning as
            // the only trace.
            if (!found)
                Core::Log::LogWarning(QString::fromLatin1(UpdateTexts::noBootstrapper)
                                          .arg(ProductObjectId(sibling), newer->GetObjectId()));
        });
    }
    catch (const Core::CoreException& error)
    {
        Core::Log::LogError(
            QString::fromLatin1(UpdateTexts::packageLoadFailed).arg(error.GetReason()));
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller

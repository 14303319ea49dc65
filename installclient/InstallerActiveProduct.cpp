// The active product, the install mode with its strategy, and the product graph build.

#include "installclient/Installer.h"

#include "core/Core.h"
#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/DownloadConfigurationManifest.h"
#include "datamodel/InstallerManifest.h"
#include "installclient/ProductUIModel.h"
#include "installclient/SessionTexts.h"
#include "installclient/StrategyFactory.h"
#include "installclient/engine/strategies/BaseStrategy.h"
#include "installclient/graph/FilterActions.h"
#include "installclient/graph/IDEIntegrationSetter.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageManager.h"
#include "installclient/product/Product.h"

#include <QDir>
#include <QThreadPool>
#include <QtConcurrent>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Decides which product the session works on and in which mode, then builds that product's
// component graph. The lookups by id, version and language check the installed state, set the mode
// and then the product; a mode change replaces the strategy and refilters a graph that already
// exists. LoadProductUnifiedPackages then builds the graph on the global thread pool, where the
// default filters and the download configuration's selection are applied, and reports the outcome
// by signal. The product has to be set before that build starts, because a build without one
// fails.
QString ObjectId(const Product* product)
{
    return DataModel::Manifest::GenerateObjectId(product->GetId(), product->GetVersion().ToString(),
        product->GetLanguage());
}

QString ModeName(Core::InstallMode mode)
{
    return Core::EnumToString(mode, Core::installModeMap());
}

} // namespace

// Products are compared by index, so setting an equal one again is ignored without a signal. Null
// never matches: clearing logs and emits currentProductChanged even when nothing was active.
void Installer::SetActiveProduct(Product* product)
{
    if (activeProduct && product && activeProduct->GetIndex() == product->GetIndex())
        return;
    activeProduct = product;
    Core::Log::LogMessage(
        QString::fromLatin1(SessionTexts::activeProductSet)
            .arg(product ? ObjectId(product) : QString::fromLatin1(SessionTexts::nullText)));
    emit currentProductChanged();
}

// Derives the mode from the installed state. Returns 0 when the product became active in Install
// mode, 1 when it is already installed and 3 when the pool has no match; in that last case mode
// and active product stay unchanged.
int Installer::SetActiveProduct(const QString& id, const QString& version, const QString& language)
{
    Product* product = productsPool->FindObject(id, Core::Version(version), language);
    if (!product)
    {
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::productNotFound).arg(id, version, language));
        return 3;
    }
    if (product->GetIsInstalled())
    {
        // An installed product drops the mode to None but is not made active; the earlier active
        // product stays in place.
        SetInstallerMode(Core::InstallMode::None);
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::alreadyInstalledNotActive)
                                  .arg(id, version, language));
        return 1;
    }
    SetInstallerMode(Core::InstallMode::Install);
    SetActiveProduct(product);
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::notInstalledInstallMode));
    return 0;
}

// Takes the mode from the caller and validates before changing anything: 3 for an unknown product,
// 4 for a mode out of range, 1 for Install on an installed product, 2 for a mode that needs an
// installed product and has none.
int Installer::SetActiveProduct(const QString& id, const QString& version, const QString& language,
    Core::InstallMode mode)
{
    Product* product = productsPool->FindObject(id, Core::Version(version), language);
    if (!product)
    {
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::productNotFound).arg(id, version, language));
        return 3;
    }
    // Relies on the order of the InstallMode values: those from Install through Update pass, so
    // reordering the enumeration changes what is accepted.
    if (mode < Core::InstallMode::Install || mode > Core::InstallMode::Update)
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::modeNotSupported).arg(int(mode)));
        return 4;
    }
    const bool installed = product->GetIsInstalled();
    if (mode == Core::InstallMode::Install && installed)
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::productAlreadyInstalled)
                                .arg(id, version, language)
                                .arg(int(mode)));
        return 1;
    }
    const bool needsInstalled = mode == Core::InstallMode::Modify
        || mode == Core::InstallMode::Repair || mode == Core::InstallMode::Remove
        || mode == Core::InstallMode::Update;
    if (needsInstalled && !installed)
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::productNotInstalled)
                                .arg(id, version, language)
                                .arg(int(mode)));
        return 2;
    }
    SetInstallerMode(mode);
    SetActiveProduct(product);
    return 0;
}

// A null model clears the active product and leaves the mode alone. The result code of the lookup
// is not passed on, so a refused product shows only in the log and in the unchanged session state.
void Installer::SetActiveProductFromModel(ProductUIModel* model, Core::InstallMode mode)
{
    if (!model)
    {
        ClearActiveProduct();
        return;
    }
    const Index index = model->GetIndex();
    SetActiveProduct(index.id, index.version.ToString(), index.language, mode);
}

void Installer::ClearActiveProduct()
{
    SetActiveProduct(nullptr);
}

// Each package with a download configuration overwrites all three outputs, so with two of them the
// last one traversed wins. Without any, the arguments keep the caller's values.
void Installer::GetActiveProductFromDownloadConfig(QString& id, QString& version, QString& language)
{
    packagesPool->Traverse([&](Package* package) {
        const DataModel::DownloadConfigurationManifest* config = package->GetDownloadConfig();
        if (!config)
            return;
        const DataModel::StartupProduct startup = config->GetStartupProduct();
        id = startup.GetId();
        version = startup.GetVersion().ToString();
        language = startup.GetLanguage();
    });
}

void Installer::SetInstallerMode(Core::InstallMode mode)
{
    // Setting the current mode again keeps the strategy and skips the filters, so such a call
    // cannot be used to refresh them.
    if (mode == installMode)
    {
        Core::Log::LogMessage(QString::fromLatin1(SessionTexts::modeUnchanged).arg(ModeName(mode)));
        return;
    }
    installMode = mode;
    Core::Log::LogUserMessage(QString::fromLatin1(SessionTexts::modeSet).arg(ModeName(mode)));
    // Slots connected directly run here with the new mode while the former strategy is still in
    // place.
    emit installModeChanged();
    ReplaceStrategy(mode);
    // Without a graph there is nothing to filter yet; LoadActiveProductGraph does it after the
    // build. An exception from the filters reaches the caller here, whereas the build catches it.
    if (mode != Core::InstallMode::None && activeProduct && activeProduct->GetGraph())
        ApplyDefaultFilters();
}

Core::InstallMode Installer::GetInstallMode()
{
    return installMode;
}

void Installer::LoadProductUnifiedPackages()
{
    if (activeProduct && activeProduct->GetPackage())
        activeProduct->GetPackage()->SetFileReceiver(fileReceiver.get());
    // A child of the session: a result that arrives after the session is gone goes nowhere.
    auto* watcher = new QFutureWatcher<bool>(this);
    // Connected before setFuture, so that a build which ends at once is still reported.
    connect(watcher, &QFutureWatcher<bool>::finished, watcher, [this, watcher]() {
        emit LoadProductUnifiedPackagesComplete(watcher->result());
        watcher->deleteLater();
    });
    // The task reads activeProduct and installMode on a pool thread, so both should stay put until
    // LoadProductUnifiedPackagesComplete arrives.
    graphLoading = QtConcurrent::run(QThreadPool::globalInstance(),
        [this]() { return LoadActiveProductGraph(); });
    watcher->setFuture(graphLoading);
}

// Turns every failure into a logged false: no active product, a nonzero code from
// CreateProductGraph, or an exception from the graph or filter steps.
bool Installer::LoadActiveProductGraph()
{
    try
    {
        if (activeProduct && activeProduct->CreateProductGraph() == 0)
        {
            // The defaults go first; the second call then selects the components named by the
            // download configuration on the filtered graph.
            ApplyDefaultFilters();
            ApplyDownloadOnlySelection();
            return true;
        }
        Core::Log::LogError(QString::fromLatin1(SessionTexts::graphFailed));
    }
    catch (const Core::CoreException& exception)
    {
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::productLoadError).arg(exception.GetReason()));
    }
    catch (const std::exception& exception)
    {
        // Not caught by the task otherwise: the watcher would rethrow it on the main thread.
        Core::Log::LogError(QString::fromLatin1(SessionTexts::productLoadError)
                                .arg(QString::fromLocal8Bit(exception.what())));
    }
    catch (...)
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::productLoadError)
                                .arg(QString::fromLatin1(SessionTexts::productLoadUnexpected)));
    }
    return false;
}

void Installer::ApplyDefaultFilters()
{
    auto require = [](bool present, const char* text) {
        if (!present)
            throw Core::InvalidOperationException(QString::fromLatin1(text));
    };
    // The order matters: the product is checked before the calls through it, and the package
    // manager before its database.
    require(activeProduct, SessionTexts::noActiveProduct);
    require(activeProduct->GetGraph(), SessionTexts::noActiveGraph);
    require(activeProduct->GetPackage(), SessionTexts::noActivePackage);
    require(packageManager != nullptr, SessionTexts::noPackageManager);
    require(packageManager->GetDB(), SessionTexts::noDatabase);
    require(installerManifest != nullptr, SessionTexts::noInstallerManifest);
    require(metaVariablesManager != nullptr, SessionTexts::noMetaVariables);

    // Cleared before the Render calls below, which would otherwise work with updatable values left
    // from an earlier pass.
    metaVariablesManager->ClearUpdatableValues();
    FetchLatestEclipsePath();
    PreRequisiteManager::ExecutedPrerequisites results;
    ComponentGraph* graph = activeProduct->GetGraph();
    Package* package = activeProduct->GetPackage();
    const QString packagesCache =
        MetaVariables::Render(packageManager->GetUnifiedPackagesCachePath(), *metaVariablesManager);
    const QString downloadCache =
        MetaVariables::Render(GetDownloadCacheLocation(), *metaVariablesManager);
    // A mode that is neither Download nor within Install to Remove runs no filter. The upper bound
    // is Remove here, while SetActiveProduct accepts modes up to Update.
    if (installMode == Core::InstallMode::Download)
    {
        DownloadFilterAction(graph, packagesCache, downloadCache).Execute();
    }
    else if (installMode >= Core::InstallMode::Install && installMode <= Core::InstallMode::Remove)
    {
        // One folder per package: a cache folder /cache/x and an object id p1 give /cache/x/p1.
        const QString packageCache =
            QDir(GetInstallerCacheFolder()).filePath(package->GetObjectId());
        InstallationFilterAction(installMode, graph, package, packageManager->GetDB(), packageCache,
            packagesCache, downloadCache, &results)
            .Execute();
    }
    // Runs for each mode; results is still empty unless the installation filter filled it.
    ProcessPreRequisitesResultsSync(results, DataModel::PreRequisiteSequence::AfterLoading);
}

// Narrows an Install session to what the download configuration lists; in other modes, or without
// a configuration, it does nothing.
void Installer::ApplyDownloadOnlySelection()
{
    if (installMode != Core::InstallMode::Install || !activeProduct)
        return;
    Package* package = activeProduct->GetPackage();
    if (!package)
        return;
    const DataModel::DownloadConfigurationManifest* config = package->GetDownloadConfig();
    if (!config)
        return;
    QList<QString> ids;
    for (const DataModel::Manifest& manifest : config->GetPackages())
        ids << manifest.GetId();
    // An empty package list means no restriction, so the default selection stands.
    if (ids.isEmpty())
        return;
    QList<QString> notFound;
    SelectComponentsByList(ids, notFound);
    // Comes after the selection because it works on the graph that was just changed.
    ideIntegrationSetter->ComputeIDEIntegration(activeProduct->GetGraph(), installMode, package,
        true);
}

} // namespace InstallClient
} // namespace TarvoInstaller

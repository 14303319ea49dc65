// The start of a run through the strategy of the mode, its rollback and resumption, and
// the protection of the folders a successful run used.

#include "installclient/Installer.h"

#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "datamodel/InstallerManifest.h"
#include "installclient/SessionTexts.h"
#include "installclient/StrategyFactory.h"
#include "installclient/engine/strategies/BaseStrategy.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/PackageContent.h"
#include "installclient/product/PackageManager.h"
#include "installclient/product/Product.h"
#include "packagemanagercommon/CacheDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Strategy = InstallerState::IInstallStrategy;

// The signal-to-signal forwards of a strategy, each made once per strategy.
void ForwardReports(Strategy* strategy, IInstaller* session)
{
    // UniqueConnection makes a repeated call harmless, as a pair already connected is not
    // connected again. It keeps the automatic delivery: once the strategy emits from the worker
    // thread, the reports are queued to the thread of the session.
    const auto unique = Qt::UniqueConnection;
    QObject::connect(strategy, &Strategy::ReadyToStart, session,
        &IInstaller::ReadyToStartInstallation, unique);
    QObject::connect(strategy, &Strategy::ExecutionCompleted, session,
        &IInstaller::installationCompleted, unique);
    QObject::connect(strategy, &Strategy::DownloadProgress, session, &IInstaller::DownloadProgress,
        unique);
    QObject::connect(strategy, &Strategy::ConnectionError, session, &IInstaller::connectionFailed,
        unique);
    QObject::connect(strategy, &Strategy::PayloadDownloadFailed, session,
        &IInstaller::PayloadDownloadFailed, unique);
    QObject::connect(strategy, &Strategy::FileIntegrityCheckProgress, session,
        &IInstaller::FileIntegrityCheckProgress, unique);
}

// False for an empty path, a missing one and a plain file alike, which is how ProtectDirectories
// skips locations that do not apply.
bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

// Wraps StartStrategy so that a failed start ends like a failed run, with
// installationCompleted(Fail). The Core exception is caught first because it carries a reason that
// is also shown to the user; other standard exceptions go to the log only.
void Installer::StartInstallation()
{
    try
    {
        StartStrategy();
    }
    catch (const Core::CoreException& exception)
    {
        // A slot never throws: the front ends get the failure as the end of the run.
        Core::Log::LogUserInterfaceError(exception.GetReason());
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::startFailed).arg(exception.GetReason()));
        emit installationCompleted(ExecutionStatus::Fail);
    }
    catch (const std::exception& exception)
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::startFailed)
                                .arg(QString::fromLocal8Bit(exception.what())));
        emit installationCompleted(ExecutionStatus::Fail);
    }
}

// The flag is reset with the new strategy, which has not run yet. The old one is deleted in one of
// two ways: on return from here if it still lives on this thread, or through deleteLater in the
// event loop of its own thread. Releasing it first keeps the unique pointer from deleting it here
// as well.
void Installer::ReplaceStrategy(Core::InstallMode mode)
{
    std::unique_ptr<InstallerState::BaseStrategy> previous = std::move(installStrategy);
    installStrategy = CreateStrategy(mode);
    installStrategyUsed = false;
    // A strategy that ran lives on the worker thread: it is deleted there.
    if (previous && previous->thread() != thread())
        previous.release()->deleteLater();
}

// Everything the strategy needs is set while it still lives on this thread; only then is it moved
// and its execution queued. A failure on the way is thrown to StartInstallation, which reports the
// end of the run.
void Installer::StartStrategy()
{
    LoadTSIPConsentStatusFile();
    // A strategy runs once: a second run in the same mode gets a fresh one.
    if (installStrategy && installStrategyUsed)
        ReplaceStrategy(installMode);
    // This exit emits the completion itself and returns without throwing, so StartInstallation
    // does not report a second one.
    if (!installStrategy)
    {
        Core::Log::LogError(QString::fromLatin1(SessionTexts::modeNotSet));
        emit installationCompleted(ExecutionStatus::Fail);
        return;
    }
    InstallerState::BaseStrategy* strategy = installStrategy.get();
    // Cleared so that the path of an earlier run does not remain when this run assigns none.
    downloadLocationResult = QLatin1String("");
    connect(strategy, &Strategy::OperationStarted, this, &IInstaller::installOperationStarted,
        Qt::UniqueConnection);
    // The strategy is the context object, so the connection ends with it. Being direct, the lambda
    // runs on the thread that emits, and the path is stored before the emit returns.
    connect(
        strategy, &Strategy::DownloadLocationResultAssigned, strategy,
        [this](const QString& path) { downloadLocationResult = path; }, Qt::DirectConnection);
    strategy->SetCacheLocations(GetInstallerCacheFolder(), GetDownloadCacheLocation());
    if (!activeProduct)
        throw Core::CoreException(QString::fromLatin1(SessionTexts::startNoActiveProduct));
    // This comes before CalculateARPData, so that the variables set there are written after the
    // clearing.
    if (metaVariablesManager)
        metaVariablesManager->ClearUpdatableValues();
    CalculateARPData();
    Core::Log::LogUserMessage(QString::fromLatin1(SessionTexts::installDirectoryLine)
                                  .arg(GetActiveProductInstallationLocation()));
    // Zero is also what the size getters return when there is no graph, so the line is left out
    // instead of showing a size of 0.
    if (const int64_t size = GetDownloadTotalSizeEstimationInBytes(); size > 0)
        Core::Log::LogUserMessage(QString::fromLatin1(SessionTexts::downloadSizeLine).arg(size));
    if (const int64_t size = GetInstallationSizeInBytes(); size > 0)
        Core::Log::LogUserMessage(
            QString::fromLatin1(SessionTexts::installationSizeLine).arg(size));
    Package* package = activeProduct->GetPackage();
    // A product may come without a package; the two package steps are then skipped and the
    // strategy is given a null package.
    if (package)
    {
        PackageContent::Of(*package).ResolveEmbeddedEclipsePath();
        DumpIDEToUserLogFile(package);
    }
    strategy->SetInstallerId(installerManifest->GetId());
    strategy->SetPackage(package);
    strategy->SetGraph(activeProduct->GetGraph());
    strategy->SetDownloadManager(downloadManager.get());
    strategy->SetLogDir(logDir);
    strategy->SetPackageManagerLocation(packageManager->GetPackageManagerLocation());
    strategy->SetCacheDatabase(packageManager->GetDB());
    strategy->SetDownloadLocation(
        MetaVariables::Render(GetDownloadLocation(), *metaVariablesManager));
    ForwardReports(strategy, this);
    // Set only when all the preparation has succeeded. A start that threw earlier leaves the flag
    // false, and the next attempt uses the same strategy again.
    installStrategyUsed = true;
    // Qt only lets an object be moved from the thread it lives on, and only without a parent.
    // After this line no setter may be called from here, as the strategy may already be at work.
    strategy->moveToThread(&workerThread);
    // Queued, so StartInstallation returns at once and the run goes on in the worker's event loop.
    // Its end comes back through the ExecutionCompleted signal forwarded above.
    QMetaObject::invokeMethod(strategy, SessionTexts::executeSlot, Qt::QueuedConnection);
}

void Installer::ResumeInstallation()
{
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::resumeInstallation));
    if (installStrategy)
        installStrategy->Resume();
    else
        Core::Log::LogError(QString::fromLatin1(SessionTexts::resumeWithoutMode));
}

// Stop is called directly on the caller's thread. A queued call would wait in the worker's event
// loop until the running execution returned. Resume is called in the same way.
void Installer::StartRollback()
{
    Core::Log::LogMessage(QString::fromLatin1(SessionTexts::startRollback));
    if (installStrategy)
        installStrategy->Stop();
    else
        Core::Log::LogError(QString::fromLatin1(SessionTexts::rollbackWithoutMode));
}

// Acts only after a full or partial success of Install, Repair or Download; other outcomes and
// modes leave the folders as they are.
void Installer::ProtectDirectories(ExecutionStatus status)
{
    if (status != ExecutionStatus::Success && status != ExecutionStatus::SuccessWithFail)
        return;
    const Core::InstallMode mode = GetInstallMode();
    if (mode != Core::InstallMode::Install && mode != Core::InstallMode::Repair
        && mode != Core::InstallMode::Download)
        return;
    struct Step
    {
        // The location is a function and not a string, so that it is looked up inside the try
        // block of its own step. A lookup that fails then costs that step alone.
        std::function<QString()> location;
        const char* message;
        const char* failure;
    };
    const Step steps[] = {
        { [this] { return GetActiveProductInstallationLocation(); }, SessionTexts::protectInstall,
            SessionTexts::protectInstallFailed },
        { [this] { return GetActiveProductDownloadLocation(); }, SessionTexts::protectDownload,
            SessionTexts::protectDownloadFailed },
        { [this] { return GetDownloadCacheLocation(); }, SessionTexts::protectDownloadCache,
            SessionTexts::protectDownloadCacheFailed },
        { [this] { return installerManifest ? GetInstallerCacheFolder() : QString(); },
            SessionTexts::protectInstallerCache, SessionTexts::protectInstallerCacheFailed },
        { [this] {
             // The database location is a file, and its folder is what gets protected:
             // "/data/cache.db" gives "/data".
             return packageManager && packageManager->GetDB()
                 ? QFileInfo(packageManager->GetDB()->GetDbLocation()).absolutePath()
                 : QString();
         },
            SessionTexts::protectDatabase, SessionTexts::protectDatabaseFailed },
    };
    for (const Step& step : steps)
    {
        // One try block for each step: a folder that cannot be protected is logged, and the loop
        // goes on with the next.
        try
        {
            const QString location = step.location();
            if (!IsFolder(location))
                continue;
            Core::Log::LogMessage(QString::fromLatin1(step.message));
            Core::IO::ProtectExistingDirectory(location);
        }
        catch (const std::exception&)
        {
            Core::Log::LogError(QString::fromLatin1(step.failure));
        }
    }
}

// Publishes the total installed size and the path of the installer executable as variables. It
// returns early, leaving the variables alone, when the pool, the graph or its root is missing, or
// when the root's manifest has no ARP id.
void Installer::CalculateARPData()
{
    if (!productsPool || !activeProduct || !activeProduct->GetGraph()
        || !activeProduct->GetGraph()->root)
        return;
    const DataModel::UnifiedPackageManifest* root =
        activeProduct->GetGraph()->root->data.GetManifest();
    if (!root || root->GetARP().GetId().isEmpty())
        return;
    const Index active = activeProduct->GetIndex();
    qint64 size = 0;
    productsPool->Traverse([&](Product* product) {
        // The active product is left out here because its size is taken from the current selection
        // below. Counting it in both places would double it on Repair or Modify.
        if (product->GetIsInstalled() && product->GetIndex() != active)
            size += product->GetInstalledSize();
    });
    if (installMode != Core::InstallMode::Remove)
        size += GetInstallationSizeInBytes();
    // The value is in units of 1024 bytes, rounded down. Other products of 5242880 bytes and a
    // selection of 1048576 give 6291456 / 1024 = 6144; on Remove the selection is not added, which
    // gives 5120.
    metaVariablesManager->SetVariable(Core::arpSizeVariableName(), QVariant(qint64(size / 1024)));
    const QString folder =
        metaVariablesManager->GetValue(Core::installerLocationVariableName()).toString();
    const QString file =
        metaVariablesManager->GetValue(Core::installerExecutableFileVariableName()).toString();
    // cleanPath removes the doubled slash left by a folder that ends in one: "C:/Tools/" and
    // "setup.exe" give "C:/Tools/setup.exe".
    metaVariablesManager->SetVariable(Core::installerFilePathVariableName(),
        QDir::cleanPath(folder + QLatin1Char('/') + file));
}

} // namespace InstallClient
} // namespace TarvoInstaller

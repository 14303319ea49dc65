/*
 * Stands in for the installer session in sequence tests. A request records its name, reads what it
 * needs from the script on the caller's thread and, if it has an answer, queues a function that
 * emits the signals on one worker thread. That single queue keeps answers in the order of their
 * requests. The running flag ties the installation calls together: starting sets it, finishing
 * clears it, and resume and rollback act only while it is set. Check results cross between the
 * threads under a mutex. A few calls, such as the connection check, emit directly instead.
 */
#pragma once

// A session double that answers like the real one: requests return at once and their answers
// are emitted later from a worker thread. A test scripts the answers and reads back the calls.
//
//   ScriptedInstaller installer;
//   installer.script.installation = { ExecutionStatus::Success };
//   ... run a sequence ...
//   EXPECT_TRUE(installer.WaitForCall("StartInstallation"));

#include "tests/app/cli/screens/ScreenHarness.h"
#include "tests/app/cli/sequences/InstallerDoubleBase.h"

#include "installclient/engine/InstallProgressInfo.h"
#include "metavariables/MetaVariablesManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace TarvoInstaller {
namespace Test {

using Results = QList<PreRequisiteManager::PreRequisiteResult>;

// The description is derived from the title, so "Install warning" gets "Install warning
// description" and a test needs to compare only titles.
inline PreRequisiteManager::PreRequisiteResult Prerequisite(const QString& title)
{
    PreRequisiteManager::PreRequisiteResult result;
    result.title = title;
    result.description = title + QStringLiteral(" description");
    return result;
}

// The fields of a product model; the double makes a fresh model of them on each request, as
// the session does.
struct ProductSpec
{
    Index index;
    QString name, version, description;
    QList<ComponentUIModel::Ptr> components;

    // The components are held by pointer, so models from repeated calls are given the same
    // component objects, not new ones.
    std::unique_ptr<ProductUIModel> Make() const
    {
        MetaVariables::MetaVariablesManager variables;
        return std::make_unique<ProductUIModel>(index, name, version, QString(), description,
            QVector<DataModel::LinkResource>(), components, variables);
    }
};

// The version is kept twice, parsed in the index and as plain text for the model. With the name
// "Product" the description becomes "Product description".
inline std::shared_ptr<ProductSpec> MakeProduct(const QString& id, const QString& version,
    const QString& name, QList<ComponentUIModel::Ptr> components = {})
{
    auto product = std::make_shared<ProductSpec>();
    product->index = { id, Core::Version(version), QString() };
    product->name = name;
    product->version = version;
    product->description = name + QStringLiteral(" description");
    product->components = std::move(components);
    return product;
}

// What the double answers. Written by the test before the sequence runs.
struct InstallerScript
{
    // When null, GetActiveProductModel answers null, as for a session without a product.
    std::shared_ptr<ProductSpec> activeProduct;
    QList<std::shared_ptr<ProductSpec>> installedProducts;
    bool loadSucceeds = true;
    bool holdLoad = false; // the load answers only on AnswerLoad()
    // Answer GetPrerequisitesForActiveProduct only; the two checks take their answers from
    // checkResults.
    Results productCritical, productWarnings;
    // One entry per answered check, in order; missing entries answer no results.
    QList<QPair<Results, Results>> checkResults;
    // The status the installation ends with; Unknown keeps it running until the test or a
    // rollback ends it (a rollback ends it with Cancel).
    ExecutionStatus installation = ExecutionStatus::Success;
    bool disableRollback = false;
    QString payloadFailure; // a payload URL that fails once, before the run ends
    int setActiveProductResult = 0;
    QStringList errors{ QStringLiteral("Something failed") };
    QList<Core::VersionRange> eclipseVersions;
    SetLocationStatus locationStatus = SetLocationStatus::Changed;
    SetLocationStatus downloadLocationStatus = SetLocationStatus::Changed;
    // How the download of a newer version ends; Unknown keeps it running.
    ExecutionStatus updateDownload = ExecutionStatus::Success;
    ExecutionStatus updateCheck = ExecutionStatus::Success;
    QMap<Index, DataModel::Display> updates;
};

class ScriptedInstaller : public InstallerDoubleBase
{
public:
    ScriptedInstaller()
    {
        // The answerer has to move to the worker, because a queued call runs on the thread its
        // target object belongs to. Without the move the answers would wait for the event loop of
        // the thread that built the double.
        worker.start();
        answerer.moveToThread(&worker);
    }

    ~ScriptedInstaller() override
    {
        // The queued answers use this object's members, and a QThread must not be destroyed while
        // it runs. Waiting here makes sure that no answer runs once the members start to go away.
        worker.quit();
        worker.wait();
    }

    bool WaitForCall(const std::string& name, size_t count = 1, int milliseconds = 5000)
    {
        // At least count calls are enough, so extra calls do not fail the wait. Compare CallCount
        // when the exact number matters.
        return WaitUntil([&] { return CallCount(name) >= count; }, milliseconds);
    }

    size_t CallCount(const std::string& name) const
    {
        const auto calls = Calls();
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
    }

    // Ends a run that was scripted to keep going.
    void FinishInstallation(ExecutionStatus status)
    {
        // Goes through the queue, so it takes effect after the answers already waiting. It does
        // not look at running, so use it once, for a run whose scripted status is Unknown.
        Answer([this, status] { finish(status); });
    }

    // Read when a request is made, so a change between two requests affects only the later one.
    InstallerScript script;

    // --- Products
    std::unique_ptr<ProductUIModel> GetActiveProductModel() const override
    {
        Record("GetActiveProductModel");
        return script.activeProduct ? script.activeProduct->Make() : nullptr;
    }
    QList<std::shared_ptr<ProductUIModel>> GetInstalledProducts() const override
    {
        Record("GetInstalledProducts");
        QList<std::shared_ptr<ProductUIModel>> models;
        for (const auto& product : script.installedProducts)
            models.push_back(std::shared_ptr<ProductUIModel>(product->Make()));
        return models;
    }
    // Only notes the request and returns the scripted code. The model from GetActiveProductModel
    // still comes from the script, whatever id is passed here.
    int SetActiveProduct(const QString& id, const QString& version, const QString& language,
        Core::InstallMode mode) override
    {
        Record("SetActiveProduct");
        activeRequest = { id, version, language, mode };
        return script.setActiveProductResult;
    }
    QStringList GetUserInterfaceErrors() const override
    {
        Record("GetUserInterfaceErrors");
        return script.errors;
    }
    QString GetUserLogFileLocation(const Index& index) const override
    {
        Record("GetUserLogFileLocation");
        // For the id "product" this gives "/logs/product.log".
        return QStringLiteral("/logs/") + index.id + QStringLiteral(".log");
    }
    QString GetActiveProductInstallationLocation() const override
    {
        Record("GetActiveProductInstallationLocation");
        return location;
    }
    void LoadProductUnifiedPackages() override
    {
        Record("LoadProductUnifiedPackages");
        // With holdLoad set, the load stays pending until the test calls AnswerLoad, which leaves
        // time to act during the load.
        if (!script.holdLoad)
            AnswerLoad();
    }
    void AnswerLoad()
    {
        // Read here and not at the load request, so a test that holds the load can still choose
        // the result.
        const bool ok = script.loadSucceeds;
        Answer([this, ok] { emit LoadProductUnifiedPackagesComplete(ok); });
    }
    void StartProductUpdateCheck() override
    {
        Record("StartProductUpdateCheck");
        const auto status = script.updateCheck;
        const auto updates = script.updates;
        Answer([this, status, updates] { emit CheckOfProductUpdateFinished(status, updates); });
    }

    // --- Prerequisites
    QList<PreRequisiteManager::PreRequisiteResult> GetPrerequisitesForActiveProduct(
        DataModel::PreRequisiteType type) const override
    {
        Record("GetPrerequisitesForActiveProduct");
        // Any type other than Warning gets the critical list.
        return type == DataModel::PreRequisiteType::Warning ? script.productWarnings
                                                            : script.productCritical;
    }
    void CheckPrerequisitesAfterComponentSelection() override
    {
        Record("CheckPrerequisitesAfterComponentSelection");
        check(DataModel::PreRequisiteSequence::AfterComponentSelection);
    }
    void CheckPrerequisitesBeforeInstall() override
    {
        Record("CheckPrerequisitesBeforeInstall");
        check(DataModel::PreRequisiteSequence::BeforeInstall);
    }
    const QList<PreRequisiteManager::PreRequisiteResult>& GetCriticalPrerequisites() const override
    {
        Record("GetCriticalPrerequisites");
        std::lock_guard<std::mutex> lock(resultsMutex);
        // The caller gets a reference, so the results are first copied into a member the worker
        // never writes. A reference to lastCritical could change during reading when the next
        // check is answered. The returned list stays as it is until this getter is called again.
        critical = lastCritical;
        return critical;
    }
    const QList<PreRequisiteManager::PreRequisiteResult>& GetWarningPrerequisites() const override
    {
        Record("GetWarningPrerequisites");
        std::lock_guard<std::mutex> lock(resultsMutex);
        warnings = lastWarnings;
        return warnings;
    }

    // --- Location and IDE
    void SetInstallationLocation(const QString& requested) override
    {
        Record("SetInstallationLocation");
        // Taken before the change, because the signal reports both paths. The new location counts
        // at once, before the signal arrives; with a status other than Changed it stays as it was,
        // though the signal still carries the requested path.
        const QString previous = location;
        const SetLocationStatus status = script.locationStatus;
        if (status == SetLocationStatus::Changed)
            location = requested;
        Answer([this, status, previous, requested] {
            emit InstallationLocationProcessed(status, previous, requested);
        });
    }
    void SetDownloadLocation(const QString& requested) override
    {
        Record("SetDownloadLocation");
        const SetLocationStatus status = script.downloadLocationStatus;
        if (status == SetLocationStatus::Changed)
            downloadLocation = requested;
        Answer([this, status, requested] { emit DownloadLocationProcessed(status, requested); });
    }
    QString GetDownloadLocation() const override
    {
        Record("GetDownloadLocation");
        return downloadLocation;
    }
    void StartProductUpdateDownload(const Index& index) override
    {
        Record("StartProductUpdateDownload");
        updateIndex = index;
        const ExecutionStatus status = script.updateDownload;
        // The end of the download comes through installationCompleted, the same signal that ends
        // an installation, but running is not touched.
        Answer([this, status] {
            emit DownloadProgress(5, 10, 1);
            if (status != ExecutionStatus::Unknown)
                emit installationCompleted(status);
        });
    }
    ExecutionStatus InstallProductUpdate(QStringList arguments, bool wait) override
    {
        Record("InstallProductUpdate");
        // Starts nothing and sends no signal; the arguments are kept for the test to compare.
        updateArguments = arguments;
        updateWaited = wait;
        return ExecutionStatus::Success;
    }
    QList<Core::VersionRange> GetSupportedEclipseVersions() const override
    {
        Record("GetSupportedEclipseVersions");
        return script.eclipseVersions;
    }

    // --- The run
    void StartInstallation() override
    {
        Record("StartInstallation");
        const ExecutionStatus status = script.installation;
        const bool noRollback = script.disableRollback;
        const QString failure = script.payloadFailure;
        // Set before the answer is queued. ResumeInstallation and StartRollback end the run only
        // while this is true.
        running = true;
        Answer([this, status, noRollback, failure] {
            emit installOperationStarted(std::make_shared<InstallProgressBase>(
                                             QStringLiteral("Copying files")),
                noRollback);
            emit DownloadProgress(10, 100, 1);
            // A scripted failure goes before the status: the run is not finished here, and running
            // stays true so that a resume or a rollback can end it.
            if (!failure.isEmpty())
                emit PayloadDownloadFailed(failure); // waits for ResumeInstallation
            else if (status != ExecutionStatus::Unknown)
                finish(status);
        });
    }
    void ResumeInstallation() override
    {
        Record("ResumeInstallation");
        const ExecutionStatus status = script.installation;
        Answer([this, status] {
            // The payload failure is not looked at again, which is why it happens only once. A run
            // that has already ended is left alone, and Unknown keeps it going.
            if (running && status != ExecutionStatus::Unknown)
                finish(status);
        });
    }
    void StartRollback() override
    {
        Record("StartRollback");
        Answer([this] {
            // If the installation finished first, its answer ran earlier on the same worker and
            // cleared the flag, so no second completion is sent.
            if (running)
                finish(ExecutionStatus::Cancel);
        });
    }
    void SendStatistics(ExecutionStatus) override
    {
        // Emitted on the caller's thread before the call is recorded, so a directly connected slot
        // does not yet find this call in CallCount.
        emit StatisticsSendingCalled();
        Record("SendStatistics");
    }
    void CheckInternetConnection(const QString&) override
    {
        Record("CheckInternetConnection");
        // Reports success before the call returns, so the receiver has to be connected beforehand.
        emit connectionOk();
    }

    // Holds the arguments of the latest SetActiveProduct call; an earlier one is overwritten.
    struct ActiveRequest
    {
        QString id, version, language;
        Core::InstallMode mode = Core::InstallMode::None;
    } activeRequest;
    QString location = QStringLiteral("/opt/product");
    QString downloadLocation = QStringLiteral("/srv/downloads");
    Index updateIndex;
    QStringList updateArguments;
    bool updateWaited = false;

private:
    void Answer(std::function<void()> answer)
    {
        // Queued explicitly, so the answer never runs inside the request, even if the request
        // comes from the worker itself.
        QMetaObject::invokeMethod(&answerer, std::move(answer), Qt::QueuedConnection);
    }

    void check(DataModel::PreRequisiteSequence sequence)
    {
        // Both kinds of check share this counter, so entries go by order of request, not by kind.
        // With two entries scripted, the third check has index 2, which is past the end, and
        // answers with two empty lists.
        const int index = checks++;
        const auto results = index < script.checkResults.size() ? script.checkResults.at(index)
                                                                : QPair<Results, Results>();
        Answer([this, sequence, results] {
            {
                // The inner block frees the mutex before the signal goes out. A directly connected
                // slot may call GetCriticalPrerequisites, which locks the same mutex and would
                // block forever. The results are stored first so that such a slot reads the new
                // ones.
                std::lock_guard<std::mutex> lock(resultsMutex);
                lastCritical = results.first;
                lastWarnings = results.second;
            }
            emit PrerequisitesChecked(sequence);
        });
    }

    void finish(ExecutionStatus status)
    {
        // Cleared before the signal, so that a new installation started in reaction to it does not
        // have its own flag reset.
        running = false;
        emit installationCompleted(status);
    }

    QThread worker;
    // Declared after the thread and so destroyed before it, by which time the destructor has
    // already stopped the worker.
    QObject answerer;
    // Atomic because StartInstallation sets it on the caller's thread while the answers read and
    // clear it on the worker.
    std::atomic<bool> running{ false };
    int checks = 0;
    mutable std::mutex resultsMutex;
    Results lastCritical, lastWarnings;
    // The copies the getters hand out by reference; mutable because those getters are const.
    mutable Results critical, warnings;
};

} // namespace Test
} // namespace TarvoInstaller

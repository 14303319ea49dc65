// The run of an action as the pages see it, and the prerequisite checklist before it.

#include "app/gui/DataPresenter.h"

#include "core/Log.h"
#include "core/utils/Conversion.h"
#include "installclient/IInstaller.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

using DataModel::PreRequisiteSequence;

// Runs prerequisite checklists one sequence at a time and turns installer events into signals and
// properties for the pages. RunChecklist resets the controller and requests the first sequence;
// onPrerequisitesChecked then collects messages, moves on and requests the next one until the list
// is done. A clean checklist that ends in BeforeInstall starts the installation by itself. During
// the run, handlers publish progress, the operation index and the rollback state, and completion
// records which product was installed last.
DataPresenter::PrerequisitesController::PrerequisitesController(IInstaller* installer)
    : installer(installer)
{
}

// Drops the messages of the previous run together with its position, so results of two checklists
// never mix. An empty list is finished from the start, since current 0 is not below size 0.
void DataPresenter::PrerequisitesController::Reset(const QList<PreRequisiteSequence>& newChecklist)
{
    critical.clear();
    warnings.clear();
    afterLoadingPresent = false;
    checklist = newChecklist;
    current = 0;
}

void DataPresenter::PrerequisitesController::Restart()
{
    // Passes a copy, so that Reset's reference parameter does not refer to the very member it
    // assigns to.
    Reset(QList<PreRequisiteSequence>(checklist));
    CheckCurrent();
}

void DataPresenter::PrerequisitesController::Advance()
{
    if (IsFinished())
    {
        Core::Log::LogWarning(
            QStringLiteral("Attempt to advance from the end of prerequisites checklist!"));
        return;
    }
    // The check above keeps current between 0 and the checklist size; being equal to the size
    // means finished.
    ++current;
}

bool DataPresenter::PrerequisitesController::IsFinished() const
{
    return current >= checklist.size();
}

bool DataPresenter::PrerequisitesController::IsCurrent(PreRequisiteSequence sequence) const
{
    // IsFinished comes first because current is no valid index once the list has ended.
    return !IsFinished() && checklist[current] == sequence;
}

void DataPresenter::PrerequisitesController::CheckCurrent()
{
    if (IsFinished())
    {
        Core::Log::LogError(QStringLiteral("Cannot check prerequisites: checklist ended."));
        return;
    }
    if (!installer)
    {
        Core::Log::LogError(QStringLiteral("Cannot check prerequisites: installer object is NULL"));
        return;
    }
    installer->CheckPrerequisites(checklist[current]);
}

// Adds to the messages gathered so far, so a checklist of several sequences ends with the messages
// of them all.
void DataPresenter::PrerequisitesController::AppendMessages(PreRequisiteSequence sequence)
{
    const auto criticalResults =
        installer->GetPrerequisitesForSequence(sequence, DataModel::PreRequisiteType::Critical);
    const auto warningResults =
        installer->GetPrerequisitesForSequence(sequence, DataModel::PreRequisiteType::Warning);
    // Other sequences leave this flag alone, so it still tells about AfterLoading when later
    // sequences have been checked.
    if (sequence == PreRequisiteSequence::AfterLoading)
        afterLoadingPresent = !criticalResults.isEmpty() || !warningResults.isEmpty();
    const QString format = QStringLiteral("<p><b>%1</b></p><p>%2</p>");
    for (const auto& result : criticalResults)
        critical.append(format.arg(result.title).arg(result.description));
    for (const auto& result : warningResults)
        warnings.append(format.arg(result.title).arg(result.description));
}

// Warnings do not block, only critical results do. The emptiness test must stand before last(),
// which needs a non-empty list: a controller without a checklist already counts as finished.
bool DataPresenter::PrerequisitesController::IsInstallationAllowed() const
{
    return IsFinished() && critical.isEmpty() && !checklist.isEmpty()
        && checklist.last() == PreRequisiteSequence::BeforeInstall;
}

void DataPresenter::RunChecklist(const QList<PreRequisiteSequence>& checklist, bool costly)
{
    // Announced before the check is requested, so the pages hear of the wait before any result can
    // arrive.
    if (costly)
        emit costlyActionStarted();
    prerequisitesController.Reset(checklist);
    prerequisitesController.CheckCurrent();
}

// Accepts a result only if it belongs to the sequence now awaited; late or stray results are
// logged and dropped without touching the position. For a list of two sequences, the first result
// moves current from 0 to 1 and requests the second check, and the second moves it to 2 and ends
// the list.
void DataPresenter::onPrerequisitesChecked(PreRequisiteSequence sequence)
{
    if (prerequisitesController.IsFinished())
    {
        Core::Log::LogMessage(
            QStringLiteral("No active prerequisite checklist - ignoring checked sequence {}"),
            sequence);
        return;
    }
    if (!prerequisitesController.IsCurrent(sequence))
    {
        Core::Log::LogError(QStringLiteral("Unexpected checked of prerequisite sequence {}"),
            sequence);
        return;
    }
    // Moving on before CheckCurrent is what makes the next request name the next sequence instead
    // of repeating this one.
    prerequisitesController.Advance();
    prerequisitesController.AppendMessages(sequence);
    if (!prerequisitesController.IsFinished())
    {
        prerequisitesController.CheckCurrent();
        return;
    }
    emit prerequisitesChanged();
    // Warnings alone also take the failed path, so the installation does not start by itself.
    // IsInstallationAllowed can still be true then, and a page may go on through
    // StartInstallation.
    if (!prerequisitesController.GetCriticalPrerequisites().isEmpty()
        || !prerequisitesController.GetWarningPrerequisites().isEmpty())
    {
        emit prerequisitesCheckFailed(
            prerequisitesController.AreAfterLoadingPrerequisitesPresent());
        return;
    }
    emit prerequisitesCheckSucceeded();
    // The list is finished here, so this is its last sequence. A list holding only
    // AfterComponentSelection ends with the success signal and no installation.
    if (sequence == PreRequisiteSequence::BeforeInstall)
        installer->StartInstallation();
}

bool DataPresenter::DoPrerequisitesAllowInstallation() const
{
    return prerequisitesController.IsInstallationAllowed();
}

QStringList DataPresenter::GetCriticalPrerequisites() const
{
    return prerequisitesController.GetCriticalPrerequisites();
}

QStringList DataPresenter::GetWarningPrerequisites() const
{
    return prerequisitesController.GetWarningPrerequisites();
}

void DataPresenter::RecheckPrerequisites()
{
    emit costlyActionStarted();
    prerequisitesController.Restart();
}

void DataPresenter::CheckPrerequisitesAfterComponentSelection()
{
    RunChecklist({ PreRequisiteSequence::AfterComponentSelection }, true);
}

void DataPresenter::CheckPrerequisitesBeforeInstall()
{
    RunChecklist({ PreRequisiteSequence::BeforeInstall }, true);
}

void DataPresenter::StartInstallation()
{
    installer->StartInstallation();
}

void DataPresenter::ResumeInstallation()
{
    installer->ResumeInstallation();
}

void DataPresenter::StartRollback()
{
    installer->StartRollback();
}

void DataPresenter::CheckInternetConnection()
{
    emit costlyActionStarted();
    installer->CheckInternetConnection(QString());
}

void DataPresenter::ReloadInstaller()
{
    // Makes rollback available again, since an operation of the earlier run may have switched it
    // off.
    SetRollbackAvailable(true);
    installer->Reload();
}

void DataPresenter::OnMainWindowClosing()
{
    installer->StopProductUpdateCheck();
    // Cancel is reported only if onStatisticsSent has not been called, so a session that already
    // sent its statistics is not also counted as cancelled.
    if (!statisticsSent)
        installer->SendStatistics(ExecutionStatus::Cancel);
}

void DataPresenter::SetInstallActionInProgress(bool inProgress)
{
    // Signals only real changes, so repeated calls, such as one for each started operation, do not
    // make the pages refresh for nothing.
    if (InstallActionInProgress == inProgress)
        return;
    InstallActionInProgress = inProgress;
    emit installActionInProgressChanged();
}

void DataPresenter::SetRollbackAvailable(bool available)
{
    if (RollbackAvailable == available)
        return;
    RollbackAvailable = available;
    emit rollbackAvailableChanged();
}

void DataPresenter::setRollbackUnavailable()
{
    SetRollbackAvailable(false);
}

int DataPresenter::GetCurrentOperationIndex() const
{
    return selectedComponents.GetCurrentOperationIndex();
}

QString DataPresenter::GetInstallationSize() const
{
    return Core::Utils::Conversion::SizeToString(double(installer->GetInstallationSizeInBytes()));
}

QString DataPresenter::GetDownloadTotalSize() const
{
    return Core::Utils::Conversion::SizeToString(
        double(installer->GetDownloadTotalSizeEstimationInBytes()));
}

bool DataPresenter::IsZeroDownloadTotalSize() const
{
    return installer->GetDownloadTotalSizeEstimationInBytes() == 0;
}

void DataPresenter::onInstallOperationStarted(std::shared_ptr<IInstallProgressInfo> progressInfo,
    bool disableRollback)
{
    SetInstallActionInProgress(true);
    if (progressInfo)
    {
        emit installationProgressChanged(double(progressInfo->GetProgress()));
        emit installOperationMessageChanged(progressInfo->GetMessage());
    }
    selectedComponents.IncrementOperation();
    emit currentOperationIndexChanged();
    // Works one way: a later operation that passes false does not bring rollback back.
    if (disableRollback)
        SetRollbackAvailable(false);
}

void DataPresenter::onDownloadProgressChanged(qulonglong current, qulonglong total,
    qulonglong speed)
{
    using Core::Utils::Conversion::SizeToString;
    // No speed is shown once everything has arrived, or while both numbers are still 0.
    const QString speedText = current == total ? QString() : SizeToString(double(speed));
    // Whole percent, rounded down by the integer division: 1 of 3 bytes gives 33, and 100 appears
    // only when current reaches total. A total of 0 gives 0 instead of a division by zero.
    const double percentage = total == 0 ? 0.0 : double((current * 100) / total);
    emit downloadProgressChanged(SizeToString(double(current)), SizeToString(double(total)),
        speedText, percentage);
}

void DataPresenter::onFileIntegrityCheckProgressChanged(QString filePath, int progress)
{
    emit integrityCheckProgressChanged(QFileInfo(filePath).fileName(), progress);
}

void DataPresenter::onStatisticsSent()
{
    statisticsSent = true;
}

void DataPresenter::onInstallActionCompleted(ExecutionStatus status)
{
    Core::Log::LogMessage(QStringLiteral("Install action completed with status {}"), status);
    SetInstallActionInProgress(false);
    const Core::InstallMode mode = installer->GetInstallMode();
    // Only a finished Install marks the product as most recent; updates and other modes leave the
    // mark where it was. The filter gets the same index that IsMostRecentlyInstalled compares
    // with.
    if ((status == ExecutionStatus::Success || status == ExecutionStatus::SuccessWithFail)
        && mode == Core::Install && currentProduct)
    {
        mostRecentProduct = currentProduct->GetIndex();
        installedProductsFilter.UpdateMostRecentProduct(mostRecentProduct);
    }
    emit installActionCompleted(currentProduct.get(), mode, status);
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

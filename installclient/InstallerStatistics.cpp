// The usage-data consent with its file, and the anonymous usage event after a run.

#include "installclient/Installer.h"

#include "core/Core.h"
#include "core/CoreException.h"
#include "core/FileOperations.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/stat/AnonymousStatistics.h"
#include "core/stat/StatTexts.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/SessionTexts.h"
#include "installclient/product/Product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Folds the finer results into three words: a success with failed parts still counts as success,
// and a rollback counts as a failure. Unknown gives a null string. The switch has no default
// label, so a compiler can warn when a new status is not handled here.
QString StatusWord(ExecutionStatus status)
{
    switch (status)
    {
    case ExecutionStatus::Success:
    case ExecutionStatus::SuccessWithFail:
        return QString::fromLatin1(Core::Stat::Texts::statusSuccess);
    case ExecutionStatus::Rollback:
    case ExecutionStatus::Fail:
        return QString::fromLatin1(Core::Stat::Texts::statusFail);
    case ExecutionStatus::Cancel:
        return QString::fromLatin1(Core::Stat::Texts::statusCancel);
    case ExecutionStatus::Unknown:
        break;
    }
    return QString();
}

// Needs a product that is not null; SendStatistics checks that first. Without a manifest the title
// and version come from an empty resource, and the product's own id stands in for the object id.
Core::Stat::RunFields RunFieldsOf(Product* product, ExecutionStatus status, Core::InstallMode mode)
{
    Core::Stat::RunFields run;
    const DataModel::UnifiedPackageManifest* manifest = product->GetProductManifest();
    // One fixed language is asked for instead of the current one, so the reported title does not
    // vary with the language of the session.
    const DataModel::LocalizedResource texts = manifest
        ? manifest->GetDisplay().GetLocalizedResource(
            QString::fromLatin1(SessionTexts::statisticsLanguage))
        : DataModel::LocalizedResource();
    run.productTitle = texts.GetTitle();
    run.productVersion = texts.GetVersion();
    run.installStatus = StatusWord(status);
    run.packageId = manifest ? manifest->GetObjectId() : product->GetId();
    run.mode = mode;
    return run;
}

} // namespace

TSIPConsentStatus Installer::GetTSIPConsentStatus() const
{
    return tsipConsentStatus;
}

// Changes only the answer in memory and marks it for SaveTSIPConsentStatusFile, which does the
// writing. Setting the same answer again neither emits the signal nor causes a write.
void Installer::SetTSIPConsentStatus(const TSIPConsentStatus& status)
{
    if (status == tsipConsentStatus)
        return;
    // Both fields are set before the signal, so a directly connected slot that reads the status
    // back or saves it already works with the new answer.
    tsipConsentStatus = status;
    tsipConsentStatusUnsaved = true;
    emit tsipConsentStatusChanged();
}

const QString& Installer::GetTSIPText() const
{
    return tsipText;
}

const QString& Installer::GetTSIPPlainText() const
{
    return tsipPlainText;
}

// Loading and saving both take the path from here, so they cannot drift apart. The joined path is
// a template; its variables are replaced before the separators are made native.
QString Installer::GetTSIPConsentFilePath() const
{
    return QDir::toNativeSeparators(
        MetaVariables::Render(Core::IO::JoinPath(Core::tsipDirectoryUnix(), Core::tsipFileName()),
            *metaVariablesManager));
}

// Fills the status from the file without touching tsipConsentStatusUnsaved, because an answer just
// read needs no writing back.
void Installer::LoadTSIPConsentStatusFile()
{
    // An answer already known in this session wins over the file. In that case the file is not
    // even opened and only the status line below is logged.
    if (tsipConsentStatus == TSIPConsentStatus::Unknown)
    {
        const QString path = GetTSIPConsentFilePath();
        // The only way out that skips the closing status line.
        if (!QFileInfo::exists(path))
        {
            Core::Log::LogError(QString::fromLatin1(SessionTexts::tsipFileMissing).arg(path));
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        {
            Core::Log::LogError(QString::fromLatin1(SessionTexts::tsipFileUnreadable).arg(path));
        }
        else
        {
            // Only the first character of the first line counts, so whatever follows it does no
            // harm: a line "Xabc" is compared as "X". When neither answer matches, the status
            // stays Unknown.
            const QString first = QTextStream(&file).readLine().left(1);
            if (first == QLatin1String(SessionTexts::tsipYes))
            {
                tsipConsentStatus = TSIPConsentStatus::Yes;
                Core::Log::LogMessage(QString::fromLatin1(SessionTexts::tsipLoadedYes).arg(path));
            }
            else if (first == QLatin1String(SessionTexts::tsipNo))
            {
                tsipConsentStatus = TSIPConsentStatus::No;
                Core::Log::LogMessage(QString::fromLatin1(SessionTexts::tsipLoadedNo).arg(path));
            }
        }
    }
    Core::Log::LogUserMessage(QString::fromLatin1(SessionTexts::tsipStatus)
                                  .arg(Core::EnumToString(tsipConsentStatus, tsipStatusMap)));
}

// Does nothing unless SetTSIPConsentStatus has changed the answer since the last call, so it can
// be called repeatedly at no cost.
void Installer::SaveTSIPConsentStatusFile()
{
    if (!tsipConsentStatusUnsaved)
        return;
    tsipConsentStatusUnsaved = false;
    try
    {
        const QString path = GetTSIPConsentFilePath();
        // Written beside the old file and renamed over it: a failed write keeps the answer
        // stored before.
        QSaveFile file(path);
        // The folder has to exist before the file is opened, because QSaveFile creates its
        // temporary file next to the target. When creating the folder fails, open is not tried.
        if (!Core::IO::CreateProtectedDirectory(QFileInfo(path).path())
            || !file.open(QIODevice::WriteOnly))
        {
            Core::Log::LogError(QString::fromLatin1(SessionTexts::tsipSaveFailed).arg(path));
            return;
        }
        // Only an explicit Yes is stored as consent. No and Unknown both write tsipNo, and the log
        // lines below tell the two apart.
        const bool yes = tsipConsentStatus == TSIPConsentStatus::Yes;
        file.write(yes ? SessionTexts::tsipYes : SessionTexts::tsipNo);
        // commit also fails when an earlier write did, which is why the result of write is not
        // checked separately. The old file is replaced only here.
        if (!file.commit())
        {
            Core::Log::LogError(QString::fromLatin1(SessionTexts::tsipSaveFailed).arg(path));
            return;
        }
        if (yes)
            Core::Log::LogMessage(QString::fromLatin1(SessionTexts::tsipSavedYes).arg(path));
        else if (tsipConsentStatus == TSIPConsentStatus::No)
            Core::Log::LogMessage(QString::fromLatin1(SessionTexts::tsipSavedNo).arg(path));
        else
            Core::Log::LogWarning(QString::fromLatin1(SessionTexts::tsipSavedUnknown).arg(path));
    }
    catch (const Core::CoreException& exception)
    {
        // An unresolvable home folder: nothing is written, and the slot does not throw.
        Core::Log::LogError(exception.GetReason());
    }
}

// Announces the call first, so listeners of the signal hear of it even when there is no active
// product and nothing is sent. A CoreException ends in the log, so failed statistics do not turn
// into a failed run.
void Installer::SendStatistics(ExecutionStatus status)
{
    emit StatisticsSendingCalled();
    if (!activeProduct)
    {
        Core::Log::LogWarning(QString::fromLatin1(SessionTexts::statisticsNoProduct));
        return;
    }
    try
    {
        // Must come before the sending call, which takes no run fields of its own. The refusal
        // passed there is true only for No; a status still Unknown is not handed over as a
        // refusal.
        Core::Stat::RegisterRunFields(RunFieldsOf(activeProduct, status, GetInstallMode()));
        // A refused consent posts nothing; the not-sent line then shows it.
        Core::Stat::SendAnonymousStatistics(GetInstallMode(),
            tsipConsentStatus == TSIPConsentStatus::No, downloadManager.get());
    }
    catch (const Core::CoreException& exception)
    {
        Core::Log::LogError(
            QString::fromLatin1(SessionTexts::statisticsFailed).arg(exception.GetReason()));
    }
}

} // namespace InstallClient
} // namespace TarvoInstaller

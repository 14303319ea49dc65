/*
 * Runs a step at most once and turns what it throws into a failure report. Execute calls the
 * subclass's Run, which reports its own end through Finished; this base emits the signal itself
 * only when Run throws or in the default Rollback. The constructor also registers the status type,
 * so that Finished can cross queued connections.
 */
#include "installclient/engine/operations/IOperation.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/engine/EngineTexts.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

const QHash<QString, OperationCompletionStatus> operationStatusMap{
    { QStringLiteral("Success"), OperationCompletionStatus::Success },
    { QStringLiteral("Fail"), OperationCompletionStatus::Fail },
    { QStringLiteral("SuccessWithFail"), OperationCompletionStatus::SuccessWithFail },
};

void RegisterOperationCompletionStatus()
{
    // The string has to match the fully qualified type in the Finished signal, since queued
    // connections look the type up by name; the static local makes the registration run once.
    static int const type = qRegisterMetaType<OperationCompletionStatus>(
        "TarvoInstaller::InstallClient::Operations::OperationCompletionStatus");
    Q_UNUSED(type);
}

IOperation::IOperation(const QString& id)
    : id(id)
    , objectId(id)
{
    RegisterOperationCompletionStatus();
    QString const logFile = Core::Log::GetLogFilePath(false);
    if (!logFile.isEmpty())
        logDirectory = QFileInfo(logFile).absolutePath();
}

void IOperation::Execute()
{
    if (executed)
    {
        Core::Log::LogWarning(EngineTexts::OperationAlreadyExecuted);
        return;
    }
    // Set before Run, so a step that throws or calls back into Execute still cannot start twice.
    executed = true;
    try
    {
        Run();
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogError(EngineTexts::OperationThrew.arg(GetId(), e.GetReason()));
        emit Finished(OperationCompletionStatus::Fail);
    }
    catch (const std::exception& e)
    {
        Core::Log::LogError(EngineTexts::OperationThrew.arg(GetId(), QString::fromUtf8(e.what())));
        emit Finished(OperationCompletionStatus::Fail);
    }
}

void IOperation::Rollback()
{
    emit Finished(OperationCompletionStatus::Success);
}

QString IOperation::GetId() const
{
    return id;
}

QString IOperation::GetObjectId() const
{
    return objectId;
}

void IOperation::SetObjectId(const QString& value)
{
    objectId = value;
}

QString IOperation::GetFailDescription() const
{
    return QString();
}

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

// What an operation, or its undo, reports when it ends.

#include <QHash>
#include <QMetaType>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace Operations {

enum class OperationCompletionStatus : int
{
    Success = 0,
    Fail = 1,
    // The run goes on; its overall result records the partial failure.
    SuccessWithFail = 2
};

extern const QHash<QString, OperationCompletionStatus> operationStatusMap;

// Registers the type for queued connections; idempotent.
void RegisterOperationCompletionStatus();

} // namespace Operations
} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::Operations::OperationCompletionStatus)

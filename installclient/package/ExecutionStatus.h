#pragma once

// The result of a run of the execution engine, also the end status of file collection.

#include <QMetaType>

namespace TarvoInstaller {
namespace InstallClient {

enum class ExecutionStatus : int
{
    Unknown = 0,
    Success = 1,
    Rollback = 2,
    Fail = 3,
    SuccessWithFail = 4,
    Cancel = 5
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::ExecutionStatus)

#pragma once

// The exit codes of a program that mean success, and those that mean a reboot is needed.

#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class ExitCodes
{
public:
    ExitCodes() = default;

    // Keyed: a code already held is dropped with a warning.
    void PushBackSuccessExitCode(int const& code);
    void PushBackRebootRequiredExitCode(int const& code);

    QVector<int> GetSuccessExitCodes() const { return successExitCodes; }
    QVector<int> GetRebootRequiredExitCodes() const { return rebootRequiredExitCodes; }

    // With no success codes listed only 0 is success; otherwise exactly the listed codes.
    bool IsItSuccessExitCode(int code) const;
    // Exactly the listed codes; none listed means never.
    bool IsItRebootRequiredExitCode(int code) const;

private:
    QVector<int> successExitCodes;
    QVector<int> rebootRequiredExitCodes;
};

} // namespace DataModel
} // namespace TarvoInstaller

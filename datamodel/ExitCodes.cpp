/*
 * Collects two independent lists of exit codes and classifies a finished program's code against
 * them. A code may stand in both lists, and listing it for reboot does not make it a success.
 */
#include "datamodel/ExitCodes.h"

#include "datamodel/DataModelTexts.h"
#include "datamodel/Helpers.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

bool SameCode(int held, int code)
{
    return held == code;
}

} // namespace

void ExitCodes::PushBackSuccessExitCode(int const& code)
{
    PushBackKeyed(successExitCodes, code, SameCode,
        [code] { return QString::fromUtf8(Texts::duplicateSuccessExitCode).arg(code); });
}

void ExitCodes::PushBackRebootRequiredExitCode(int const& code)
{
    PushBackKeyed(rebootRequiredExitCodes, code, SameCode,
        [code] { return QString::fromUtf8(Texts::duplicateRebootRequiredExitCode).arg(code); });
}

bool ExitCodes::IsItSuccessExitCode(int code) const
{
    // The default of 0 holds only while the list is empty: once 5 is listed alone, 0 counts as
    // failure.
    if (successExitCodes.isEmpty())
        return code == 0;
    return successExitCodes.contains(code);
}

bool ExitCodes::IsItRebootRequiredExitCode(int code) const
{
    return rebootRequiredExitCodes.contains(code);
}

} // namespace DataModel
} // namespace TarvoInstaller

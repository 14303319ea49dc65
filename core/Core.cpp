/*
 * Holds the table of install-mode names and the throw used when an enumerator has no name in its
 * table.
 */
#include "core/Core.h"

#include "core/CoreException.h"

namespace TarvoInstaller {
namespace Core {

QHash<QString, InstallMode> const& installModeMap()
{
    // Built on the first call, which C++ makes thread-safe, and shared afterwards. Names and
    // values are both unique, so lookup in either direction has one answer; a second name for a
    // mode would make EnumToString's choice depend on hash order.
    static const QHash<QString, InstallMode> table{
        { QStringLiteral("none"), InstallMode::None },
        { QStringLiteral("install"), InstallMode::Install },
        { QStringLiteral("modify"), InstallMode::Modify },
        { QStringLiteral("repair"), InstallMode::Repair },
        { QStringLiteral("remove"), InstallMode::Remove },
        { QStringLiteral("download"), InstallMode::Download },
        { QStringLiteral("consoleWriter"), InstallMode::ConsoleWriter },
        { QStringLiteral("update"), InstallMode::Update },
    };
    return table;
}

void ThrowEnumMappingMissing(qlonglong value)
{
    throw CoreException(
        QStringLiteral("'%1' is missing in enum mapping table. Conversion to string is failed.")
            .arg(value));
}

} // namespace Core
} // namespace TarvoInstaller

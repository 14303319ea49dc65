#pragma once

// Enum name tables and the generic enumerator-to-name conversion.

#include "core/GlobalVariables.h"

#include <QHash>
#include <QString>

namespace TarvoInstaller {
namespace Core {

// Install-mode names, case-sensitive, name to value. Used in both directions: value to
// name through EnumToString, name to value by direct lookup.
QHash<QString, InstallMode> const& installModeMap();

// Throws CoreException "'<value>' is missing in enum mapping table. Conversion to string
// is failed." Out of line so the text lives in one place.
[[noreturn]] void ThrowEnumMappingMissing(qlonglong value);

// The name of an enumerator: the key of the first entry, in the table's own iteration
// order, whose value is the enumerator. An empty key is a valid name. Throws
// CoreException when no entry matches.
template <typename E> QString EnumToString(E value, QHash<QString, E> const& table)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it)
    {
        if (it.value() == value)
            return it.key();
    }
    ThrowEnumMappingMissing(static_cast<qlonglong>(value));
}

} // namespace Core
} // namespace TarvoInstaller

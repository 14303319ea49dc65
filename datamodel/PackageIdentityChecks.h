#pragma once

// Format checks of the identities a component has in other package systems: MSI codes,
// rpm and deb package names. Each throws Core::LogicErrorException with its prefix
// followed by the refused text, and stores nothing, so the caller's field stays.

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

// A GUID in braces: 8, 4, 4, 4 and 12 hexadecimal digits of either case joined by
// hyphens. The prefixes name the field ("Incorrect MSI product code format: ").
void CheckMsiCode(QString const& code, char const* valueErrorPrefix,
    char const* patternErrorPrefix);
// Letters, digits, dots, underscores, plus signs and hyphens.
void CheckRpmName(QString const& name);
// Letters, digits, dots, plus signs and hyphens (no underscore).
void CheckDebName(QString const& name);

} // namespace DataModel
} // namespace TarvoInstaller

#pragma once

// Lines of the captured main log written by condition expressions ("LEVEL : text"),
// without the meta-variable manager's own lines.

#include "tests/support/LogCapture.h"

#include <QString>

#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Test {

inline std::vector<std::string> ExpressionEntries(const LogCapture& capture)
{
    return capture.EntriesContaining(" : <Expression");
}

// A text with its %1, %2 places filled, as a std::string.
inline std::string Fill(const char* format, const QString& a)
{
    return QString::fromUtf8(format).arg(a).toStdString();
}

inline std::string Fill(const char* format, const QString& a, const QString& b)
{
    return QString::fromUtf8(format).arg(a, b).toStdString();
}

} // namespace Test
} // namespace TarvoInstaller

#pragma once

#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// One value (an option value or a whole argument) with its password replaced by "***". The
// value is read as a proxy is: a scheme ("name://") is passed over, the credentials end at the
// last "@" and the user name at the first ":" of them, so blanks, ":" and "@" inside the
// password are masked too. A value without ":" in front of an "@" has no password.
QString MaskCredentials(const QString& value);

// Every element masked on its own; join the result to log an argument list.
QStringList MaskArguments(const QStringList& arguments);

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

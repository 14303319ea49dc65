#pragma once

#include <QString>
#include <QtGlobal>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// Qt message handler (for qInstallMessageHandler): writes every Qt message into the
// calling thread's logger or the main log, with its source place, never to the user log.
// Debug and info messages are written at Info, warnings at Warning, critical and fatal
// messages at Error. A fatal message ends the process with exit code 1 after its line.
void LogQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

#include "core/QtMessageHandler.h"

#include "core/Log.h"

#include <cstdlib>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

void LogQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QString form = QStringLiteral("%5: %1 (file '%2', line %3, function '%4')");
    QString typeName = QStringLiteral("QtInfoMsg");
    Log::MessageType level = Log::Info;
    switch (type)
    {
    case QtDebugMsg:
        typeName = QStringLiteral("QtDebugMsg");
        break;
    case QtWarningMsg:
        form = QStringLiteral("QtWarningMsg: %1 (file '%2', line %3, function '%4')");
        level = Log::Warning;
        break;
    case QtCriticalMsg:
        form = QStringLiteral("QtCriticalMsg: %1 (file '%2', line %3, function '%4')");
        level = Log::Error;
        break;
    case QtFatalMsg:
        form = QStringLiteral("QtFatalMsg: %1 (file '%2', line %3, function '%4')");
        level = Log::Error;
        break;
    default:
        break;
    }

    // One pass over the form: markers such as "%1" inside the message or the file name are
    // written as they are, never filled by a later field.
    const QString file = QString::fromLatin1(context.file);
    const QString function = QString::fromLatin1(context.function);
    const QString line = QString::number(context.line);
    const QString text = form.contains(QLatin1String("%5"))
        ? form.arg(message, file, line, function, typeName)
        : form.arg(message, file, line, function);

    Log::Instance().Message(level, false, text);

    if (type == QtFatalMsg)
        std::exit(1);
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

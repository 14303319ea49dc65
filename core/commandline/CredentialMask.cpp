#include "core/commandline/CredentialMask.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

QString MaskCredentials(const QString& value)
{
    const int at = value.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return value;
    // The first ":" that does not open a "://" separates the user name from the password.
    int colon = value.indexOf(QLatin1Char(':'));
    while (colon >= 0 && colon < at && value.midRef(colon, 3) == QLatin1String("://"))
        colon = value.indexOf(QLatin1Char(':'), colon + 3);
    if (colon < 0 || colon > at)
        return value;
    QString masked = value;
    masked.replace(colon + 1, at - colon - 1, QStringLiteral("***"));
    return masked;
}

QStringList MaskArguments(const QStringList& arguments)
{
    QStringList masked;
    masked.reserve(arguments.size());
    for (const QString& argument : arguments)
        masked.append(MaskCredentials(argument));
    return masked;
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

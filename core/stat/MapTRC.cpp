/*
 * Condenses the registered fields into one event: mode, connection, interface and outcome become a
 * single decimal code, which goes with the product fields into a JSON text inside the event. Map
 * works out the code and the product identity first, since the message contains both. Nothing is
 * kept between calls.
 */
#include "core/stat/MapTRC.h"

#include "core/Core.h"
#include "core/Log.h"
#include "core/stat/StatJson_p.h"
#include "core/stat/StatTexts.h"
#include "datamodel/DataModelTexts.h"
#include "datamodel/Enumerations.h"

namespace TarvoInstaller {
namespace Core {
namespace Stat {

namespace {

QString Field(const QMap<QString, QString>& fields, const char* name)
{
    return fields.value(QString::fromLatin1(name));
}

// The mode fills the fourth hexadecimal digit, above the other parts. None and ConsoleWriter add
// 0, while a text that names no mode makes EnumFromName throw.
int ModePart(const QString& installMode)
{
    switch (DataModel::EnumFromName(installModeMap(), installMode,
        DataModel::Texts::unknownInstallationState))
    {
    case Install:
        return 0x1000;
    case Modify:
        return 0x2000;
    case Repair:
        return 0x3000;
    case Remove:
        return 0x4000;
    case Download:
        return 0x5000;
    case Update:
        return 0x6000;
    case None:
    case ConsoleWriter:
        break;
    }
    return 0;
}

// Fills the second hexadecimal digit; the graphical mode, an absent field and an unlisted value
// all give 0.
int UiPart(const QString& uiMode)
{
    if (uiMode == QLatin1String(Texts::uiSilent))
        return 0x10;
    if (uiMode == QLatin1String(Texts::uiCli))
        return 0x20;
    return 0;
}

// Fills the lowest digit. The comparison is exact, so "Success" gives 0 just as an empty status
// does.
int StatusPart(const QString& installStatus)
{
    if (installStatus == QLatin1String(Texts::statusSuccess))
        return 1;
    if (installStatus == QLatin1String(Texts::statusCancel))
        return 2;
    if (installStatus == QLatin1String(Texts::statusFail))
        return 3;
    return 0;
}

// The message: a JSON object in the service's fixed layout, its members written by the
// JSON writer. The body's writer escapes it again as a whole when it becomes a value.
QString Message(const QString& identity, const QMap<QString, QString>& fields,
    const QString& status)
{
    const QString separator = QStringLiteral(",   ");
    return QStringLiteral("{  ")
        + JsonMember(QString::fromLatin1(Texts::messageProductName), identity)
        + QStringLiteral(",  ")
        + JsonMember(QString::fromLatin1(Texts::messageLicType),
            Field(fields, Texts::fieldLicenseType))
        + separator
        + JsonMember(QString::fromLatin1(Texts::messageSupportCode),
            Field(fields, Texts::fieldSupportCode))
        + separator + JsonMember(QString::fromLatin1(Texts::messageInstallStatus), status)
        + separator
        + JsonMember(QString::fromLatin1(Texts::messageProductTag),
            Field(fields, Texts::fieldProductTag))
        + QStringLiteral("  }");
}

} // namespace

// Each part has a hexadecimal digit of its own, so the sum can be taken apart again. A failed
// silent offline removal gives 0x4000 + 0x200 + 0x10 + 3 = 0x4213, returned as "16915".
QString TrcMapAnonymous::GetCombinedInstallStatus(const QString& installStatus,
    const QString& uiMode, const QString& onlineFlag, const QString& installMode)
{
    // Anything but the exact text "online" counts as offline, an absent flag included, so this
    // digit is never 0.
    const int onlinePart = onlineFlag == QLatin1String(Texts::online) ? 0x100 : 0x200;
    const QString code = QString::number(
        ModePart(installMode) + onlinePart + UiPart(uiMode) + StatusPart(installStatus));
    Log::LogMessage(QString::fromLatin1(Texts::combinedCode).arg(code));
    return code;
}

QMap<QString, QString> TrcMapAnonymous::Map(const QMap<QString, QString>& fields)
{
    // The message carries this code as its install status; the registered status text itself does
    // not enter the event.
    const QString status = GetCombinedInstallStatus(Field(fields, Texts::fieldInstallStatus),
        Field(fields, Texts::fieldUiMode), Field(fields, Texts::fieldOnlineFlag),
        Field(fields, Texts::fieldInstallMode));
    // Both markers are filled by one arg call, so a "%1" inside a product name stays as it is.
    // "Linux" and "Editor 2.1" give "[Linux] Editor 2.1".
    const QString identity =
        QString::fromLatin1(Texts::productIdentity)
            .arg(Field(fields, Texts::fieldPlatform), Field(fields, Texts::fieldProductName));
    return {
        { QString::fromLatin1(Texts::eventTime), QString() },
        { QString::fromLatin1(Texts::eventIdField), Field(fields, Texts::fieldPackageId) },
        { QString::fromLatin1(Texts::eventProductId), identity },
        { QString::fromLatin1(Texts::eventEventId), QString::fromLatin1(Texts::eventKind) },
        { QString::fromLatin1(Texts::eventMessage), Message(identity, fields, status) },
    };
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

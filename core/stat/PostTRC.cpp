/*
 * Turns the fields of one event into the JSON body of the usage service and starts the POST
 * through the given download manager. The braces, brackets and spacing of the body are written by
 * hand, while names and values go through JsonMember. Post logs the complete body before it hands
 * the request over, and it reads the choice of endpoint from the environment on every call.
 */
#include "core/stat/PostTRC.h"

#include "core/Log.h"
#include "core/download/IDownloadManager.h"
#include "core/stat/StatJson_p.h"
#include "core/stat/StatTexts.h"

namespace TarvoInstaller {
namespace Core {
namespace Stat {

namespace {

QString Member(const char* name, const QString& value)
{
    return JsonMember(QString::fromLatin1(name), value);
}

QString ContextElement(const QString& key, const QString& value)
{
    return QStringLiteral(" \n   { \n      ") + Member(Texts::contextKey, key)
        + QStringLiteral(", \n      ") + Member(Texts::contextValue, value)
        + QStringLiteral(" \n   } ");
}

// The name written as a JSON member name: quoted and escaped, followed by a colon.
QString Name(const char* name)
{
    // A member with an empty value ends in two quotes, as in "Event":"", and cutting them off
    // leaves "Event":. This relies on the JSON writer putting nothing after the value.
    const QString member = Member(name, QString());
    return member.left(member.size() - 2);
}

} // namespace

QString TrcPoster::BuildRequest(const QMap<QString, QString>& eventFields)
{
    const QString eventTime = QString::fromLatin1(Texts::eventTime);
    QStringList elements;
    // The event time is left out here because it becomes a member of the event object below. For
    // the anonymous event the elements come in the order EventId, Id, Message, ProductId.
    for (auto it = eventFields.cbegin(); it != eventFields.cend(); ++it)
    {
        if (it.key() != eventTime)
            elements.append(ContextElement(it.key(), it.value()));
    }
    const QString lineEnd = QStringLiteral(" \n");
    const QString indent = QStringLiteral("   ");
    // Two event ids end up in the body: the member written here holds the fixed eventId constant,
    // while the EventId of the map appears among the context elements.
    return QStringLiteral(" {") + lineEnd + QLatin1Char(' ') + Name(Texts::bodyEvent)
        + QLatin1Char('{') + lineEnd + indent
        + Member(Texts::eventEventId, QString::fromLatin1(Texts::eventId)) + QLatin1Char(',')
        + lineEnd + indent + Member(Texts::eventTime, eventFields.value(eventTime))
        + QLatin1Char(',') + lineEnd + indent + Name(Texts::bodyContextData) + QStringLiteral("[ ")
        + elements.join(QStringLiteral(", ")) + QStringLiteral(" ],") + lineEnd + indent
        + Member(Texts::bodyDomainId, QString::fromLatin1(Texts::domainId)) + QLatin1Char(',')
        + lineEnd + indent + Member(Texts::bodySessionId, QString::fromLatin1(Texts::deviceId))
        + lineEnd + indent + QLatin1Char('}') + lineEnd + QStringLiteral(" }");
}

DownloadManager::IReplyRequest* TrcPoster::Post(const QMap<QString, QString>& eventFields,
    DownloadManager::IDownloadManager* manager)
{
    // Checked before the body is built, so no request is logged that could not be started.
    if (!manager)
    {
        Log::LogError(QString::fromLatin1(Texts::nullManager));
        return nullptr;
    }
    const QString body = BuildRequest(eventFields);
    Log::LogMessage(QString::fromLatin1(Texts::postRequest).arg(body));
    // An unset variable reads as an empty array, so unset, "0" and "true" all select the release
    // endpoint.
    const bool test = qgetenv(Texts::testVariable) == "1";
    const QString url = QString::fromLatin1(test ? Texts::debugUrl : Texts::releaseUrl)
                            .arg(QString::fromLatin1(Texts::deviceId));
    const QMap<QByteArray, QByteArray> headers{
        { Texts::headerCharset, Texts::headerCharsetValue },
        { Texts::headerContentType, Texts::headerContentTypeValue },
    };
    return manager->PostRequest(url, body, headers);
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

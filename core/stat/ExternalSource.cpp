/*
 * Decides whether the machine sits inside the maker's network by a chain of functions, each of
 * which settles the question or hands it on: the local domain name first, then a DNS lookup of an
 * internal host. The overloads without parameters fill in the system's domain and the configured
 * host.
 */
#include "core/stat/ExternalSource.h"

#include "core/Log.h"
#include "core/stat/StatTexts.h"
#include "core/utils/SuppressedInternet.h"

#include <QHostAddress>
#include <QHostInfo>

namespace TarvoInstaller {
namespace Core {
namespace Stat {

bool ExternalSource()
{
    if (Utils::IsInternetSuppressed())
    {
        Log::LogMessage(QString::fromLatin1(Texts::suppressedSource));
        return false;
    }
    return GetDataSource() == DataSource::External;
}

DataSource GetDataSource()
{
    return GetDataSource(QHostInfo::localDomainName());
}

DataSource GetDataSource(const QString& localDomain)
{
    // The pattern has a dot at both ends, so "corp.tarvo.example" matches but "mytarvo.example"
    // does not. An empty domain goes straight on to the lookup.
    if (!localDomain.isEmpty()
        && localDomain.contains(QLatin1String(Texts::tarvoDomainPattern), Qt::CaseInsensitive))
    {
        Log::LogMessage(QString::fromLatin1(Texts::internalByDomain));
        return DataSource::Internal;
    }
    return GetSourceByService();
}

DataSource GetSourceByService()
{
    return GetSourceByService(QString::fromLatin1(Texts::serviceSourceDetection));
}

DataSource GetSourceByService(const QString& host)
{
    // A failed lookup gives an empty address list, so the loop is skipped and the External answer
    // below is reached.
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& address : info.addresses())
    {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const QString text = address.toString();
        Log::LogMessage(QString::fromLatin1(Texts::resolvedIp).arg(text));
        if (text == QLatin1String(Texts::serviceSourceIp))
        {
            Log::LogMessage(QString::fromLatin1(Texts::internalByHost));
            return DataSource::Internal;
        }
    }
    Log::LogMessage(QString::fromLatin1(Texts::externalByHost));
    return DataSource::External;
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

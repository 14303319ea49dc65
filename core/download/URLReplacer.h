#pragma once

#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// The process-wide table of URL replacements. It is filled during start-up, before the
// first request, and only read afterwards, so it takes no lock.
class URLReplacer
{
public:
    static URLReplacer& instance();

    // url with every occurrence of the first key (in ascending key order) that occurs in it
    // replaced by that key's value; only that one pair is applied. Unchanged when no key
    // occurs.
    QString GetReplacedUrl(const QString& url) const;

    QMap<QString, QString> m_replacements;

private:
    URLReplacer() = default;
};

// The replaced url with the password of any "user:password@host" masked, for log lines.
QString UrlForLog(const QString& url);
// A text for log lines that may hold a URL, such as Qt's network error texts, with its
// passwords masked.
QString TextForLog(const QString& text);

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

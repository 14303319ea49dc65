/*
 * Rewrites URLs through a table of text substitutions and prepares URLs and other texts for log
 * lines. A URL meant for the log is replaced first and masked second, so a password brought in by
 * a replacement value is masked too.
 */
#include "core/download/URLReplacer.h"

#include "core/commandline/CredentialMask.h"

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

URLReplacer& URLReplacer::instance()
{
    static URLReplacer replacer;
    return replacer;
}

QString URLReplacer::GetReplacedUrl(const QString& url) const
{
    for (auto it = m_replacements.cbegin(); it != m_replacements.cend(); ++it)
    {
        // Every text contains the empty text, so an empty key would match any URL and end the
        // search.
        if (!it.key().isEmpty() && url.contains(it.key(), Qt::CaseSensitive))
        {
            QString replaced = url;
            replaced.replace(it.key(), it.value(), Qt::CaseSensitive);
            return replaced;
        }
    }
    return url;
}

QString UrlForLog(const QString& url)
{
    return TextForLog(URLReplacer::instance().GetReplacedUrl(url));
}

QString TextForLog(const QString& text)
{
    return CommandLine::MaskCredentials(text);
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

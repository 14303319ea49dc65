#include "core/commandline/CredentialMask.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

namespace {

// One blank-free token: the text between the first ':' after the scheme (or the token's
// start) and the first '@' is a password.
QString MaskToken(const QString& token)
{
    const int at = token.indexOf(QLatin1Char('@'));
    if (at < 0)
        return token;
    const int scheme = token.lastIndexOf(QLatin1String("://"), at);
    const int start = scheme < 0 ? 0 : scheme + 3;
    const int colon = token.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon > at)
        return token;
    QString masked = token;
    masked.replace(colon + 1, at - colon - 1, QStringLiteral("***"));
    return masked;
}

} // namespace

QString MaskCredentials(const QString& text)
{
    QString result;
    result.reserve(text.size());
    int tokenStart = -1;
    for (int i = 0; i <= text.size(); ++i)
    {
        const bool blank = i == text.size() || text.at(i).isSpace();
        if (!blank)
        {
            if (tokenStart < 0)
                tokenStart = i;
            continue;
        }
        if (tokenStart >= 0)
        {
            result += MaskToken(text.mid(tokenStart, i - tokenStart));
            tokenStart = -1;
        }
        if (i < text.size())
            result += text.at(i);
    }
    return result;
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

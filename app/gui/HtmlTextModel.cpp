/*
 * Cuts a line into word and link tokens in reading order, in one pass that stops at the first
 * point where no complete link follows.
 */
#include "app/gui/HtmlTextModel.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

const QString HtmlTextModel::htmlLinkOpenTagStart = QStringLiteral("<a href=\"");
const QString HtmlTextModel::htmlLinkOpenTagEnd = QStringLiteral("\">");
const QString HtmlTextModel::htmlLinkCloseTag = QStringLiteral("</a>");

namespace {

// SkipEmptyParts makes an empty text or a run of blanks add nothing; the empty second argument
// marks a token without a target.
void AppendWords(QList<std::shared_ptr<TextToken>>& tokens, const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words)
        tokens.append(std::make_shared<TextToken>(word, QString()));
}

} // namespace

QList<std::shared_ptr<TextToken>> HtmlTextModel::Parse(const QString& line)
{
    QList<std::shared_ptr<TextToken>> tokens;
    int position = 0;
    for (;;)
    {
        // A missing piece gives -1, which the later searches pass on, so the single test of close
        // covers all three.
        const int open = line.indexOf(htmlLinkOpenTagStart, position);
        const int openEnd =
            open < 0 ? -1 : line.indexOf(htmlLinkOpenTagEnd, open + htmlLinkOpenTagStart.size());
        const int close =
            openEnd < 0 ? -1 : line.indexOf(htmlLinkCloseTag, openEnd + htmlLinkOpenTagEnd.size());
        if (close < 0)
            break;
        // For 'See <a href="u">the docs</a> now', open is 4, openEnd 14 and close 24: this adds
        // See, then comes the link "the docs" with target u, and scanning resumes at 28.
        AppendWords(tokens, line.mid(position, open - position));
        const int targetStart = open + htmlLinkOpenTagStart.size();
        const int textStart = openEnd + htmlLinkOpenTagEnd.size();
        tokens.append(std::make_shared<TextToken>(line.mid(textStart, close - textStart),
            line.mid(targetStart, openEnd - targetStart)));
        position = close + htmlLinkCloseTag.size();
    }
    AppendWords(tokens, line.mid(position));
    return tokens;
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

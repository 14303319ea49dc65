/*
 * Turns one table of paragraphs into two renderings of the consent text, so the HTML and plain
 * versions cannot drift apart. MakeConsentTexts walks the table in order, escapes each text for
 * HTML, fills in the link where there is one, and collects both results side by side.
 */
#include "installclient/ConsentText.h"

#include "installclient/SessionTexts.h"

#include <QStringList>

#include <vector>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// %1 in a paragraph is its link, when it has one.
struct Paragraph
{
    const char* text;
    // Null when the paragraph has no link. A text without one must not contain %1, because the
    // mark would stay visible.
    const char* link;
};

const std::vector<Paragraph>& Paragraphs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid between calls.
    static const std::vector<Paragraph> paragraphs = {
        { "To improve its software and customer experience, Tarvo would like to collect "
          "technical information about the installation and runtime status of the software "
          "(installation metrics, license and support types, product identifiers, counters, "
          "flags and time stamps) and about your development environment (operating system, "
          "processor architecture, the last four digits of the MAC address, use of other "
          "makers' interfaces and other Tarvo products installed), the \"Information\".",
            nullptr },
        { "The Information may be collected by Tarvo directly or through an outside web "
          "analytics service, which aggregates it with the data of other users, passes on only "
          "aggregated results without personal identifiers and keeps the Information under its "
          "own data policy: %1.",
            SessionTexts::analyticsPolicyUrl },
        { "Information that cannot be linked to an identifiable person may be retained as long "
          "as it is needed to support the software.",
            nullptr },
        { "You can withdraw your consent at any time by removing the file \"~/tarvo/tsip\": "
          "open a terminal, go to the folder \"~/tarvo\" and delete the file \"tsip\".",
            nullptr },
        { "More about the programme: %1.", SessionTexts::programmeArticleUrl },
    };
    return paragraphs;
}

QString Escaped(const char* text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

} // namespace

ConsentTexts MakeConsentTexts()
{
    ConsentTexts texts;
    QStringList plain;
    for (const Paragraph& paragraph : Paragraphs())
    {
        // Escaping comes before the link goes in; the other way round the anchor's own tags would
        // be shown as text. The %1 mark passes through unchanged.
        QString html = Escaped(paragraph.text);
        QString line = QString::fromUtf8(paragraph.text);
        if (paragraph.link)
        {
            const QString address = QString::fromLatin1(paragraph.link);
            html = html.arg(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
            line = line.arg(QStringLiteral("(%1)").arg(address));
        }
        texts.html += QStringLiteral("<p>%1</p>").arg(html);
        plain << QStringLiteral("  ") + line;
    }
    // join puts breaks only between items: five paragraphs give four line breaks and none at the
    // end.
    texts.plain = plain.join(QLatin1Char('\n'));
    return texts;
}

} // namespace InstallClient
} // namespace TarvoInstaller

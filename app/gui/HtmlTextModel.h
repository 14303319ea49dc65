#pragma once

// Splits a line of text into words and links. Only the exact form <a href="TARGET">TEXT</a>
// is a link; every other tag or entity stays inside the words as written.

#include "app/gui/TextToken.h"

#include <QList>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class HtmlTextModel
{
public:
    static const QString htmlLinkOpenTagStart;
    static const QString htmlLinkOpenTagEnd;
    static const QString htmlLinkCloseTag;

    // Words are separated by blanks only; a link's visible text is one token.
    static QList<std::shared_ptr<TextToken>> Parse(const QString& line);
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

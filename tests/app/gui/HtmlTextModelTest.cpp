/*
 * Feeds single lines of text to HtmlTextModel::Parse and compares the resulting tokens, each a
 * visible text with a link target that is empty for plain words.
 */
#include "app/gui/HtmlTextModel.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller::InstallClient::UI;

TEST(HtmlTextModelTest, SplitsWordsAndLinks)
{
    using Tokens = QList<QPair<QString, QString>>; // visible text, target
    struct Case
    {
        QString line;
        Tokens tokens;
    };
    // Only a lowercase, double-quoted and closed link is recognised; other markup is split at
    // blanks like ordinary words. A link's text stays one token even with blanks in it, and its
    // target runs up to the quote that stands before the closing bracket, so a class attribute
    // ends up inside it.
    const QList<Case> cases = {
        { "Read the <a href=\"u1\">full text</a> now",
            { { "Read", "" }, { "the", "" }, { "full text", "u1" }, { "now", "" } } },
        { "<a href=\"a\">A</a><a href=\"b\">B b</a>", { { "A", "a" }, { "B b", "b" } } },
        { "two  blanks   here", { { "two", "" }, { "blanks", "" }, { "here", "" } } },
        { "", {} },
        { "   ", {} },
        { "open <a href=\"x\">never closed",
            { { "open", "" }, { "<a", "" }, { "href=\"x\">never", "" }, { "closed", "" } } },
        { "<A HREF=\"x\">up</A>", { { "<A", "" }, { "HREF=\"x\">up</A>", "" } } },
        { "<a href='x'>single</a>", { { "<a", "" }, { "href='x'>single</a>", "" } } },
        { "tab\there &amp; <b>bold</b>",
            { { "tab\there", "" }, { "&amp;", "" }, { "<b>bold</b>", "" } } },
        { "<a href=\"t\" class=\"c\">x</a>", { { "x", "t\" class=\"c" } } },
        { "<a href=\"e&amp;f\"></a>", { { "", "e&amp;f" } } },
    };
    for (const Case& c : cases)
    {
        Tokens tokens;
        for (const auto& token : HtmlTextModel::Parse(c.line))
            tokens.append({ token->GetUserText(), token->GetUrl() });
        EXPECT_EQ(tokens, c.tokens) << c.line.toStdString();
    }
}

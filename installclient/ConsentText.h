#pragma once

// The usage-data consent text that the session shows before a run, as HTML and as plain
// text, made from the same paragraphs.

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

struct ConsentTexts
{
    QString html;
    QString plain;
};

// HTML: five <p> paragraphs, links as anchors whose text is the address. Plain: the same
// paragraphs, each after two blanks, one line break between them, addresses in parentheses.
ConsentTexts MakeConsentTexts();

} // namespace InstallClient
} // namespace TarvoInstaller

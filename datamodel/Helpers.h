#pragma once

// Rules shared by every manifest record: checked texts (ids, checksums, codes), language
// tags, keyed push-backs, and the names of the IDE-integration sources.

#include "datamodel/Enumerations.h"

#include <QRegularExpression>
#include <QString>

#include <functional>

namespace TarvoInstaller {
namespace DataModel {

// The one shape of every checked text setter. Throws Core::LogicErrorException with
// patternErrorPrefix + the pattern's error when the pattern does not compile, and with
// valueErrorPrefix + value when the value does not match as a whole. A pattern built
// with QRegularExpression::anchoredPattern matches the whole text only (a trailing line
// feed is not forgiven, unlike "$").
void CheckTextFormat(QString const& value, QRegularExpression const& pattern,
    char const* valueErrorPrefix, char const* patternErrorPrefix);

// One or more ASCII letters, digits, braces, dots, underscores or hyphens; otherwise
// Core::LogicErrorException "Incorrect id format: " + id.
void CheckIdFormat(QString const& id);

// The normalised tag of a language text: lower case, "-" between language and country.
// An empty text gives NeutralLanguage(); a text the locale database does not know is
// logged as an error and gives NeutralLanguage() too. Never throws.
QString GetLanguage(QString const& text);

// The system locale at first use, normalised as above ("de-de"). Later locale changes
// of the process are not seen.
QString const& CurrentLanguage();
// "en_US" normalised: "en-us".
QString const& NeutralLanguage();

// "custom" for Custom, "embedded" for Embedded, "none" for anything else.
QString EclipseSourceToString(EclipseSource source);
// "custom" for Custom, "none" for anything else.
QString XCodeSourceToString(XCodeSource source);
// Lower-cased: "custom" and "embedded" give their values, any other text None.
EclipseSource StringToEclipseSource(QString const& text);
// Lower-cased: "custom" gives Custom, any other text None.
XCodeSource StringToXCodeSource(QString const& text);

// Writes one warning line (message type 2, main or thread log, never the user log).
void LogRecordWarning(QString const& text);

// A keyed push-back: appends element unless an element already held is the same by
// isSame(held, element); then writes the warning that describe() returns and keeps the
// list as it was, so the first one stays. Returns whether it appended.
template <typename List, typename Element, typename Same>
bool PushBackKeyed(List& list, Element const& element, Same isSame,
    std::function<QString()> const& describe)
{
    for (auto const& held : list)
    {
        if (isSame(held, element))
        {
            LogRecordWarning(describe());
            return false;
        }
    }
    list.push_back(element);
    return true;
}

} // namespace DataModel
} // namespace TarvoInstaller

/*
 * Looks up text keys in the installed translations and checks the place markers of keys and texts.
 * Translate does no such checking: a key without a translation comes back unchanged, with a
 * warning. isValidLiteral tests the grammar of a key and then its marker numbers;
 * hasValidPlaceMarkers relies on a key of that form when it compares a translation with it. Each
 * check stops at the first failure and logs that one.
 */
#include "core/UserVisibleStrings.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QRegExp>

#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Core {

namespace {

// Qt's classic syntax: "[" name ( "|" name "[%" one or two digits "]" )* "]".
const char* const keyGrammar = "\\[[a-zA-Z0-9]+(?:\\|[a-zA-Z0-9]+\\[\\%(?:\\d{1,2})\\])*\\]";
const char* const keyMarker = "\\%(\\d{1,2})";
// Up to three digits, one more than a key may have, so "%100" is read as 100 and not as marker 10
// followed by "0".
const char* const textMarker = "\\%(\\d{1,3})";

bool HasValidSyntax(const char* literal)
{
    QRegExp grammar(QString::fromLatin1(keyGrammar), Qt::CaseSensitive, QRegExp::RegExp);
    grammar.setMinimal(true);
    if (grammar.exactMatch(QString::fromLatin1(literal)))
        return true;
    // matchedLength() is how far the key follows the grammar: where its syntax breaks.
    const int position = grammar.matchedLength();
    if (position <= 0)
    {
        Log::LogError(QStringLiteral(
                          "UserVisibleStringsBase: Invalid literal syntax with no match: \"{}\""),
            literal);
    }
    else
    {
        Log::LogError(
            QStringLiteral(
                "UserVisibleStringsBase: Invalid literal syntax with error on position {}: \"{}\""),
            position, literal);
    }
    return false;
}

bool HasNumberedMarkers(const char* literal)
{
    const QString key = QString::fromLatin1(literal);
    QRegExp marker(QString::fromLatin1(keyMarker));
    // Numbers must run 1, 2, 3 from left to right: "[A|B[%1]|C[%3]]" fails at its second marker,
    // with 3 found and 2 expected. A key without markers passes.
    int expected = 1;
    for (int position = marker.indexIn(key); position >= 0;
         position = marker.indexIn(key, position + marker.matchedLength()))
    {
        const int found = marker.cap(1).toInt();
        if (found != expected)
        {
            Log::LogError(QStringLiteral("UserVisibleStringsBase: Unexpected place marker in "
                                         "literal \"{}\": {} retrieved, {} expected"),
                literal, found, expected);
            return false;
        }
        ++expected;
    }
    return true;
}

void LogNullLiteral()
{
    Log::LogError(QStringLiteral("UserVisibleStringsBase: Null literal."));
}

} // namespace

QString UserVisibleStringsBase::Translate(const char* literal)
{
    if (literal == nullptr)
    {
        LogNullLiteral();
        return QString();
    }
    const QString text = QCoreApplication::translate(context, literal);
    // Qt hands back the key itself when no translator knows it, so equality marks a missing
    // translation. A translation identical to its key is reported as well.
    if (text == QLatin1String(literal))
        Log::LogWarning(QStringLiteral(
                            "UserVisibleStringsBase: No translation for literal \"{}\" provided"),
            literal);
    return text;
}

QString UserVisibleStringsBase::Translate(const QString& literal)
{
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid for the whole call.
    return Translate(literal.toLatin1().constData());
}

bool UserVisibleStringsBase::isValidLiteral(const char* literal)
{
    if (literal == nullptr)
    {
        LogNullLiteral();
        return false;
    }
    return HasValidSyntax(literal) && HasNumberedMarkers(literal);
}

bool UserVisibleStringsBase::hasValidPlaceMarkers(const char* literal, const QString& text)
{
    if (literal == nullptr)
    {
        LogNullLiteral();
        return false;
    }
    // Each marker of a well-formed key holds one "%", so this count is also its highest marker
    // number. The key itself is not checked here.
    const int count = QString::fromLatin1(literal).count(QLatin1Char('%'));
    // One slot more than there are markers, so that a marker number is its own index; slot 0 stays
    // unused.
    std::vector<bool> used(static_cast<std::size_t>(count) + 1, false);
    const std::string textUtf8 = text.toStdString();
    QRegExp marker(QString::fromLatin1(textMarker));
    for (int position = marker.indexIn(text); position >= 0;
         position = marker.indexIn(text, position + marker.matchedLength()))
    {
        const int number = marker.cap(1).toInt();
        if (number < 1)
        {
            Log::LogError(
                QStringLiteral(
                    "UserVisibleStringsBase: String \"{}\" has too small place marker value '{}'"),
                textUtf8, number);
            return false;
        }
        if (number > count)
        {
            Log::LogError(QStringLiteral("UserVisibleStringsBase: String \"{}\" has too big place "
                                         "marker '{}' value for literal \"{}\""),
                textUtf8, number, literal);
            return false;
        }
        used[static_cast<std::size_t>(number)] = true;
    }
    // For a key with two markers, "%2 of %1, %2" fills slots 1 and 2 and passes; "%1" alone leaves
    // slot 2 false and fails here.
    for (int number = 1; number <= count; ++number)
    {
        if (!used[static_cast<std::size_t>(number)])
        {
            Log::LogError(QStringLiteral("UserVisibleStringsBase: Marker '{}' from literal \"{}\" "
                                         "is not found in the string \"{}\""),
                number, literal, textUtf8);
            return false;
        }
    }
    return true;
}

} // namespace Core
} // namespace TarvoInstaller

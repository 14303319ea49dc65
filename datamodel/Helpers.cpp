/*
 * Checks manifest texts, normalises language tags, and maps IDE source names to enum values and
 * back. The id check hands a fixed pattern to the general text check, so both fail with the same
 * exception type. Language tags pass through one normaliser, which makes them comparable as plain
 * strings; the system and neutral tags are computed once and returned by reference.
 */
#include "datamodel/Helpers.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/DataModelTexts.h"

#include <QLocale>

namespace TarvoInstaller {
namespace DataModel {

namespace {

QString NormaliseLocaleName(QString name)
{
    return name.replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

} // namespace

void CheckTextFormat(QString const& value, QRegularExpression const& pattern,
    char const* valueErrorPrefix, char const* patternErrorPrefix)
{
    // An invalid pattern matches nothing, so without this test a broken pattern would be reported
    // as a bad value.
    if (!pattern.isValid())
        throw Core::LogicErrorException(
            QString::fromUtf8(patternErrorPrefix) + pattern.errorString());
    // hasMatch also accepts a match inside the text, so the pattern itself has to carry the
    // anchors.
    if (!pattern.match(value).hasMatch())
        throw Core::LogicErrorException(QString::fromUtf8(valueErrorPrefix) + value);
}

void CheckIdFormat(QString const& id)
{
    // Compiled once, on the first call. The "+" refuses an empty id.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9{}._-]+")));
    CheckTextFormat(id, pattern, Texts::incorrectIdFormat, Texts::incorrectIdFormatPattern);
}

QString const& CurrentLanguage()
{
    static QString const language = NormaliseLocaleName(QLocale::system().name());
    return language;
}

QString const& NeutralLanguage()
{
    static QString const language = NormaliseLocaleName(QLocale(QStringLiteral("en_US")).name());
    return language;
}

QString GetLanguage(QString const& text)
{
    if (text.isEmpty())
        return NeutralLanguage();
    // A bare language gains its default country here: "de" becomes "de_DE", which is returned as
    // "de-de".
    QLocale const locale(text);
    // The locale database answers a name it does not know with the C locale.
    if (locale.language() == QLocale::C)
    {
        Core::Log::Instance().Message(Core::Log::Error, false,
            QString::fromUtf8(Texts::incorrectLanguageFormat) + text);
        return NeutralLanguage();
    }
    return NormaliseLocaleName(locale.name());
}

QString EclipseSourceToString(EclipseSource source)
{
    switch (source)
    {
    case EclipseSource::Custom:
        return QStringLiteral("custom");
    case EclipseSource::Embedded:
        return QStringLiteral("embedded");
    // None and values outside the enum end here; StringToEclipseSource reads "none" back as None.
    default:
        return QStringLiteral("none");
    }
}

QString XCodeSourceToString(XCodeSource source)
{
    return source == XCodeSource::Custom ? QStringLiteral("custom") : QStringLiteral("none");
}

EclipseSource StringToEclipseSource(QString const& text)
{
    QString const name = text.toLower();
    if (name == QLatin1String("custom"))
        return EclipseSource::Custom;
    if (name == QLatin1String("embedded"))
        return EclipseSource::Embedded;
    return EclipseSource::None;
}

XCodeSource StringToXCodeSource(QString const& text)
{
    return text.toLower() == QLatin1String("custom") ? XCodeSource::Custom : XCodeSource::None;
}

void LogRecordWarning(QString const& text)
{
    Core::Log::Instance().Message(Core::Log::Warning, false, text);
}

} // namespace DataModel
} // namespace TarvoInstaller

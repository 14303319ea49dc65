// The three output formats of the custom searcher.

#include "metavariables/CustomSearcher.h"

#include "core/JsonDocument.h"
#include "metavariables/MetaVariablesLog_p.h"
#include "metavariables/MetaVariablesTexts.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace TarvoInstaller {
namespace MetaVariables {

using Detail::LogInfo;
using Detail::LogWarning;

// Takes the root object's own members and does not search nested values. Text that does not parse
// gives an empty result, whereas an unsupported name or an unusable type costs just that member.
QHash<QString, QVariant> CustomSearcher::parseJsonOutput(const QString& text) const
{
    Core::Json::JsonDocument document;
    if (document.ParseJsonString(text) != 0)
    {
        LogWarning(QString::fromLatin1(Texts::jsonParseError).arg(document.GetErrorMessage()));
        return {};
    }
    QHash<QString, QVariant> result;
    // MemberBegin throws for a root that is not an object.
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member)
    {
        const QString name = member->Name();
        if (!IsSupportedVariable(name))
        {
            LogInfo(QString::fromLatin1(Texts::skippingUnsupported).arg(name));
            continue;
        }
        const Core::Json::JsonValueBase value = member->Value();
        // The JSON type decides the stored type: 80 becomes an int, "80" in quotes stays text.
        // Null, arrays and objects end in the warning and stay out of the result.
        if (value.IsNumber())
            result.insert(name, value.GetInt());
        else if (value.IsBool())
            result.insert(name, value.GetBool());
        else if (value.IsString())
            result.insert(name, value.GetString());
        else
            LogWarning(QString::fromLatin1(Texts::unsupportedJsonType)
                           .arg(static_cast<int>(value.GetType())));
    }
    return result;
}

// Takes the attributes of "variable" elements at whatever depth and ignores element text. When a
// name occurs twice, the later insert replaces the earlier one.
QHash<QString, QVariant> CustomSearcher::parseXmlOutput(const QString& text) const
{
    QHash<QString, QVariant> result;
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
    {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("variable"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        const QString value = attributes.value(QLatin1String("value")).toString();
        const QString valueType = attributes.value(QLatin1String("type")).toString();
        if (!IsSupportedVariable(name))
        {
            LogInfo(QString::fromLatin1(Texts::skippingUnsupportedPair).arg(name, value));
            continue;
        }
        // With type "numeric", 8080 is stored as an int, while 80a or 3000000000 (beyond 32 bits)
        // is logged and dropped, not kept as text.
        if (valueType == QLatin1String("numeric"))
        {
            bool ok = false;
            const int number = value.toInt(&ok, 10);
            if (ok)
                result.insert(name, number);
            else
                LogInfo(QString::fromLatin1(Texts::xmlConvertError).arg(value, valueType));
        }
        else if (valueType == QLatin1String("bool"))
        {
            if (value == QLatin1String("true") || value == QLatin1String("false"))
                result.insert(name, value == QLatin1String("true"));
            else
                LogInfo(QString::fromLatin1(Texts::xmlConvertError).arg(value, valueType));
        }
        else
        {
            // A missing or unknown type also lands here, so the value is kept as text.
            result.insert(name, value);
        }
    }
    // An error can surface after some variables were read, so the partial result is thrown away; a
    // document cut off after its last variable yields nothing.
    if (reader.hasError())
    {
        LogInfo(QString::fromLatin1(Texts::xmlParseError).arg(reader.errorString()));
        return {};
    }
    return result;
}

// The format carries no types, so the stored type follows from the value: int first, then bool,
// then text. A line without an equals sign is skipped without losing the others.
QHash<QString, QVariant> CustomSearcher::parseIniOutput(const QString& text) const
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QHash<QString, QVariant> result;
    for (const QString& line : text.split(lineBreaks, Qt::SkipEmptyParts))
    {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
        {
            LogWarning(QString::fromLatin1(Texts::iniIncorrectLine).arg(line));
            continue;
        }
        // Splits at the first equals sign and trims nothing: "Opts=a=b" gives "Opts" and "a=b",
        // but "Port = 80" gives the name "Port " with a trailing space, which does not match
        // "Port".
        const QString name = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (!IsSupportedVariable(name))
        {
            LogInfo(QString::fromLatin1(Texts::skippingUnsupportedPair).arg(name, value));
            continue;
        }
        // 007 is stored as the int 7; 1.10 and 3000000000 fail the conversion and stay text.
        bool ok = false;
        const int number = value.toInt(&ok, 10);
        if (ok)
            result.insert(name, number);
        else if (value == QLatin1String("true") || value == QLatin1String("false"))
            result.insert(name, value == QLatin1String("true"));
        else
            result.insert(name, value);
    }
    return result;
}

} // namespace MetaVariables
} // namespace TarvoInstaller

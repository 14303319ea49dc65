/*
 * Turns an argument list, and the option files it names, into a map of long option names and
 * values that validators then check. Definitions have to be registered before Parse, because an
 * option without one is logged, recorded as incorrect and skipped. Arguments and file entries
 * share the same route: resolve finds the definition, and applyValue checks whether a value is
 * allowed or needed before storing it. Name=value pairs given through the property option are kept
 * in a separate map. Validate works on the results of the last Parse, while GetHelpString needs
 * only the definitions.
 */
#include "core/commandline/CommandLineParserBase.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "core/UserVisibleStrings.h"
#include "core/commandline/CredentialMask.h"

#include <QFileInfo>
#include <QSettings>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

namespace {

const QString dashChar = QStringLiteral("-");
const QString assignChar = QStringLiteral("=");
const QString doubleDashString = QStringLiteral("--");

using Definition = CommandLineParserBase::PropertyDefinition;

// Built on the first call and not at load time, since the name constants it copies are defined
// further down in this file. A null help key, as for Admin, keeps an option out of the help text
// while it still parses.
const QList<Definition>& BuiltInDefinitions()
{
    static const QList<Definition> definitions{
        { UserVisibleStringsBase::CommandLineHelpTextParamHelp, false, QChar('h'),
            CommandLineParserBase::Help },
        { UserVisibleStringsBase::CommandLineHelpTextParamLogDir, true, QChar(),
            CommandLineParserBase::LogDir },
        { UserVisibleStringsBase::CommandLineHelpTextParamConfig, true, QChar(),
            CommandLineParserBase::Config },
        { nullptr, false, QChar(), CommandLineParserBase::Admin },
    };
    return definitions;
}

// Kept apart from the built-in list because a parser accepts it only after
// enableAdditionalProperties.
const Definition& PropertyOptionDefinition()
{
    static const Definition definition{ UserVisibleStringsBase::CommandLineHelpTextParamAdditional,
        true, QChar('p'), CommandLineParserBase::AdditionalProperty };
    return definition;
}

// Log lines hold option texts and values exactly as typed, except for passwords. Each text is
// masked before it goes into the line, since a password may hold blanks or quotes.
void Write(Log::MessageType type, const QString& format, const QString& text)
{
    Log::Instance().Message(type, false, format.arg(MaskCredentials(text)));
}

void Write(Log::MessageType type, const QString& format, const QString& first,
    const QString& second)
{
    // Both texts go into one arg call, so a "%2" inside the first is not taken for the second
    // marker.
    Log::Instance().Message(type, false,
        format.arg(MaskCredentials(first), MaskCredentials(second)));
}

} // namespace

const QString CommandLineParserBase::Help = QStringLiteral("help");
const QString CommandLineParserBase::LogDir = QStringLiteral("log-dir");
const QString CommandLineParserBase::Config = QStringLiteral("config");
const QString CommandLineParserBase::Admin = QStringLiteral("admin");
const QString CommandLineParserBase::AdditionalProperty = QStringLiteral("property");

CommandLineParserBase::CommandLineParserBase()
{
    addPropertyDefinitions(BuiltInDefinitions());
    propertiesExtendedByFile.insert(Config);
}

CommandLineParserBase::~CommandLineParserBase() = default;

// Both names are checked before either map is changed, so a throw leaves the parser as it was. A
// null short name means no alias and cannot clash.
void CommandLineParserBase::addPropertyDefinition(const PropertyDefinition& definition)
{
    static const QString duplicate =
        QStringLiteral("Command line parser already have definition for property '%1'");
    if (propertyDefinitions.contains(definition.longName))
        throw ArgumentException(duplicate.arg(definition.longName));
    const bool hasAlias = !definition.shortName.isNull();
    if (hasAlias && shortNames.contains(definition.shortName))
        throw ArgumentException(duplicate.arg(QString(definition.shortName)));
    propertyDefinitions.insert(definition.longName, definition);
    if (hasAlias)
        shortNames.insert(definition.shortName, definition.longName);
}

void CommandLineParserBase::addPropertyDefinitions(const QList<PropertyDefinition>& definitions)
{
    for (const PropertyDefinition& definition : definitions)
        addPropertyDefinition(definition);
}

// A second call throws ArgumentException, because the option is then already defined.
void CommandLineParserBase::enableAdditionalProperties()
{
    addPropertyDefinition(PropertyOptionDefinition());
}

void CommandLineParserBase::addParameterValidators(const QList<CommandLineParameterValidator>& list)
{
    validators.append(list);
}

void CommandLineParserBase::removeAllParameterValidators()
{
    validators.clear();
}

void CommandLineParserBase::AddPropertiesExtendedByFile(const QSet<QString>& names)
{
    propertiesExtendedByFile.unite(names);
}

// The property option never gets an entry in parameters, so its presence is judged by the pairs
// collected from it.
bool CommandLineParserBase::IsSet(const QString& name) const
{
    if (name == AdditionalProperty)
        return !additionalParameters.isEmpty();
    return parameters.contains(name);
}

// Gives an empty string for an absent option as well as for one without a value; IsSet tells the
// two apart.
QString CommandLineParserBase::GetValue(const QString& name) const
{
    return parameters.value(name);
}

// Results of an earlier call are dropped first. A false return can leave the options read so far
// in place, and a named option file that does not exist raises ArgumentException instead of
// returning false.
bool CommandLineParserBase::Parse(const QStringList& arguments)
{
    parameters.clear();
    additionalParameters.clear();
    incorrectOptions.clear();

    if (arguments.isEmpty())
    {
        Log::LogError(QStringLiteral("CommandLineParser: No application name given"));
        return false;
    }
    // The first element is the application name and is not parsed as an option.
    const QStringList rest = arguments.mid(1);
    Log::LogUserCommonInfo(
        QStringLiteral("%1 is run with arguments: %2")
            .arg(MaskCredentials(arguments.first()), MaskArguments(rest).join(QLatin1Char(' '))));

    int cursor = 0;
    while (cursor < rest.size())
    {
        const QString& element = rest.at(cursor++);
        const int assign = element.indexOf(assignChar);
        bool applied = false;
        if (assign >= 0)
        {
            // The split is at the first "=", so "--Config=a=b.ini" gives the option "--config" and
            // the value "a=b.ini". Only the name is lower-cased, which means long and short names
            // have to be registered in lower case to be matched here.
            applied = applyValue(element.left(assign).toLower(), element.mid(assign + 1), true);
        }
        else if (cursor < rest.size() && !rest.at(cursor).startsWith(dashChar))
        {
            // Any following element without a leading dash is taken as the value, even if the
            // option turns out to be unknown or takes none: "--help foo" therefore fails. A value
            // that starts with a dash has to be written as "--name=-value".
            applied = applyValue(element.toLower(), rest.at(cursor++), true);
        }
        else
        {
            applied = applyValue(element.toLower(), true);
        }
        // Unknown options count as applied; false means a known option was misused, and parsing
        // stops there.
        if (!applied)
            return false;
    }
    Log::LogMessage(QStringLiteral("CommandLineParser: all arguments parsed"));
    // Files come last because their paths are known only now. Their entries replace what was
    // typed: "--log-dir=A" with log-dir=B in the config file ends up as B.
    return ReadPropertiesFromFiles();
}

// Accepts "--help" and "-h", both giving "help". A bare "--", "-help" with a single dash, an
// unregistered letter and text without a dash all leave the name empty and are refused. A long
// name is not checked against the definitions here.
bool CommandLineParserBase::getLongNameFromOptionWithDash(const QString& option,
    QString& longName) const
{
    longName.clear();
    if (option.startsWith(doubleDashString))
    {
        longName = option.mid(doubleDashString.size());
    }
    else if (option.startsWith(dashChar))
    {
        if (option.size() == 2)
            longName = shortNames.value(option.at(1));
    }
    if (longName.isEmpty())
    {
        Write(Log::Error, QStringLiteral("CommandLineParserBase: Invalid option '%1'"), option);
        return false;
    }
    return true;
}

// Reads the first character without a length check, so option must not be empty. An unknown letter
// leaves longName unchanged.
void CommandLineParserBase::getPropertyLongNameFromAlias(const QString& option,
    QString& longName) const
{
    const auto it = shortNames.constFind(option.at(0));
    if (it != shortNames.constEnd())
        longName = it.value();
}

const CommandLineParserBase::PropertyDefinition* CommandLineParserBase::findPropertyDefinition(
    const QString& longName) const
{
    const auto it = propertyDefinitions.constFind(longName);
    return it == propertyDefinitions.constEnd() ? nullptr : &it.value();
}

void CommandLineParserBase::recordIncorrect(const QString& option)
{
    if (!incorrectOptions.contains(option))
        incorrectOptions.append(option);
}

// Finds the definition for an option, or logs and records it and returns null. The value pointer
// serves the log line alone; null stands for an option used without one. The returned pointer
// refers into the parser's own map of definitions.
const CommandLineParserBase::PropertyDefinition*
CommandLineParserBase::resolve(const QString& option, const QString* value, bool fromCommandLine)
{
    QString longName;
    Log::MessageType level = Log::Warning;
    const PropertyDefinition* definition = nullptr;
    if (fromCommandLine ? getLongNameFromOptionWithDash(option, longName) : true)
    {
        if (!fromCommandLine)
        {
            // File keys carry no dashes, so length decides: "h" is looked up as a short name,
            // "help" is taken as a long one. They are not lower-cased.
            if (option.size() == 1)
                getPropertyLongNameFromAlias(option, longName);
            else
                longName = option;
        }
        if (!longName.isEmpty())
        {
            definition = findPropertyDefinition(longName);
            // A readable name without a definition, such as "--foo", is logged as information; one
            // that gave no name at all, such as "-x" with no such alias, stays a warning.
            level = Log::Info;
        }
    }
    if (definition)
        return definition;
    if (value)
        Write(level,
            QStringLiteral("CommandLineParserBase: Ignored unknown option '%1' with value '%2'."),
            option, *value);
    else
        Write(level,
            QStringLiteral("CommandLineParserBase: Ignored unknown option '%1' without value."),
            option);
    recordIncorrect(option);
    return nullptr;
}

// An unknown option returns true so that the caller carries on. An empty value still counts as a
// value here, so "--help=" is refused. Giving an option twice keeps the later value.
bool CommandLineParserBase::applyValue(const QString& option, const QString& value,
    bool fromCommandLine)
{
    const PropertyDefinition* definition = resolve(option, &value, fromCommandLine);
    if (!definition)
        return true;
    if (!definition->hasValue)
    {
        Write(Log::Error,
            QStringLiteral("CommandLineParserBase: Option '%1' should not have value, but was used "
                           "with value '%2'."),
            option, value);
        return false;
    }
    // Diverted before the store below, since each use adds a pair and would otherwise overwrite
    // the previous one.
    if (definition->longName == AdditionalProperty)
        return applyAdditionalProperty(value);
    Write(Log::Info, QStringLiteral("CommandLineParserBase: Parsed option '%1' with value '%2'"),
        definition->longName, value);
    parameters.insert(definition->longName, value);
    return true;
}

bool CommandLineParserBase::applyValue(const QString& option, bool fromCommandLine)
{
    const PropertyDefinition* definition = resolve(option, nullptr, fromCommandLine);
    if (!definition)
        return true;
    if (definition->hasValue)
    {
        Write(Log::Error,
            QStringLiteral("CommandLineParserBase: Option '%1' should have value, but was used "
                           "without it."),
            option);
        return false;
    }
    // A flag is stored with a null string; the key in the map is what marks it as set.
    parameters.insert(definition->longName, QString());
    return true;
}

// Splits at the first "=": "key=a=b" gives the name "key" and the value "a=b". The name is trimmed
// and keeps its case, the value is taken as it stands, and a repeated name replaces the earlier
// value.
bool CommandLineParserBase::applyAdditionalProperty(const QString& text)
{
    const int assign = text.indexOf(assignChar);
    if (assign < 0)
    {
        Write(Log::Error,
            QStringLiteral(
                "CommandLineParser: No delimiter found for additional parameter value '%1'"),
            text);
        return false;
    }
    if (assign == 0)
    {
        Write(Log::Error,
            QStringLiteral(
                "CommandLineParser: No parameter name found for additional parameter value '%1'"),
            text);
        return false;
    }
    const QString name = text.left(assign).trimmed();
    const QString value = text.mid(assign + 1);
    // Reached by text such as " =x", where the "=" is not at the start but trimming leaves no
    // name.
    if (name.isEmpty())
    {
        Write(Log::Error,
            QStringLiteral("CommandLineParser: Empty parameter name given for additional parameter "
                           "value '%1'"),
            text);
        return false;
    }
    additionalParameters.insert(name, value);
    Write(Log::Info,
        QStringLiteral("CommandLineParser: Parsed additional parameter '%1' with value '%2'"), name,
        value);
    return true;
}

// A QSet has no fixed order, so with several file options the files must not depend on being read
// in a given sequence. Each name is visited once; a config entry inside the config file does not
// lead to another read.
bool CommandLineParserBase::ReadPropertiesFromFiles()
{
    for (const QString& longName : propertiesExtendedByFile)
    {
        if (!ReadPropertiesFromFile(longName))
            return false;
    }
    return true;
}

bool CommandLineParserBase::ReadPropertiesFromFile(const QString& longName)
{
    const QString path = parameters.value(longName);
    // Covers both an option that was not given and one given with an empty value.
    if (path.isEmpty())
        return true;
    if (!QFileInfo::exists(path))
        throw ArgumentException(
            QStringLiteral("File %1 for option %2 not exist").arg(path, longName));
    // A device, a pipe or a folder is no option file: reading one could block for ever.
    if (!QFileInfo(path).isFile())
    {
        Write(Log::Warning,
            QStringLiteral(
                "CommandLineParserBase: File %1 for option %2 is not a regular file, nothing read"),
            path, longName);
        return true;
    }

    QSettings settings(path, QSettings::IniFormat);
    // The codec has to be set before the first key is read, or the text would be decoded with the
    // default one.
    settings.setIniCodec(IO::GetFileCodec(path));
    const QStringList keys = settings.allKeys();
    // Keys under a section other than General come back as "section/key", which matches no plain
    // option name and is then recorded as incorrect.
    for (const QString& key : keys)
    {
        const QString value = settings.value(key).toString();
        // An empty entry is treated as an option without a value, so "help=" works as a flag here,
        // while "log-dir=" is refused and makes Parse return false.
        const bool applied =
            value.isEmpty() ? applyValue(key, false) : applyValue(key, value, false);
        if (!applied)
            return false;
    }
    return true;
}

// Stops at the first failing validator, so the order in which they were added decides which error
// is shown. They see only the option map, not the additional name=value pairs or the incorrect
// options.
bool CommandLineParserBase::Validate(QString& error) const
{
    error.clear();
    for (const CommandLineParameterValidator& validator : validators)
    {
        if (!validator.Validate(parameters, error))
            return false;
    }
    return true;
}

QString CommandLineParserBase::GetHelpString(const QString& applicationName) const
{
    const QString usage =
        UserVisibleStringsBase::Translate(UserVisibleStringsBase::CommandLineHelpTextSectionUsage)
            .arg(applicationName);
    QStringList lines;
    QChar propertyAlias;
    bool propertySection = false;
    for (const PropertyDefinition& definition : propertyDefinitions)
    {
        if (!definition.helpKey)
            continue;
        const QString help = UserVisibleStringsBase::Translate(definition.helpKey);
        // Gives lines such as "    -h, --help - text", or "    --log-dir - text" when there is no
        // short name.
        if (definition.shortName.isNull())
            lines.append(QStringLiteral("    --%1 - %2").arg(definition.longName, help));
        else
            lines.append(QStringLiteral("    -%1, --%2 - %3")
                             .arg(QString(definition.shortName), definition.longName, help));
        // The closing section explains the name=value form, so it is added only where the property
        // option has been enabled.
        if (definition.longName == AdditionalProperty)
        {
            propertySection = true;
            propertyAlias = definition.shortName;
        }
    }
    const QString options =
        UserVisibleStringsBase::Translate(UserVisibleStringsBase::CommandLineHelpTextSectionOptions)
            .arg(lines.join(QLatin1Char('\n')));
    if (!propertySection)
        return QStringLiteral("%1\n\n%2\n").arg(usage, options);
    const QString additional = UserVisibleStringsBase::Translate(
        UserVisibleStringsBase::CommandLineHelpTextSectionAdditionalParameters)
                                   .arg(QString(propertyAlias), AdditionalProperty);
    // All parts are filled in one call, so a marker such as "%2" inside a translated text is not
    // replaced.
    return QStringLiteral("%1\n\n%2\n\n%3\n").arg(usage, options, additional);
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

#pragma once

// The generic command-line parser: options with long names ("--name") and one-letter
// aliases ("-x"), values after "=" or in the next argument, name=value properties, INI
// option files read after the command line, an ordered list of validators and the help
// text. A concrete parser registers its definitions and validators in its constructor.

#include "core/commandline/CommandLineParameterValidator.h"

#include <QChar>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

class CommandLineParserBase
{
public:
    struct PropertyDefinition
    {
        // Text key of the help line; null leaves the option out of the help text.
        const char* helpKey = nullptr;
        bool hasValue = false;
        // Used as "-x"; 0: none.
        QChar shortName;
        QString longName;
    };

    static const QString Help;
    static const QString LogDir;
    static const QString Config;
    static const QString Admin;
    static const QString AdditionalProperty;

    CommandLineParserBase();
    virtual ~CommandLineParserBase();

    // arguments[0] is the program. False on the first refused argument or option-file
    // entry; throws ArgumentException when an option file does not exist.
    bool Parse(const QStringList& arguments);
    // Runs the validators in order; false with the first failing one's text.
    bool Validate(QString& error) const;
    QString GetHelpString(const QString& applicationName) const;

    bool IsSet(const QString& name) const;
    QString GetValue(const QString& name) const;
    const QMap<QString, QString>& GetParameters() const { return parameters; }
    // Every property pair; among equal names the one given last comes first.
    const QMultiMap<QString, QString>& GetAdditionalParameters() const
    {
        return additionalParameters;
    }
    QStringList GetIncorrectOptionsList() const { return incorrectOptions; }

    void AddPropertiesExtendedByFile(const QSet<QString>& names);
    const QSet<QString>& GetPropertiesExtendedByFile() const { return propertiesExtendedByFile; }

protected:
    // Throws ArgumentException when the long name or the alias is registered already.
    void addPropertyDefinition(const PropertyDefinition& definition);
    void addPropertyDefinitions(const QList<PropertyDefinition>& definitions);
    void enableAdditionalProperties();
    void addParameterValidators(const QList<CommandLineParameterValidator>& list);
    void removeAllParameterValidators();

    const QString actionInstall = QStringLiteral("install");
    const QString actionModify = QStringLiteral("modify");
    const QString actionRepair = QStringLiteral("repair");
    const QString actionRemove = QStringLiteral("remove");
    const QString actionUnregister = QStringLiteral("unregister");
    const QString actionDownloadOnly = QStringLiteral("downloadonly");
    const QString actionUpdate = QStringLiteral("update");
    const QString actionCompleteSession = QStringLiteral("complete-session");

private:
    // fromCommandLine: the option text carries its dashes; otherwise it is an option-file key.
    bool applyValue(const QString& option, const QString& value, bool fromCommandLine);
    bool applyValue(const QString& option, bool fromCommandLine);
    bool applyAdditionalProperty(const QString& text);
    bool ReadPropertiesFromFiles();
    bool ReadPropertiesFromFile(const QString& longName);
    const PropertyDefinition* findPropertyDefinition(const QString& longName) const;
    bool getLongNameFromOptionWithDash(const QString& option, QString& longName) const;
    void getPropertyLongNameFromAlias(const QString& option, QString& longName) const;
    // Resolves option to its definition; null after the ignore line has been written.
    const PropertyDefinition* resolve(const QString& option, const QString* value,
        bool fromCommandLine);
    void recordIncorrect(const QString& option);

    QMap<QString, QString> parameters;
    QMultiMap<QString, QString> additionalParameters;
    QMap<QString, PropertyDefinition> propertyDefinitions;
    QMap<QChar, QString> shortNames;
    QList<CommandLineParameterValidator> validators;
    QSet<QString> propertiesExtendedByFile;
    QStringList incorrectOptions;
};

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

/*
 * Turns the argument list into a checked Options value. Parser declares the accepted names, and
 * ParseOptions runs the checks in a fixed order: syntax, unknown options, the action with its
 * required options, ids, and versions while the fields are filled. The first problem found is
 * thrown as an ArgumentException with the text to show, so a caller gets either complete options
 * or none. Whether a path exists is not looked at here.
 */
#include "packagemanager/Options.h"

#include "core/CoreException.h"
#include "core/commandline/CommandLineParserBase.h"
#include "core/commandline/ICommandLineBuilder.h"
#include "packagemanager/PackageManagerTexts.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace PackageManager {

namespace {

using Core::CommandLine::CommandLineParserBase;

// The option names the installer builds its command lines with.
namespace Name = Core::CommandLine;

// A new option must be added to a list here and also be copied in ParseOptions, or its value is
// accepted and then dropped.
class Parser : public CommandLineParserBase
{
public:
    Parser()
    {
        QList<PropertyDefinition> definitions;
        for (QString const& name : { Name::Action, Name::Session, Name::ComponentManifest,
                 Name::ComponentId, Name::ComponentVersion, Name::ComponentLanguage,
                 Name::ProductId, Name::ProductVersion, Name::ProductLanguage, Name::PackageId,
                 Name::PackageVersion, Name::InstallDir, Name::InstallDirId, Name::InstallerId,
                 Name::InstallerCache, Name::DownloadCache })
            definitions.append({ nullptr, true, QChar(), name });
        // The one definition with false as its second value: the option is a switch, read with
        // IsSet and not with GetValue.
        definitions.append({ nullptr, false, QChar(), Name::Force });
        addPropertyDefinitions(definitions);
        enableAdditionalProperties();
    }
};

// An empty value counts as missing. The names are tried in the given order, and only the first
// missing one is reported.
void Require(Parser const& parser, QString const& action, QStringList const& names)
{
    for (QString const& name : names)
        if (parser.GetValue(name).isEmpty())
            throw Core::ArgumentException(Texts::missingOption().arg(name, action));
}

// Returns the version as Core::Version writes it, so that later comparisons with the manifest's
// version text do not depend on how it was typed. An absent option stays empty and is no error;
// Require has already dealt with the versions an action needs.
QString VersionText(Parser const& parser, QString const& name)
{
    QString const text = parser.GetValue(name);
    if (text.isEmpty())
        return text;
    try
    {
        return Core::Version(text).ToString();
    }
    catch (Core::CoreException const&)
    {
        // Replaces the parser's own error by one that names the option and the rejected text.
        throw Core::ArgumentException(Texts::badVersion().arg(name, text));
    }
}

// Ids become parts of file names: only the characters of manifest ids pass.
void CheckId(Parser const& parser, QString const& name)
{
    // Anchored, so the whole text must match: "tools.core" passes, "tools/core" fails at the
    // slash. Being static, the pattern is built once and reused by each call.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9{}._-]+")));
    QString const text = parser.GetValue(name);
    // An empty id passes, as several of these options are optional; the required ones were checked
    // by CheckAction.
    if (!text.isEmpty() && !pattern.match(text).hasMatch())
        throw Core::ArgumentException(Texts::badId().arg(name, text));
}

// Holds the table of required options per action. Words are compared exactly, so "Install" is
// unknown. A new action needs a branch here, otherwise it ends in the last one and is refused.
void CheckAction(Parser const& parser, QString const& action)
{
    // Shared by the actions that work on one component. The product language is not among them, so
    // it may be empty.
    QStringList const component{ Name::ComponentManifest, Name::ProductId, Name::ProductVersion };
    if (action == Texts::actionInstall())
        Require(parser, action, component + QStringList{ Name::InstallDir });
    else if (action == Texts::actionRemove() || action == Texts::actionRepair()
        || action == Texts::actionUnregister())
        Require(parser, action, component);
    else if (action == Texts::actionCompleteSession())
        Require(parser, action, { Name::Session });
    else if (action.isEmpty())
        throw Core::ArgumentException(Texts::missingOption().arg(Name::Action, QString()));
    else
        throw Core::ArgumentException(Texts::badAction().arg(action));
}

} // namespace

// All checks on the action and the ids come before the first use of their values as options.
Options ParseOptions(QStringList const& arguments)
{
    Parser parser;
    if (!parser.Parse(arguments))
        throw Core::ArgumentException(Texts::badArguments());
    // Only the first unknown option is named, even when there are more.
    if (!parser.GetIncorrectOptionsList().isEmpty())
        throw Core::ArgumentException(
            Texts::unknownOption().arg(parser.GetIncorrectOptionsList().first()));

    Options options;
    options.action = parser.GetValue(Name::Action);
    // Must run before CheckId, which lets empty values through.
    CheckAction(parser, options.action);
    // The product id and language go into the object id that names the file list folder, so
    // characters such as a slash must be stopped here. Versions are left out because VersionText
    // checks them.
    for (QString const& name : { Name::ProductId, Name::ProductLanguage, Name::PackageId,
             Name::InstallDirId, Name::InstallerId, Name::Session })
        CheckId(parser, name);

    options.force = parser.IsSet(Name::Force);
    options.session = parser.GetValue(Name::Session);
    options.componentManifest = parser.GetValue(Name::ComponentManifest);
    options.productId = parser.GetValue(Name::ProductId);
    // May throw as well; the half-filled options are then discarded with the exception.
    options.productVersion = VersionText(parser, Name::ProductVersion);
    options.productLanguage = parser.GetValue(Name::ProductLanguage);
    options.packageId = parser.GetValue(Name::PackageId);
    options.packageVersion = VersionText(parser, Name::PackageVersion);
    options.installDir = parser.GetValue(Name::InstallDir);
    options.installDirId = parser.GetValue(Name::InstallDirId);
    options.installerId = parser.GetValue(Name::InstallerId);
    options.installerCache = parser.GetValue(Name::InstallerCache);
    options.downloadCache = parser.GetValue(Name::DownloadCache);
    options.logDir = parser.GetValue(CommandLineParserBase::LogDir);
    // Properties are free name and value pairs, so their names and values are not checked. The
    // multimap may hold a name several times, while the result holds it once.
    QMultiMap<QString, QString> const& properties = parser.GetAdditionalParameters();
    // Among equal names the one given last comes first and wins.
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
        if (!options.properties.contains(it.key()))
            options.properties.insert(it.key(), it.value());
    return options;
}

} // namespace PackageManager
} // namespace TarvoInstaller

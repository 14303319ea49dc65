/*
 * Describes the installer's command-line options, checks their values and turns them into typed
 * results. The constructor hands a table of options and a list of validators to the generic base
 * parser. The Read functions serve both the validators and the public Parse methods, so a value is
 * judged and parsed by the same rules. For update mode the options that were set are rebuilt into
 * arguments, except that a proxy with credentials travels in the environment instead.
 */
#include "core/commandline/BootstrapperInstallerCommandLineParser.h"

#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "core/commandline/CredentialMask.h"
#include "core/commandline/ProxyEnvironment.h"

#include <QHash>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

using Parser = BootstrapperInstallerCommandLineParser;
using Strings = UserVisibleStringsBase;

// Names are stored without leading dashes; GetUpdateModeParametersList adds them when it rebuilds
// arguments. The same constants link the option table, the validators and the forwarding list, so
// a renamed option changes in all three.
const QString Parser::Silent = QStringLiteral("silent");
const QString Parser::CLI = QStringLiteral("cli");
const QString Parser::DownloadURLReplacement = QStringLiteral("download-url-replacement");
const QString Parser::SelfRemove = QStringLiteral("self-remove");
const QString Parser::InstallDir = QStringLiteral("install-dir");
const QString Parser::DownloadDir = QStringLiteral("download-dir");
const QString Parser::DetectDisplay = QStringLiteral("detect-display");
const QString Parser::Proxy = QStringLiteral("proxy");
const QString Parser::ProductId = QStringLiteral("product-id");
const QString Parser::ProductVersion = QStringLiteral("product-ver");
const QString Parser::ProductLanguage = QStringLiteral("product-lang");
const QString Parser::PackagePath = QStringLiteral("package-path");
const QString Parser::Eula = QStringLiteral("eula");
const QString Parser::InstallAction = QStringLiteral("action");
const QString Parser::DownloadCache = QStringLiteral("download-cache");
const QString Parser::Components = QStringLiteral("components");
const QString Parser::TarvoSWImprovementProgramConsent =
    QStringLiteral("tarvo-sw-improvement-program-consent");
const QString Parser::ContinueWithOptionalError = QStringLiteral("continue-with-optional-error");
const QString Parser::ListProducts = QStringLiteral("list-products");
const QString Parser::ListComponents = QStringLiteral("list-components");

namespace {

const QChar delimiterChar(':');
// URLs contain colons themselves, so their list needs a separator of its own.
const QChar delimiterUrlChar('*');

// The readers hold no state, so they live here and the validator callbacks, which are
// copied into the generic parser, never point back at a parser object.
EulaAcceptCode ReadEula(const QString& value)
{
    static const QHash<QString, EulaAcceptCode> map{
        { QStringLiteral("accept"), EulaAcceptCode::Accept },
        { QStringLiteral("decline"), EulaAcceptCode::Decline },
    };
    // The match is exact and case-sensitive: "Accept" gives None, which the validator treats as a
    // failure.
    return map.value(value, EulaAcceptCode::None);
}

YesNoParameter ReadYesNo(const QString& value)
{
    static const QHash<QString, YesNoParameter> map{
        { QStringLiteral("yes"), YesNoParameter::Yes },
        { QStringLiteral("no"), YesNoParameter::No },
    };
    // None stands for any text other than "yes" and "no", and the yes/no validator relies on that
    // to refuse it.
    return map.value(value, YesNoParameter::None);
}

ComponentsSelection ReadComponents(const QString& value)
{
    static const QHash<QString, ComponentsSelection::SelectionType> map{
        { QStringLiteral("all"), ComponentsSelection::All },
        { QStringLiteral("default"), ComponentsSelection::Default },
    };
    ComponentsSelection result;
    // A keyword counts just when it is the whole value: "all:x" is read as a list of the two ids
    // "all" and "x".
    const auto it = map.constFind(value);
    if (it != map.constEnd())
    {
        result.type = it.value();
        return result;
    }
    // Empty pieces are dropped, so "a::b" gives the ids a and b, while an empty value or ":"
    // leaves no id and becomes Invalid. The ids are not compared with known components here.
    result.ids = value.split(delimiterChar, Qt::SkipEmptyParts);
    result.type = result.ids.isEmpty() ? ComponentsSelection::Invalid : ComponentsSelection::List;
    return result;
}

CommandLine::Proxy ReadProxy(QString value)
{
    CommandLine::Proxy result;
    // The scheme is cut off first, because its colon would otherwise count as a separator in the
    // splits below.
    const int scheme = value.indexOf(QLatin1String("://"));
    if (scheme >= 0)
        value.remove(0, scheme + 3);
    // "u:p@host:8080" splits into the user part "u:p" and the host part "host:8080". A second "@"
    // makes the value ambiguous, and the empty proxy returned for it fails validation by its empty
    // host.
    const QStringList parts = value.split(QLatin1Char('@'));
    if (parts.size() > 2)
        return CommandLine::Proxy();
    // split returns at least one element, so last() is valid and finds the host with or without a
    // user part. More than one colon, as in a bare IPv6 address, is refused.
    const QStringList hostPart = parts.last().split(QLatin1Char(':'));
    if (hostPart.size() > 2)
        return CommandLine::Proxy();
    result.host = hostPart.first();
    if (hostPart.size() == 2)
    {
        bool number = false;
        const uint port = hostPart.at(1).toUInt(&number);
        // A port beyond 16 bits cannot be meant; the whole value is refused.
        if (number && port > 0xFFFF)
            return CommandLine::Proxy();
        // Port text that is not a number gives port 0 and keeps the host, so "host:abc" still
        // passes validation, whereas "host:70000" was refused above.
        result.port = number ? static_cast<std::uint16_t>(port) : 0;
    }
    if (parts.size() == 2)
    {
        const QStringList userPart = parts.first().split(QLatin1Char(':'));
        if (userPart.size() > 2)
            return result;
        result.user = userPart.first();
        if (userPart.size() == 2)
            result.password = userPart.at(1);
    }
    return result;
}

QList<QPair<QString, QString>> ReadUrlReplacement(const QString& value)
{
    const QStringList pieces = value.split(delimiterUrlChar);
    QList<QPair<QString, QString>> result;
    // Pieces are read as pairs: "a*b*c*d" gives (a, b) and (c, d). An odd number leaves one
    // without a partner, so the whole value is refused with an empty list. That covers a value
    // without any separator, which is a single piece.
    if (pieces.size() % 2 != 0)
        return result;
    for (int i = 0; i < pieces.size(); i += 2)
        result.append(qMakePair(pieces.at(i), pieces.at(i + 1)));
    return result;
}

// A callback that logs passLine or failLine as the check of the value turns out.
CommandLineParameterValidator::Callback Check(std::function<bool(const QString&)> check,
    const char* passLine, const char* failLine)
{
    // The check is captured by value, so the callback can outlive this call. The two messages are
    // captured as bare pointers and must stay valid as long as the callback, which string literals
    // do. The second parameter is left unset; the reason for a failure goes to the log.
    return [check, passLine, failLine](QString value, QString&) {
        const bool ok = check(value);
        if (ok)
            Log::LogMessage(QString::fromLatin1(passLine));
        else
            Log::LogError(QString::fromLatin1(failLine));
        return ok;
    };
}

// A proxy with a user part goes to a newer installer through its environment.
bool ProxyHoldsCredentials(const QString& value)
{
    // Looks for the same character at which ReadProxy splits off the user part. Both update mode
    // methods use this test, so they agree on which of them carries the proxy.
    return value.contains(QLatin1Char('@'));
}

const QList<CommandLineParserBase::PropertyDefinition>& InstallerDefinitions()
{
    // An entry holds the help text, whether the option takes a value, the one-letter form and the
    // long name. A null help text marks options without a description. Being local, the table is
    // built on the first call, not during static initialization.
    static const QList<CommandLineParserBase::PropertyDefinition> definitions{
        { Strings::CommandLineHelpTextParamSilent, false, QChar('s'), Parser::Silent },
        { Strings::CommandLineHelpTextParamCLI, false, QChar('c'), Parser::CLI },
        { nullptr, true, QChar(), Parser::DownloadURLReplacement },
        { nullptr, false, QChar(), Parser::SelfRemove },
        { Strings::CommandLineHelpTextParamInstallDir, true, QChar(), Parser::InstallDir },
        { Strings::CommandLineHelpTextParamDownloadDir, true, QChar(), Parser::DownloadDir },
        { nullptr, false, QChar(), Parser::DetectDisplay },
        { Strings::CommandLineHelpTextParamProxy, true, QChar(), Parser::Proxy },
        { Strings::CommandLineHelpTextParamProductId, true, QChar(), Parser::ProductId },
        { Strings::CommandLineHelpTextParamProductVersion, true, QChar(), Parser::ProductVersion },
        { Strings::CommandLineHelpTextParamProductLanguage, true, QChar(),
            Parser::ProductLanguage },
        { Strings::CommandLineHelpTextParamPackagePath, true, QChar(), Parser::PackagePath },
        { Strings::CommandLineHelpTextParamEula, true, QChar(), Parser::Eula },
        { Strings::CommandLineHelpTextParamInstallAction, true, QChar(), Parser::InstallAction },
        { Strings::CommandLineHelpTextParamDownloadCache, true, QChar(), Parser::DownloadCache },
        { Strings::CommandLineHelpTextParamComponents, true, QChar(), Parser::Components },
        { Strings::CommandLineHelpTextParamTarvoSWImprovementProgramConsent, true, QChar(),
            Parser::TarvoSWImprovementProgramConsent },
        { Strings::CommandLineHelpTextParamContinueWithOptionalError, true, QChar(),
            Parser::ContinueWithOptionalError },
        { Strings::CommandLineHelpTextParamListProducts, false, QChar(), Parser::ListProducts },
        { Strings::CommandLineHelpTextParamListComponents, false, QChar(), Parser::ListComponents },
    };
    return definitions;
}

} // namespace

BootstrapperInstallerCommandLineParser::BootstrapperInstallerCommandLineParser()
    : YesNoCallBackValidatorFunction(
        Check([](const QString& value) { return ReadYesNo(value) != YesNoParameter::None; },
            "<BootstrapperInstallerCommandLineParser> Yes/No validation parameter passed",
            "<BootstrapperInstallerCommandLineParser> Yes/No validation parameter failed"))
{
    // The yes/no callback is already set by the initializer list at this point, which matters
    // because SetParamtersValidators copies it into two of its rules.
    SetPropertiesDefinitions();
    SetParamtersValidators();
    enableAdditionalProperties();
}

void BootstrapperInstallerCommandLineParser::SetPropertiesDefinitions()
{
    addPropertyDefinitions(InstallerDefinitions());
}

void BootstrapperInstallerCommandLineParser::SetParamtersValidators()
{
    const QString actions[] = { actionInstall, actionModify, actionRepair, actionRemove,
        actionDownloadOnly, actionUpdate };
    // The action check copies this list into its callback, since the local one is gone when values
    // are validated later.
    const QList<QString> validActions(std::begin(actions), std::end(actions));
    // Pairs an option with its check. Options without a rule here, such as the install directory,
    // get no check of their value from this class.
    const struct
    {
        QString name;
        CommandLineParameterValidator::Callback callback;
    } rules[] = {
        { Components,
            Check([](const QString&
                          v) { return ReadComponents(v).type != ComponentsSelection::Invalid; },
                "<BootstrapperInstallerCommandLineParser> Validation components command line "
                "parameter passed",
                "<BootstrapperInstallerCommandLineParser> Incorrect components set is provided") },
        { InstallAction,
            Check([validActions](const QString& v) { return validActions.contains(v); },
                "<BootstrapperInstallerCommandLineParser> Validation passed",
                "<BootstrapperInstallerCommandLineParser> No valid action provided") },
        { Eula,
            Check([](const QString& v) { return ReadEula(v) != EulaAcceptCode::None; },
                "<BootstrapperInstallerCommandLineParser> Validation passed",
                "<BootstrapperInstallerCommandLineParser> No eula acceptance provided") },
        { Proxy,
            Check([](const QString& v) { return !ReadProxy(v).host.isEmpty(); },
                "<BootstrapperInstallerCommandLineParser> Proxy validation passed",
                "<BootstrapperInstallerCommandLineParser> Fail validate proxy parameter") },
        { DownloadURLReplacement,
            Check([](const QString& v) { return !ReadUrlReplacement(v).isEmpty(); },
                "<BootstrapperInstallerCommandLineParser> DownloadURLReplacement validation passed",
                "<BootstrapperInstallerCommandLineParser> Fail validate DownloadURLReplacement "
                "parameter") },
        { TarvoSWImprovementProgramConsent, YesNoCallBackValidatorFunction },
        { ContinueWithOptionalError, YesNoCallBackValidatorFunction },
    };
    QList<CommandLineParameterValidator> list;
    for (const auto& rule : rules)
    {
        // The remaining arguments stay empty, so the callback set next is what decides about the
        // value.
        CommandLineParameterValidator validator(rule.name, {}, {}, {});
        validator.SetCallback(rule.callback);
        validator.SetOptional(true);
        list.append(validator);
    }
    addParameterValidators(list);
}

InstallMode BootstrapperInstallerCommandLineParser::ParseAction(const QString& value) const
{
    // The keys must match the actions listed in SetParamtersValidators. An action added just there
    // would pass validation and still come out as None here.
    static const QHash<QString, InstallMode> map{
        { actionInstall, Install },
        { actionModify, Modify },
        { actionRepair, Repair },
        { actionRemove, Remove },
        { actionDownloadOnly, Download },
        { actionUpdate, Update },
    };
    return map.value(value, None);
}

EulaAcceptCode BootstrapperInstallerCommandLineParser::ParseEulaAcceptance(
    const QString& value) const
{
    return ReadEula(value);
}

YesNoParameter BootstrapperInstallerCommandLineParser::ParseYesNoParameterValue(
    const QString& value) const
{
    return ReadYesNo(value);
}

ComponentsSelection BootstrapperInstallerCommandLineParser::ParseComponentsParameter(
    const QString& value)
{
    // Unlike the validator, the caller gets the ids as well, and has to look at type first: ids is
    // filled for List and stays empty for All, Default and Invalid.
    return ReadComponents(value);
}

CommandLine::Proxy BootstrapperInstallerCommandLineParser::ParseProxy(QString value)
{
    // A malformed value comes back as a proxy with an empty host, the same sign the validator
    // looks for.
    return ReadProxy(std::move(value));
}

QList<QPair<QString, QString>> BootstrapperInstallerCommandLineParser::ParseDownloadURLReplacement(
    QString value)
{
    return ReadUrlReplacement(value);
}

QStringList BootstrapperInstallerCommandLineParser::GetUpdateModeParametersList() const
{
    // Just these options are forwarded; others, such as the action or the product id, are left out
    // even when set. The result follows this order, not that of the original command line.
    const QString candidates[] = { Silent, CLI, DownloadURLReplacement, InstallDir, DownloadDir,
        Proxy, Eula, DownloadCache, Components, TarvoSWImprovementProgramConsent };
    QStringList result;
    for (const QString& name : candidates)
    {
        // Arguments of a running process can commonly be read by other processes on the machine,
        // so a proxy with a user part is skipped here and supplied by GetUpdateModeEnvironment. A
        // caller that starts the newer installer needs both results, or that proxy is lost.
        if (!IsSet(name) || (name == Proxy && ProxyHoldsCredentials(GetValue(name))))
            continue;
        // One element per option: a value that is empty or begins with a dash stays a value.
        if (name == Silent || name == CLI)
            result.append(QStringLiteral("--%1").arg(name));
        else
            result.append(QStringLiteral("--%1=%2").arg(name, GetValue(name)));
    }
    // The log line is built from the output of MaskArguments, while the list returned is the one
    // to pass on. A new option with a secret value has to be considered for both.
    Log::LogMessage(QStringLiteral(
        "BootstrapperInstallerCommandLineParser: Update mode forwarded parameters: '%1'")
                        .arg(MaskArguments(result).join(QLatin1Char(' '))));
    return result;
}

QMap<QString, QString> BootstrapperInstallerCommandLineParser::GetUpdateModeEnvironment() const
{
    // The reverse of the proxy condition in GetUpdateModeParametersList, so a proxy that is set
    // goes out one way or the other, not both.
    if (!IsSet(Proxy) || !ProxyHoldsCredentials(GetValue(Proxy)))
        return {};
    // ReadProxy has removed any scheme, so the environment is made from the host, port, user and
    // password alone.
    return ProxyEnvironment(ReadProxy(GetValue(Proxy)));
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

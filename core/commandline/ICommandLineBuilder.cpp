/*
 * Collects the options, name=value properties and proxy variables of a child command line and
 * renders them as an argument list or as display text. The option setters end in SetOption or
 * SetFlag, which write m_options, while AppendProperty fills m_properties; GetArguments reads both
 * maps. SetProxy takes a separate path through m_environment, so a launcher has to fetch
 * GetEnvironment as well as the arguments.
 */
#include "core/commandline/ICommandLineBuilder.h"

#include "core/commandline/CredentialMask.h"
#include "core/commandline/ProxyEnvironment.h"

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// The extern declarations in the header give these constants external linkage; without them a
// namespace-scope const stays private to its source file. They are initialised at run time, so
// static initialisers elsewhere must not depend on them.
const QString Help = QStringLiteral("help");
const QString AdditionalProperty = QStringLiteral("property");
const QString LogDir = QStringLiteral("log-dir");
const QString Config = QStringLiteral("config");
const QString Action = QStringLiteral("action");
const QString InstallAction = QStringLiteral("action");
const QString Force = QStringLiteral("force");
const QString Session = QStringLiteral("session");
const QString ComponentManifest = QStringLiteral("component-manifest");
const QString ComponentId = QStringLiteral("component-id");
const QString ComponentVersion = QStringLiteral("component-ver");
const QString ComponentLanguage = QStringLiteral("component-lang");
const QString ProductId = QStringLiteral("product-id");
const QString ProductVersion = QStringLiteral("product-ver");
const QString ProductLanguage = QStringLiteral("product-lang");
const QString PackageId = QStringLiteral("package-id");
const QString PackageVersion = QStringLiteral("package-ver");
const QString InstallDir = QStringLiteral("install-dir");
const QString InstallDirId = QStringLiteral("install-dir-id");
const QString InstallerId = QStringLiteral("installer-id");
const QString InstallerCache = QStringLiteral("installer-cache");
const QString DownloadCache = QStringLiteral("download-cache");
const QString Silent = QStringLiteral("silent");
const QString CLI = QStringLiteral("cli");
const QString SelfRemove = QStringLiteral("self-remove");
const QString DetectDisplay = QStringLiteral("detect-display");
const QString PackagePath = QStringLiteral("package-path");
const QString Eula = QStringLiteral("eula");
const QString Components = QStringLiteral("components");
const QString TarvoSWImprovementProgramConsent =
    QStringLiteral("tarvo-sw-improvement-program-consent");
const QString ContinueWithOptionalError = QStringLiteral("continue-with-optional-error");

void ICommandLineBuilder::SetOption(const QString& name, const QString& value)
{
    m_options.insert(name, value);
}

void ICommandLineBuilder::SetFlag(const QString& name)
{
    // An absent value differs from an empty one: the flag renders as "--force", an empty value as
    // "--force=". A flag set over an option of the same name drops its value.
    m_options.insert(name, std::nullopt);
}

void ICommandLineBuilder::SetLogDir(const QString& dir)
{
    SetOption(LogDir, dir);
}

void ICommandLineBuilder::SetAction(const QString& action)
{
    SetOption(Action, action);
}

void ICommandLineBuilder::SetProduct(const QString& id, const Core::Version& version,
    const QString& language)
{
    SetOption(ProductId, id);
    SetOption(ProductVersion, version.ToString());
    // An empty language skips the write but leaves a "product-lang" from an earlier call in place.
    if (!language.isEmpty())
        SetOption(ProductLanguage, language);
}

void ICommandLineBuilder::SetInstallDir(const QString& dir, const QString& dirId)
{
    SetOption(InstallDir, dir);
    if (!dirId.isEmpty())
        SetOption(InstallDirId, dirId);
}

void ICommandLineBuilder::SetDownloadCache(const QString& dir)
{
    SetOption(DownloadCache, dir);
}

void ICommandLineBuilder::AppendProperty(const QString& name, const QString& value)
{
    m_properties.insert(name, value);
}

void ICommandLineBuilder::SetProxy(const Proxy& proxy)
{
    // Replaces the whole map, so a later proxy without a host clears the variables of an earlier
    // one.
    m_environment = ProxyEnvironment(proxy);
}

QMap<QString, QString> ICommandLineBuilder::GetEnvironment() const
{
    return m_environment;
}

QStringList ICommandLineBuilder::GetArguments(bool quoteProperties) const
{
    // Multi-argument arg() substitutes all at once, so a "%" inside a name or a value is never
    // taken for a placeholder.
    const QString flagFormat = QStringLiteral("--%1");
    const QString optionFormat = QStringLiteral("--%1=%2");
    const QString propertyFormat =
        quoteProperties ? QStringLiteral("--%1=%2=\"%3\"") : QStringLiteral("--%1=%2=%3");

    QStringList arguments;
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
    {
        if (it.value())
            arguments.append(optionFormat.arg(it.key(), *it.value()));
        else
            arguments.append(flagFormat.arg(it.key()));
    }
    for (auto it = m_properties.cbegin(); it != m_properties.cend(); ++it)
        arguments.append(propertyFormat.arg(AdditionalProperty, it.key(), it.value()));
    return arguments;
}

QString ICommandLineBuilder::Build() const
{
    return MaskArguments(GetArguments(true)).join(QLatin1Char(' '));
}

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

#pragma once

// The installer's own command-line language: its options on top of the generic ones, a
// validator per option whose value has a fixed form, and readers that turn option values
// into install modes, licence answers, component choices, proxies and URL replacements.

#include "core/GlobalVariables.h"
#include "core/commandline/CommandLineParserBase.h"
#include "core/commandline/CommandLineTypes.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

class BootstrapperInstallerCommandLineParser : public CommandLineParserBase
{
public:
    static const QString Silent;
    static const QString CLI;
    static const QString DownloadURLReplacement;
    static const QString SelfRemove;
    static const QString InstallDir;
    static const QString DownloadDir;
    static const QString DetectDisplay;
    static const QString Proxy;
    static const QString ProductId;
    static const QString ProductVersion;
    static const QString ProductLanguage;
    static const QString PackagePath;
    static const QString Eula;
    static const QString InstallAction;
    static const QString DownloadCache;
    static const QString Components;
    static const QString TarvoSWImprovementProgramConsent;
    static const QString ContinueWithOptionalError;
    static const QString ListProducts;
    static const QString ListComponents;

    BootstrapperInstallerCommandLineParser();

    // The readers never throw nor log; a value they cannot read gives the neutral result.
    InstallMode ParseAction(const QString& value) const;
    EulaAcceptCode ParseEulaAcceptance(const QString& value) const;
    YesNoParameter ParseYesNoParameterValue(const QString& value) const;
    ComponentsSelection ParseComponentsParameter(const QString& value);
    // An empty host marks a value that cannot be read.
    CommandLine::Proxy ParseProxy(QString value);
    // Pairs (text to replace, replacement) from "a*b*c*d"; empty for an odd number of pieces.
    QList<QPair<QString, QString>> ParseDownloadURLReplacement(QString value);

    // The options passed on to a newer installer in update mode, a valued one as the single
    // element "--name=value". A proxy with credentials is left out: it goes through
    // GetUpdateModeEnvironment instead.
    QStringList GetUpdateModeParametersList() const;
    // Variables to add to the newer installer's environment: the proxy when it holds
    // credentials (see ProxyEnvironment), otherwise none.
    QMap<QString, QString> GetUpdateModeEnvironment() const;

protected:
    void SetPropertiesDefinitions();
    void SetParamtersValidators();

private:
    std::function<bool(QString, QString&)> YesNoCallBackValidatorFunction;
};

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

#pragma once

// Argument lists of child processes (the package-manager program, the installer itself), built
// from option and value pairs and rendered in key order, so the calling order of the setters
// never changes the result.

#include "core/Version.h"
#include "core/commandline/CommandLineTypes.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

// Option names that the builders write. Separate objects from the parser's own names, with
// equal texts where both exist.
extern const QString Help;
extern const QString AdditionalProperty;
extern const QString LogDir;
extern const QString Config;
extern const QString Action;
extern const QString InstallAction;
extern const QString Force;
extern const QString Session;
extern const QString ComponentManifest;
extern const QString ComponentId;
extern const QString ComponentVersion;
extern const QString ComponentLanguage;
extern const QString ProductId;
extern const QString ProductVersion;
extern const QString ProductLanguage;
extern const QString PackageId;
extern const QString PackageVersion;
extern const QString InstallDir;
extern const QString InstallDirId;
extern const QString InstallerId;
extern const QString InstallerCache;
extern const QString DownloadCache;
extern const QString Silent;
extern const QString CLI;
extern const QString SelfRemove;
extern const QString DetectDisplay;
extern const QString PackagePath;
extern const QString Eula;
extern const QString Components;
extern const QString TarvoSWImprovementProgramConsent;
extern const QString ContinueWithOptionalError;

// Holds the options (flags, and options with a value that may be empty) and the name=value
// properties of one child command line. Setting a name again replaces its value; nothing is
// removed. Values are stored and rendered unchanged: the list is meant for starting the child
// without a shell.
class ICommandLineBuilder
{
public:
    void SetLogDir(const QString& dir);
    void SetAction(const QString& action);
    // "product-lang" only when the language is not empty.
    void SetProduct(const QString& id, const Core::Version& version, const QString& language);
    // "install-dir-id" only when dirId is not empty.
    void SetInstallDir(const QString& dir, const QString& dirId);
    void SetDownloadCache(const QString& dir);
    void AppendProperty(const QString& name, const QString& value);
    // The proxy the child is to use. It never reaches the arguments: GetEnvironment hands it,
    // credentials included, to the launcher.
    void SetProxy(const Proxy& proxy);

    // Options in ascending name order, a flag as "--name" and an option with a value as the one
    // element "--name=value" (so an empty value or one that begins with a dash is never read
    // as a missing value or as another option), then "--property=name=value" per property in
    // name order. With quoteProperties the property value is put between double quotes (text
    // form only; a child started with the list must get it unquoted).
    QStringList GetArguments(bool quoteProperties) const;
    // Variables the launcher adds to the child's inherited environment.
    QMap<QString, QString> GetEnvironment() const;
    // The quoted list joined with single spaces, for display. Credentials written as
    // user:password@host are masked, so the text is safe to log; never run it through a shell.
    QString Build() const;

protected:
    void SetOption(const QString& name, const QString& value);
    void SetFlag(const QString& name);

private:
    // No value: a flag.
    QMap<QString, std::optional<QString>> m_options;
    QMap<QString, QString> m_properties;
    QMap<QString, QString> m_environment;
};

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

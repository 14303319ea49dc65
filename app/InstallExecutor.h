#pragma once

// The base of the run modes. main builds one executor with GetInstallExecutor, then calls
// Initialize, Run and SelfRemove in that order. The base owns the parser, the translation,
// the application object and the installer session; each mode supplies Run.

#include "core/TranslationFile.h"
#include "core/commandline/BootstrapperInstallerCommandLineParser.h"

#include <QCoreApplication>
#include <QObject>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class IInstaller;

class InstallExecutor : public QObject
{
    Q_OBJECT
public:
    using Parser = Core::CommandLine::BootstrapperInstallerCommandLineParser;

    // Without arguments: the no-installer mode.
    explicit InstallExecutor(std::unique_ptr<Parser> parser);
    InstallExecutor(std::unique_ptr<Parser> parser, int argc, char** argv);
    ~InstallExecutor() override;

    // Parses and validates the command line, chooses the run mode and builds its executor.
    // Throws Core::CoreException "CommandLineException" for a command line that fails.
    static std::unique_ptr<InstallExecutor> GetInstallExecutor(int argc, char** argv);

    // Locale, translation, meta-types, the installer session from the installer manifest
    // beside the program, log folder, proxy and URL replacement. Throws Core::CoreException
    // when the installer manifest cannot be loaded or verified.
    virtual void Initialize();
    // Returns a Core::ReturnCode.
    virtual int Run() = 0;
    // Starts the session's self-remover; nothing without a session.
    virtual void SelfRemove();
    virtual void ProcessOptionalParameters();

    void LoadTranslation();
    // The log folder from "log-dir" when it can be used, otherwise the manifest's prefix.
    void UpdateLogNamingPolicy();
    bool isInitializationSuccessful() const;

signals:
    void InstallationCompleted();

protected:
    // Replaces the application member; the constructors of the modes call it.
    void CreateCoreApplication();

    // The "download-cache" option: the download cache moves to the given folder when one is
    // given and differs from the current one. Paths are cleaned, with native separators.
    struct DownloadCacheChange
    {
        enum Result
        {
            NotRequested,
            Changed,
            Locked
        } result = NotRequested;
        QString requested;
        QString current;
    };
    DownloadCacheChange ApplyDownloadCacheOption();
    // The log line of a change, for the modes that print no console text for it.
    static void LogDownloadCacheChange(const DownloadCacheChange& change);

    // The application object is created with a reference to this member.
    int argumentCount = 0;
    char** argumentVector = nullptr;
    int exitCode = 1;
    Core::Utils::TranslationFile translationFile;
    std::unique_ptr<Parser> parser;
    // Declared before the application so that the application is destroyed first.
    std::unique_ptr<IInstaller> installer;
    std::unique_ptr<QCoreApplication> application;
    bool initializationSuccessful = true;
};

} // namespace InstallClient
} // namespace TarvoInstaller

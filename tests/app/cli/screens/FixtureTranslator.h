#pragma once

// English texts for the screens' text keys, installed as a translator by the screen tests
// and the gallery, so that pages are laid out with texts of real length.

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace TarvoInstaller {
namespace Test {

class FixtureTranslator : public QTranslator
{
public:
    FixtureTranslator()
    {
        texts = {
            { "[CLIInstallerName]", "Software Installer" },
            { "[CLILoading]", "Loading, please wait..." },
            { "[CLIQuit]", "Quit" },
            { "[CLIBack]", "Back" },
            { "[CLICancel]", "Cancel" },
            { "[CLIExit]", "Exit" },
            { "[CLIProxySettings]", "Proxy settings" },
            { "[CLIProxySettingsDesc]", "How the installer reaches the network:" },
            { "[CLIUseSystemProxyOption]", "Use the system proxy" },
            { "[CLINoProxyOption]", "No proxy" },
            { "[CLIUseCustomProxyOption]", "Use this proxy:" },
            { "[CLIHTTPProxyLabel]", "HTTP proxy: " },
            { "[CLIProxyPortLabel]", "Port: " },
            { "[CLICheckConnection]", "Check connection" },
            { "[CLIRecheck]", "Check again" },
            { "[CLISoftwarePrereqCheck]", "Prerequisites" },
            { "[CLIUnresolvedIssues]", "Some prerequisites are not met." },
            { "[CLIResolveIssues|Reason[%1]]", "Resolve them before the %1." },
            { "[CLIAllIssuesResolved]", "All prerequisites are met." },
            { "[CLIContinueInstallation]", "You can continue." },
            { "[CLICriticalPrereqs]", "Critical:" },
            { "[CLICriticalPrereqsDesc|Reason[%1]]", "These block the %1." },
            { "[CLIWarnings]", "Warnings:" },
            { "[CLIWarningsDesc|Reason[%1]]", "These may affect the %1." },
            { "[CLIRemovingComponent]", "Removing a component" },
            { "[CLIKeep]", "Keep" },
            { "[CLIToolIsRequiredForOtherTools]", "This tool is required by:" },
            { "[CLIRemovingThisToolWillRemoveDependent]", "Removing it removes them too." },
            { "[CLICustomizePackage]", "Customize the package" },
            { "[CLISpaceRequiredToInstall]", "Space required:" },
            { "[CLISpaceRequiredToDownload]", "Download size:" },
            { "[CLISpaceAvailableOnMachine]", "Space available:" },
            { "[CLIPressSpaceToSelect]", "Space selects, Enter opens" },
            { "[CLISelectedProduct]", "Selected product" },
            { "[CLIModify]", "Modify" },
            { "[CLIRepair]", "Repair" },
            { "[CLIInstallUpdate]", "Install update" },
            { "[CLIGettingStarted]", "Getting started:" },
            { "[CLINext]", "Next" },
            { "[CLIRetryDownloadTitle]", "Download failed" },
            { "[CLIRetryDownloadConfirmationButton]", "Retry" },
            { "[CLIRetryDownloadConfirmationText]", "This file could not be downloaded:" },
            { "[CLIInstallationDirectory]", "Installation folder" },
            { "[CLIChangeDirectory|Reason[%1]]", "Folder for the %1:" },
            { "[CLIDownload]", "download" },
            { "[CLIFailToChangeInstallDir]", "The folder cannot be used." },
            { "[CLIGoToDashboard]", "Go to dashboard" },
            { "[CLIOperationComplete|Reason[%1]]", "%1 complete" },
            { "[CLIToolsProcessedSuccessfully|Reason[%1]]", "The tools were %1 successfully." },
            { "[CLIInstalled]", "installed" },
            { "[CLIRemoved]", "removed" },
            { "[CLISuccessWithFailWarning]", "Some parts could not be installed." },
            { "[CLIInstallationLocation]", "Location: " },
            { "[CLILogFile]", "Log file:" },
            { "[CLIFailInstallationTitle]", "Installation failed" },
            { "[CLIUnableCompleteInstallation]", "The installation could not be completed." },
            { "[CLICloseRelaunch]", "Close the installer and start it again." },
            { "[CLINeedHelp]", "Need help?" },
            { "[CLIDeveloperForum]", "Forum: " },
            { "[CLIFAQ]", "FAQ: " },
            { "[CLIIncludeLogFile]", "Include the log file when you ask." },
            { "[CLIErrorsOccurred]", "Errors:" },
            { "[CLIClose]", "Close" },
            { "[CLIDashboardHeader]", "Installed products" },
            { "[CLIUpdateAvailable]", " (update available)" },
            { "[CLINoProductsInstalled]", "No products are installed." },
            { "[CLIInstallationInProgress|Reason[%1]]", "%1 in progress" },
            { "[CLIInstallation]", "Installation" },
            { "[CLIRemove]", "Remove" },
            { "[CLIWelcomeTitle]", "Welcome" },
            { "[CLIWelcomeText]", "This installer guides you through the installation." },
            { "[CLIWelcomeWhatIsIncluded]", "What is included:" },
            { "[CLIWelcomeInstallationLocation]", "Installation location: " },
            { "[CLIWelcomeSpaceRequiredToInstall]", "Space required: " },
            { "[CLIWelcomeSpaceRequiredToDownload]", "Download size: " },
            { "[CLIWelcomeCanIntegrateWith]", "Can integrate with: " },
            { "[TarvoSoftwareInstaller]", "Installer version" },
            { "[CLIWelcomeEULAConfirmation]", "By continuing you accept the licence agreement." },
            { "[CLIEULA]", "Licence" },
            { "[CLIAcceptAndInstall]", "Accept and install" },
            { "[CLIAcceptAndConfigure]", "Accept and configure" },
            { "[CLIDownloadOnly]", "Download only" },
            { "[CLIDeclineAndQuit]", "Decline and quit" },
            { "[CLIEULATitle]", "Licence agreement" },
            { "[CLITarvoImprovementProgram]", "Improvement programme" },
            { "[CLIBeginInstallation]", "Begin installation" },
            { "[CLIIConsentToInformationCollection]", "I consent to information collection" },
            { "[CLIIDoNotConsentToInformationCollection]",
                "I do not consent to information collection" },
            { "[CLIIDEIntegration]", "IDE integration" },
            { "[CLISelectIDEIntegrationConfig]", "Choose how to integrate:" },
            { "[CLIUseEmbeddedEclipseOption]", "Use the embedded IDE" },
            { "[CLIUseOwnEclipseIDEOption]", "Use my own IDE" },
            { "[CLIOptionDisablesInstallationNote]", "This option skips the embedded IDE." },
            { "[CLISupportedEclipseVersions]", "Supported versions: " },
            { "[CLIPathToEclipseRequest]", "Folder of your IDE:" },
            { "[CLISkipEclipseIDEConfigOption]", "Do not integrate" },
            { "[CLIOptionDisablesInstallationAndFeaturesNote]",
                "This option skips the embedded IDE and the features that need it." },
            { "[CLIFailToChangeEclipsePathMessage]", "The IDE folder was not accepted." },
        };
    }

    bool isEmpty() const override { return false; }

    QString translate(const char*, const char* source, const char* = nullptr,
        int = -1) const override
    {
        return texts.value(QString::fromLatin1(source));
    }

    void Add(const QString& key, const QString& text) { texts.insert(key, text); }

private:
    QHash<QString, QString> texts;
};

} // namespace Test
} // namespace TarvoInstaller

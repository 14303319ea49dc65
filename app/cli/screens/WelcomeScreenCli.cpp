/*
 * Gathers facts about the installation through setters and lays them out as one page with a row of
 * buttons. The setters only store their value under screenMutex; ShowScreen passes build to
 * ShowPage, and build reads the stored values under the same mutex. Text is placed upwards from
 * the button line, so optional lines shift the ones above them. Clicks leave the screen as
 * signals, which the owner connects to its own steps.
 */
#include "WelcomeScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"
#include "core/cliwidgets/TextNavigationProcessor.h"
#include "core/utils/Conversion.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

namespace {

// A long path would run on into the line below; its end tells most, so the start goes.
std::string CutFromStart(const QString& text, uint32_t width)
{
    const QString mark = QString::fromLatin1(ScreenTexts::MoreNames);
    if (static_cast<uint32_t>(text.size()) <= width)
        return text.toStdString();
    // No room for the mark and some text: only the start of the mark is returned. Without this
    // case the count passed to right() could turn negative, for which QString returns the whole
    // text.
    if (width <= static_cast<uint32_t>(mark.size()))
        return mark.left(static_cast<int>(width)).toStdString();
    // With a mark of 3 characters and a width of 10, the mark and the last 7 characters remain.
    return (mark + text.right(static_cast<int>(width) - mark.size())).toStdString();
}

} // namespace

void WelcomeScreenCli::SetDescription(std::string value)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    description = std::move(value);
}

void WelcomeScreenCli::SetInstallationLocation(const QString& location)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    installationLocation = location;
}

// Names are kept in the order of the calls and duplicates stay; each one becomes a line of the
// component list in build.
void WelcomeScreenCli::AddComponent(const QString& name)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    components.append(name);
}

void WelcomeScreenCli::AddIDE(const QString& name)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    ides.append(name);
}

void WelcomeScreenCli::SetInstallationSize(long long bytes)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    installationSize = bytes;
}

// Zero means that there is nothing to download, and build then leaves out the download label and
// size.
void WelcomeScreenCli::SetDownloadSize(long long bytes)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    downloadSize = bytes;
}

void WelcomeScreenCli::SetInstallerVersion(QString version)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    installerVersion = std::move(version);
}

void WelcomeScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowWelcome, ScreenTexts::HideWelcome, Text(Keys::CLIWelcomeTitle),
        [this](ScreenPage& page) { build(page); });
    // These pointers come from the page that build filled, so they are not kept once ShowPage has
    // returned.
    widgets.clear();
}

void WelcomeScreenCli::build(ScreenPage& page)
{
    // Held until the last of the guarded members has been read, so that the line count and the
    // texts come from the same state.
    std::unique_lock<std::mutex> members(screenMutex);
    const uint32_t B = buttonsViewLine;
    const uint32_t g = buttonsSpacing;
    const std::string ideText = ides.join(ScreenTexts::IdeSeparator).toStdString();
    const uint32_t I = ideText.empty() ? 0 : 1;
    const uint32_t V = installerVersion.isEmpty() ? 0 : 1;
    // Lines taken by the sizes, the optional IDE and version lines and a gap. With both options K
    // is 4: location on B - 7, sizes on B - 6, IDEs on B - 5, version on B - 4. With neither, K is
    // 2 and the location moves down to B - 5.
    const uint32_t K = 2 + I + V;
    auto sizeText = [](long long bytes) {
        return Core::Utils::Conversion::SizeToString(static_cast<double>(bytes)).toStdString();
    };

    AddLine(page, 2, 2, description, YellowOnBlack);
    AddLine(page, 4, 4, Text(Keys::CLIWelcomeText), WhiteOnBlack);
    AddLine(page, 2, 6, Text(Keys::CLIWelcomeWhatIsIncluded), YellowOnBlack);
    uint32_t column =
        AddLine(page, 2, B - K - 3, Text(Keys::CLIWelcomeInstallationLocation), YellowOnBlack);
    AddLine(page, column, B - K - 3, CutFromStart(installationLocation, bodyWidth - 2 - column),
        WhiteOnBlack);
    const std::string installLabel = Text(Keys::CLIWelcomeSpaceRequiredToInstall);
    const std::string installSize = sizeText(installationSize);
    column = AddLine(page, 2, B - K - 2, installLabel, YellowOnBlack);
    AddLine(page, column, B - K - 2, installSize, WhiteOnBlack);
    if (downloadSize != 0)
    {
        // Starts the download label on the same line, behind the install label and size: 24 and 6
        // bytes give column 38.
        const auto D = static_cast<uint32_t>(installLabel.size() + installSize.size() + 8);
        column = AddLine(page, D, B - K - 2, Text(Keys::CLIWelcomeSpaceRequiredToDownload),
            YellowOnBlack);
        AddLine(page, column, B - K - 2, sizeText(downloadSize), WhiteOnBlack);
    }
    if (I == 1)
    {
        column =
            AddLine(page, 2, B - K - 2 + I, Text(Keys::CLIWelcomeCanIntegrateWith), YellowOnBlack);
        AddLine(page, column, B - K - 2 + I, ideText, WhiteOnBlack);
    }
    if (V == 1)
    {
        column = AddLine(page, 2, B - K - 2 + I + V,
            Text(Keys::TarvoSoftwareInstaller) + ScreenTexts::VersionLabelEnd, YellowOnBlack);
        AddLine(page, column, B - K - 2 + I + V, installerVersion.toStdString(), WhiteOnBlack);
    }
    AddLine(page, 2, B - 2, Text(Keys::CLIWelcomeEULAConfirmation), WhiteOnBlack);

    auto* list = page.AddProcessor<TextNavigationProcessor>(WidgetPosition{ 4, 7 },
        components.join(QLatin1Char('\n')), bodyWidth - 4, B - K - 10, WhiteOnBlack);
    // Released before the buttons are made and the page is drawn, so setters on other threads need
    // not wait for that; showDownloadOnly, read below, is atomic.
    members.unlock();

    auto* eula =
        page.Add<ButtonCliWidget>(WidgetPosition{ 2, B - 1 }, Text(Keys::CLIEULA), CyanOnBlack);
    eula->ClickCallback = [this] { emit Eula(); };
    const std::string install = Text(Keys::CLIAcceptAndInstall);
    const std::string configure = Text(Keys::CLIAcceptAndConfigure);
    const std::string downloadOnly = Text(Keys::CLIDownloadOnly);
    widgets = { eula };
    widgets.push_back(AddButton(page, 2, install, &BaseScreen::Next));
    auto* configureButton = AddButton(page, 2 + static_cast<uint32_t>(install.size()) + g,
        configure, &BaseScreen::Next);
    // Replaces the click callback, so that this button emits Configure; the download button is
    // handled the same way.
    configureButton->ClickCallback = [this] { emit Configure(); };
    widgets.push_back(configureButton);
    // Column of the third button. With labels of 18 and 20 bytes and a spacing of 2 it is 2 + 38 +
    // 4 = 44; a download label of 13 bytes then moves the quit button to 59.
    column = 2 + static_cast<uint32_t>(install.size() + configure.size()) + 2 * g;
    if (showDownloadOnly)
    {
        auto* download = AddButton(page, column, downloadOnly, &BaseScreen::Next);
        download->ClickCallback = [this] { emit Download(); };
        widgets.push_back(download);
        column += static_cast<uint32_t>(downloadOnly.size()) + g;
    }
    widgets.push_back(AddButton(page, column, Text(Keys::CLIDeclineAndQuit), &BaseScreen::Quit));
    // The vector's order is the licence button first, then the button row from left to right.
    page.AddProcessor<StaticWidgetsNavigationProcessor>(widgets);
    page.DrawAll();
    list->DrawWidget();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

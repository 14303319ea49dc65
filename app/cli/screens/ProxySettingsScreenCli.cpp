/*
 * Lets the user choose the proxy mode, type a server and port, and test the connection. ShowScreen
 * copies the stored settings into widgets; a click on a mode is stored at once, while server and
 * port are stored by Check and Next. The settings are shared with the owner under screenMutex.
 */
#include "ProxySettingsScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

void ProxySettingsScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowProxy, ScreenTexts::HideProxy, Text(Keys::CLIProxySettings),
        [this](ScreenPage& page) { build(page); });
    // The list holds raw pointers to widgets of the page that has just ended.
    focusWidgets.clear();
}

void ProxySettingsScreenCli::build(ScreenPage& page)
{
    int configuration;
    QString server;
    int port;
    {
        std::lock_guard<std::mutex> lock(screenMutex);
        configuration = proxyConfiguration;
        server = proxyServer;
        port = proxyPortNumber;
    }
    AddLine(page, 2, 2, Text(Keys::CLIProxySettingsDesc), YellowOnBlack);
    std::vector<CheckBoxCliWidget*> options;
    // The order must match the ProxyConfiguration values, because the index is stored as the
    // setting: 0 system, 1 none, 2 custom.
    const char* labels[] = { Keys::CLIUseSystemProxyOption, Keys::CLINoProxyOption,
        Keys::CLIUseCustomProxyOption };
    for (uint32_t i = 0; i < 3; ++i)
        options.push_back(page.Add<CheckBoxCliWidget>(WidgetPosition{ 2, 4 + 2 * i },
            Text(labels[i]), WhiteOnBlack, 1, ScreenWidth));
    for (int i = 0; i < 3; ++i)
    {
        options[static_cast<size_t>(i)]->SetChecked(i == configuration);
        // Setting all three boxes keeps exactly one checked, even when the checked one is clicked
        // again. The vector is captured by copy because the local one is gone when a click
        // arrives.
        options[static_cast<size_t>(i)]->ClickCallback = [this, options, i] {
            for (int k = 0; k < 3; ++k)
                options[static_cast<size_t>(k)]->SetChecked(k == i);
            std::lock_guard<std::mutex> lock(screenMutex);
            proxyConfiguration = i;
        };
    }
    const std::string hostLabel = Text(Keys::CLIHTTPProxyLabel);
    // Both fields start after the HTTP label so that they line up: a label of 12 characters gives
    // column 16.
    const auto fieldColumn = 4 + static_cast<uint32_t>(hostLabel.size());
    // Fields of the full screen width after the label would not fit the terminal, and the
    // form library would then show none of the page's widgets: they end at its last column.
    const uint32_t fieldWidth = MinimalTerminalColumns - fieldColumn;
    AddLine(page, 4, 9, hostLabel, WhiteOnBlack);
    AddLine(page, 4, 10, Text(Keys::CLIProxyPortLabel), WhiteOnBlack);
    auto* serverField = page.Add<EditTextCliWidget>(WidgetPosition{ fieldColumn, 9 },
        server.toStdString(), BlackOnWhite, 1, fieldWidth);
    // Port 0 stands for "not set" and is shown as an empty field; readBack turns an empty field
    // into 0 again.
    auto* portField = page.Add<EditTextCliWidget>(WidgetPosition{ fieldColumn, 10 },
        port != 0 ? std::to_string(port) : std::string(), BlackOnWhite, 1, fieldWidth);

    auto readBack = [this, serverField, portField] {
        bool valid = false;
        // Text that is not a whole decimal number gives 0: "8080" is stored as 8080, "80a" as 0.
        const int number = ReadFieldText(portField->GetField()).toInt(&valid, 10);
        // Server, port and login change under one lock, so an owner holding ScreenMutex sees them
        // together. The lock ends with this lambda, before the callers emit their signals.
        std::lock_guard<std::mutex> lock(screenMutex);
        proxyServer = ReadFieldText(serverField->GetField());
        proxyPortNumber = valid ? number : 0;
        // The page has no fields for a proxy login.
        proxyUser.clear();
        proxyUserPassword.clear();
    };
    const std::string checkLabel = Text(Keys::CLICheckConnection);
    const std::string nextLabel = Text(Keys::CLINext);
    auto* check = AddButton(page, 2, checkLabel, &BaseScreen::Next);
    check->ClickCallback = [this, readBack] {
        readBack();
        // Called before the signal, so a directly connected slot runs after the waiting state has
        // been requested.
        StartHanging(std::string());
        emit CheckConnection();
    };
    const auto nextColumn = 2 + static_cast<uint32_t>(checkLabel.size()) + buttonsSpacing;
    auto* next = AddButton(page, nextColumn, nextLabel, &BaseScreen::Next);
    next->ClickCallback = [this, readBack] {
        readBack();
        emit Next();
    };
    auto* quit =
        AddButton(page, nextColumn + static_cast<uint32_t>(nextLabel.size()) + buttonsSpacing,
            Text(Keys::CLIQuit), &BaseScreen::Quit);
    focusWidgets = { options[0], options[1], options[2], serverField, portField, check, next,
        quit };
    page.AddProcessor<StaticWidgetsNavigationProcessor>(focusWidgets);
    page.DrawAll();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

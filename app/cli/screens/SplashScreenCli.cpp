/*
 * Puts up a loading line and a single Quit button, which is also the one widget the key navigation
 * covers. ShowPage gets the log lines, the title and a lambda that fills the page.
 */
#include "SplashScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;

void SplashScreenCli::ShowScreen()
{
    ShowPage(ScreenTexts::ShowSplash, ScreenTexts::HideSplash,
        Text(UserVisibleStrings::CLIInstallerName), [this](ScreenPage& page) {
            AddLine(page, 2, 2, Text(UserVisibleStrings::CLILoading), WhiteOnBlack);
            auto* quit = page.Add<ButtonCliWidget>(WidgetPosition{ 2, 6 },
                Text(UserVisibleStrings::CLIQuit), WhiteOnBlue);
            // The click only emits the signal; ending the run is left to whoever is connected to
            // it.
            quit->ClickCallback = [this] { emit Quit(); };
            page.AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ quit });
            page.DrawAll();
        });
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

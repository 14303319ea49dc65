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
using Core::UserVisibleStringsBase;

void SplashScreenCli::ShowScreen()
{
    Core::Log::LogMessage(ScreenTexts::ShowSplash);
    auto page = std::make_unique<ScreenPage>();
    {
        TerminalLock lock(TerminalMutex());
        const std::string title =
            UserVisibleStringsBase::Translate(UserVisibleStrings::CLIInstallerName).toStdString();
        if (BeginPage(*page, title))
        {
            page->Add<TextCliWidget>(WidgetPosition{ 2, 2 },
                UserVisibleStringsBase::Translate(UserVisibleStrings::CLILoading).toStdString(),
                WhiteOnBlack);
            auto* quit = page->Add<ButtonCliWidget>(WidgetPosition{ 2, 6 },
                UserVisibleStringsBase::Translate(UserVisibleStrings::CLIQuit).toStdString(),
                WhiteOnBlue);
            quit->ClickCallback = [this] { emit Quit(); };
            page->AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ quit });
            page->DrawAll();
        }
    }
    RunPage(std::move(page));
    Core::Log::LogMessage(ScreenTexts::HideSplash);
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Offers a retry after a failed download and shows which file it was. The URL is shortened for
 * display when it is set, and ShowScreen works on a copy taken under screenMutex. After the page
 * is done, the URL line is blanked separately.
 */
#include "DownloadRetryScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

#include <QUrl>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

QString UrlForDisplay(const QString& url)
{
    const QUrl parsed(url);
    // Text that is not a valid absolute URL is cut as a plain string at the first '?' or '#':
    // "dir/a.zip?k=1#p" becomes "dir/a.zip".
    if (!parsed.isValid() || parsed.isRelative())
        return url.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    return parsed.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void DownloadRetryScreenCli::SetFailedFileURl(QString url)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    // Shortened before it is stored, so the member never holds the query of the original.
    failedFileUrl = UrlForDisplay(url);
}

void DownloadRetryScreenCli::ShowScreen()
{
    std::string url;
    {
        std::lock_guard<std::mutex> lock(screenMutex);
        url = failedFileUrl.toStdString();
    }
    // Used by the page and again by the blanking below, which must hit the same row: with
    // buttonsViewLine at 22 the question is on row 9 and the URL on row 10.
    const uint32_t textRow = buttonsViewLine / 2 - 2;
    ShowPage(ScreenTexts::ShowDownloadRetry, ScreenTexts::HideDownloadRetry,
        Text(Keys::CLIRetryDownloadTitle), [&](ScreenPage& page) {
            const std::string retry = Text(Keys::CLIRetryDownloadConfirmationButton);
            auto* retryButton = AddButton(page, 2, retry, &BaseScreen::Next);
            auto* leave =
                AddButton(page, 2 + static_cast<uint32_t>(retry.size()) + 2 * buttonsSpacing,
                    Text(Keys::CLIExit), &BaseScreen::Quit);
            page.AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ retryButton, leave });
            AddLine(page, 2, textRow, Text(Keys::CLIRetryDownloadConfirmationText), WhiteOnBlack);
            AddLine(page, 2, textRow + 1, url, WhiteOnBlack);
            page.DrawAll();
        });
    TerminalLock lock(TerminalMutex());
    // Overwrites the URL with spaces, three more than its byte count: 43 for a URL of 40. The
    // terminal lock is held while drawing, as this happens outside ShowPage.
    TextCliWidget({ 2, textRow + 1 }, std::string(url.size() + 3, ' '), WhiteOnBlack).DrawWidget();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

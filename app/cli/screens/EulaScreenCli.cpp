/*
 * Shows a license text as scrollable plain text with a Back button. SetEulaText takes HTML and
 * stores the converted text, and ShowScreen lays out a copy of it, so a text set while the page is
 * up appears at the next ShowScreen.
 */
#include "EulaScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"
#include "core/cliwidgets/TextNavigationProcessor.h"

#include <QTextDocument>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

QString HtmlToPlainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

void EulaScreenCli::SetEulaText(const QString& text)
{
    // Converted before the lock is taken, so parsing a long document does not block ShowScreen.
    const QString plain = HtmlToPlainText(text);
    std::lock_guard<std::mutex> lock(screenMutex);
    eulaText = plain;
}

void EulaScreenCli::ShowScreen()
{
    QString text;
    {
        std::lock_guard<std::mutex> members(screenMutex);
        text = eulaText;
    }
    ShowPage(ScreenTexts::ShowEula, ScreenTexts::HideEula, Text(Keys::CLIEULATitle),
        [&](ScreenPage& page) {
            // The view starts at row 2 and is buttonsViewLine - 4 high, ending just above the
            // separator: with 22, rows 2 to 19 and the separator on 20.
            auto* view = page.AddProcessor<TextNavigationProcessor>(WidgetPosition{ 2, 2 }, text,
                bodyWidth - 2, buttonsViewLine - 4, WhiteOnBlack);
            page.Add<SeparatorCliWidget>(buttonsViewLine - 2);
            auto* back = AddButton(page, 2, Text(Keys::CLIBack), &BaseScreen::Back);
            page.AddProcessor<StaticWidgetsNavigationProcessor>(
                std::vector<ActiveCliWidget*>{ back });
            page.DrawAll();
            // The text view is a processor, not a widget added to the page, so it is drawn
            // explicitly after the rest.
            view->DrawWidget();
        });
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

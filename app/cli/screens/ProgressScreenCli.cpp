/*
 * Shows two progress bars, a component table and a Cancel button while an operation runs, and lets
 * the owner update them from another thread. The bars and the table are members that live across
 * showings, while the Cancel button is made anew for each one. Drawing and button state are
 * serialized by the terminal lock, and each update method first checks whether its part is
 * switched on.
 */
#include "ProgressScreenCli.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/cliwidgets/StaticWidgetsNavigationProcessor.h"
#include "core/cliwidgets/TerminalLock.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;
namespace Keys = UserVisibleStrings;

ProgressScreenCli::ProgressScreenCli()
    : downloadProgress({ 2, 3 }, ScreenWidth, true, WhiteOnBlack, YellowOnBlack)
    , installProgress({ 2, 8 }, ScreenWidth, true, WhiteOnBlack, YellowOnBlack)
    , componentStatus({ 2, 13 }, { ScreenWidth, ScreenHeight }, WhiteOnBlack, YellowOnBlack)
{
}

ProgressScreenCli::~ProgressScreenCli()
{
    // The button is destroyed under the lock; as a plain member it would be destroyed after this
    // body, when the lock is already released.
    TerminalLock lock(TerminalMutex());
    cancelButton.reset();
}

void ProgressScreenCli::UpdateDownloadProgress(QString label, unsigned long long current,
    unsigned long long total)
{
    // An update for a part that is switched off is dropped, not kept for later.
    if (!showDownloadProgress)
        return;
    TerminalLock lock(TerminalMutex());
    downloadProgress.UpdateProgress(label, current, total);
}

void ProgressScreenCli::UpdateInstallProgress(QString label, unsigned long long current,
    unsigned long long total)
{
    if (!showInstallProgress)
        return;
    TerminalLock lock(TerminalMutex());
    installProgress.UpdateProgress(label, current, total);
}

void ProgressScreenCli::UpdateComponentStatus(QVector<QPair<QString, QString>> statuses)
{
    if (!showComponentStatus)
        return;
    TerminalLock lock(TerminalMutex());
    componentStatus.UpdateComponentStatus(statuses);
}

void ProgressScreenCli::SetCancelDisabled(bool disabled)
{
    TerminalLock lock(TerminalMutex());
    // Stored before the check below, so a call made between showings still reaches the next
    // button.
    cancelDisabled = disabled;
    // A hidden button's field is no longer on a form: only the state is kept then.
    if (cancelButton && shown)
        cancelButton->SetDisabled(disabled);
}

void ProgressScreenCli::ShowScreen()
{
    const std::string operation = GetCurrentOperation(installFlow);
    const std::string title = QString::fromStdString(Text(Keys::CLIInstallationInProgress))
                                  .arg(QString::fromStdString(operation))
                                  .toStdString();
    ShowPage(ScreenTexts::ShowProgress, ScreenTexts::HideProgress, title, [&](ScreenPage& page) {
        currentOperation = operation;
        // Replaces the button kept from the previous showing, if there is one.
        cancelButton = std::make_unique<ButtonCliWidget>(WidgetPosition{ 2, buttonsViewLine },
            Text(Keys::CLICancel), WhiteOnBlue);
        cancelButton->SetDisabled(cancelDisabled);
        cancelButton->ClickCallback = [this] { emit Cancel(); };
        page.AddProcessor<StaticWidgetsNavigationProcessor>(
            std::vector<ActiveCliWidget*>{ cancelButton.get() });
        page.DrawAll();
        // The bars and the table are not on the form, and posting the form erases the terminal, so
        // they are drawn after DrawAll.
        if (showDownloadProgress)
            downloadProgress.DrawWidget();
        if (showInstallProgress)
            installProgress.DrawWidget();
        if (showComponentStatus)
            componentStatus.DrawWidget();
        cancelButton->DrawWidget();
        shown = true;
    });
    TerminalLock lock(TerminalMutex());
    // The button object stays until the next showing or the destructor, so this flag, not the
    // pointer, tells whether it is still on a page.
    shown = false;
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

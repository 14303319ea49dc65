#pragma once

// The base of every text-interface screen: the header text, text wrapping and printing, the
// wait indicators and the key loop that runs on the screen's own thread until it is hidden.

#include "InstallFlow.h"
#include "WaitOperationWidgetCLI.h"

#include "core/cliwidgets/BasicWidgets.h"
#include "core/cliwidgets/NavigationProcessor.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

constexpr uint32_t buttonsViewLine = Core::CliWidgets::ScreenHeight - 1;
// The smallest terminal on which every screen is shown whole.
constexpr int MinimalTerminalColumns = 82;
constexpr int MinimalTerminalRows = 24;

// The widgets and navigation processors of one showing. Processors go first (they unpost and
// free their forms), then the widgets with their fields; both under the terminal lock.
class ScreenPage
{
public:
    ScreenPage() = default;
    ~ScreenPage();

    ScreenPage(const ScreenPage&) = delete;
    ScreenPage& operator=(const ScreenPage&) = delete;

    template <typename T, typename... Args> T* Add(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* widget = owned.get();
        widgets.push_back(std::move(owned));
        return widget;
    }

    template <typename T, typename... Args> T* AddProcessor(Args&&... args)
    {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* processor = owned.get();
        processors.push_back(std::move(owned));
        input.processors.push_back(processor);
        return processor;
    }

    // Draws every widget in the order added. Posting a form erases the terminal, so pages
    // are drawn once their processors exist.
    void DrawAll();

    Core::CliWidgets::UserInputProcessor input;

private:
    std::vector<std::unique_ptr<Core::CliWidgets::CliWidget>> widgets;
    std::vector<std::unique_ptr<Core::CliWidgets::IActiveWidgetsNavigationProcessor>> processors;
};

class BaseScreen : public QObject
{
    Q_OBJECT

public:
    BaseScreen();
    ~BaseScreen() override;

    static void SetProductName(std::string name);
    static std::string GetProductName();

    std::string buildHeader(std::string title);
    std::string FormatText(const std::string& text);
    std::string GetCurrentOperation(InstallFlow flow);
    void SetWaitProgressPosition(Core::CliWidgets::WidgetPosition position);

    unsigned int PrintText(Core::CliWidgets::WidgetPosition position, QString text,
        Core::CliWidgets::ColorPair pair, unsigned int limit);
    unsigned int PushText(std::vector<Core::CliWidgets::TextCliWidget*>& lines,
        Core::CliWidgets::WidgetPosition position, QString text, Core::CliWidgets::ColorPair pair,
        unsigned int limit);
    void ReleaseText(std::vector<Core::CliWidgets::TextCliWidget*>& lines);

    void StartHanging(std::string message);
    void StopHanging();
    void StartWaitProgress(std::string message);
    void StopWaitProgress();

    bool IsHanging() const { return isHanging; }
    int GetLastKey() const { return lastKey; }

    std::atomic<bool> skipOnBack{ false };
    std::atomic<bool> threadStarted{ false };

signals:
    void Quit();
    void Next();
    void Back();
    void WindowsStarted();
    void WindowsStopped();

public slots:
    void HideWindow();
    virtual void ShowScreen() = 0;
    void RunInputProcessor(Core::CliWidgets::UserInputProcessor* userInputProcessor);

protected:
    // Erases the terminal and adds the header; false (with a message drawn) when the
    // terminal is too small for the screens. Call with the terminal lock held.
    bool BeginPage(ScreenPage& page, const std::string& title, bool withProductName = true);
    // One showing: logs the two lines around it, erases the terminal, adds the header, lets
    // build add and draw the page under the terminal lock, runs the key loop and destroys the
    // page's widgets.
    void ShowPage(const char* shownLine, const char* hiddenLine, const std::string& title,
        const std::function<void(ScreenPage&)>& build, bool withProductName = true);
    // Called under the terminal lock when a showing's key loop has ended, before the page's
    // widgets go: pointers into the page are dropped here.
    virtual void OnPageEnd() { }
    // Runs the key loop over the page (or over nothing when the terminal is too small) and
    // destroys the page's widgets.
    void RunPage(std::unique_ptr<ScreenPage> page);
    Core::CliWidgets::ButtonCliWidget* AddButton(ScreenPage& page, uint32_t column,
        const std::string& label, void (BaseScreen::*signal)());

    // Gives the first focus to focus (or to the first focusable widget when null), starting
    // at the current processor and moving on past processors that have nothing to focus.
    static void ActivateInitialFocus(Core::CliWidgets::UserInputProcessor& input,
        Core::CliWidgets::ActiveCliWidget* focus);
    // The translation of a text key, as UTF-8.
    static std::string Text(const char* key);
    // Adds a text widget (width ScreenWidth) and returns the column just after its text.
    static uint32_t AddLine(ScreenPage& page, uint32_t column, uint32_t row,
        const std::string& text, Core::CliWidgets::ColorPair pair);

    std::atomic<bool> isHanging{ false };
    Core::CliWidgets::WidgetPosition waitProgressPosition{ Core::CliWidgets::ScreenWidth / 2 + 4,
        buttonsViewLine };
    std::atomic<bool> stopInput{ false };
    std::mutex screenMutex;
    unsigned int bodyWidth = Core::CliWidgets::ScreenWidth;
    unsigned int buttonsSpacing = 2;
    std::atomic<int> lastKey{ 0 };

private:
    void startWait(std::string message);
    void stopWait();
    void routeFocus(Core::CliWidgets::UserInputProcessor* input, int result);

    std::unique_ptr<WaitOperationWidgetCLI> waitOperation;
    // Indicators replaced by a newer one; freed once their threads have ended.
    std::vector<std::unique_ptr<WaitOperationWidgetCLI>> replacedWaits;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

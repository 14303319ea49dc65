/*
 * Runs one showing of a curses screen from building to teardown, and supplies the text and
 * wait-indicator helpers around it. ShowPage builds the page under the terminal lock, then RunPage
 * polls keys on the calling thread until HideWindow raises stopInput, calls OnPageEnd and destroys
 * the page. The terminal lock guards curses and the widgets, while screenMutex guards the wait
 * indicators and the making and freeing of text lines. The key loop holds the terminal lock for
 * one key at a time, which lets other threads draw in between.
 */
#include "BaseScreen.h"

#include "CliUserVisibleStrings.h"
#include "ScreenTexts.h"

#include "core/Log.h"
#include "core/UserVisibleStrings.h"
#include "core/cliwidgets/TerminalLock.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <curses.h>
#include <thread>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

using namespace Core::CliWidgets;

namespace {

std::mutex productNameMutex;
std::string productName;

// Pause between two key polls when no key waits: short enough for typing, long enough to
// leave the processor idle.
constexpr std::chrono::milliseconds KeyPollPause(10);

struct Utf8Char
{
    size_t length;
    int columns;
};

// Estimates size from the lead byte alone: a three-byte sequence counts as two columns, as CJK
// characters need, and the others as one. The tests run from the highest range down, so each
// catches just its own.
Utf8Char measure(unsigned char lead)
{
    if (lead >= 0xF0)
        return { 4, 1 };
    if (lead >= 0xE0)
        return { 3, 2 };
    if (lead >= 0xC0)
        return { 2, 1 };
    return { 1, 1 };
}

} // namespace

ScreenPage::~ScreenPage()
{
    TerminalLock lock(TerminalMutex());
    processors.clear();
    widgets.clear();
}

void ScreenPage::DrawAll()
{
    for (auto& widget : widgets)
        widget->DrawWidget();
}

BaseScreen::BaseScreen()
    : QObject(nullptr)
{
}

BaseScreen::~BaseScreen() = default;

void BaseScreen::SetProductName(std::string name)
{
    std::lock_guard<std::mutex> lock(productNameMutex);
    productName = std::move(name);
}

std::string BaseScreen::GetProductName()
{
    std::lock_guard<std::mutex> lock(productNameMutex);
    return productName;
}

std::string BaseScreen::buildHeader(std::string title)
{
    const std::string name = GetProductName();
    if (name.empty())
        return title;
    if (title.empty())
        return name;
    return title + ScreenTexts::HeaderSeparator + name;
}

// Wraps text to the terminal width, preferring to break at spaces and keeping existing newlines.
// Without a curses screen the width is unlimited and the text comes back unwrapped.
std::string BaseScreen::FormatText(const std::string& text)
{
    size_t width = SIZE_MAX;
    {
        TerminalLock lock(TerminalMutex());
        if (stdscr)
            width = static_cast<size_t>(getmaxx(stdscr) - 1);
    }
    std::string result;
    std::string line;
    // Byte offset in text where the current line began. As line is an exact copy from there on,
    // lineStart plus a position in line is a position in text.
    size_t lineStart = 0;
    size_t columns = 0;
    size_t i = 0;
    const size_t size = text.size();
    // Ends the line and resumes reading at next, which may lie before i: the characters of a word
    // moved to the next line are read again.
    auto endLine = [&](size_t next) {
        result += line;
        result += '\n';
        line.clear();
        columns = 0;
        lineStart = next;
        i = next;
    };
    while (i < size)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        Utf8Char character = lead >= 0x80 && lead < 0xC0 ? Utf8Char{ 1, 1 } : measure(lead);
        // A sequence cut off by the end of the text is shortened to the bytes that are left.
        character.length = std::min(character.length, size - i);
        line.append(text, i, character.length);
        columns += static_cast<size_t>(character.columns);
        const size_t last = i + character.length - 1;
        const bool single = character.length == 1;
        i = last + 1;
        // A multi-byte character that ends the text skips the width check, so no break is added
        // after it.
        if (!single && last == size - 1)
            break;
        if (lead == '\n')
        {
            // The newline is already in line, so endLine, which would add a second one, is not
            // used.
            result += line;
            line.clear();
            columns = 0;
            lineStart = i;
            continue;
        }
        // After a multi-byte character the line counts as full one column early, because a
        // two-column character would not fit in the last column. With a width of 79 that is at 78.
        const bool full = single ? columns >= width : columns + 1 >= width;
        if (!full)
            continue;
        // The blank or newline after a full line is replaced by the break. With a width of 5,
        // "hello world" breaks after "hello" and the next line starts at "world".
        if (i < size && (text[i] == ' ' || text[i] == '\n'))
        {
            endLine(i + 1);
            continue;
        }
        if (single && lead == ' ')
        {
            endLine(i);
            continue;
        }
        const size_t space = line.rfind(' ');
        // A space at the very start of the text is no break point, and after a single-byte
        // character neither is one that starts the line, since the line left over would be empty.
        if (space != std::string::npos && lineStart + space != 0 && (!single || space != 0))
        {
            const size_t next = lineStart + space + 1;
            // With a width of 8, "ab cdefgh" is full at "g"; the space at 2 cuts the line to "ab"
            // and reading resumes at 3 with "cdefgh". After a multi-byte character the space stays
            // at the end of the line.
            line.resize(single ? space : space + 1);
            endLine(next);
            continue;
        }
        // No usable space, so the word itself is split here.
        endLine(i);
    }
    result += line;
    return result;
}

std::string BaseScreen::GetCurrentOperation(InstallFlow flow)
{
    const char* key = UserVisibleStrings::CLIOperation;
    switch (flow)
    {
    case Install:
        key = UserVisibleStrings::CLIInstallation;
        break;
    case Remove:
        key = UserVisibleStrings::CLIRemove;
        break;
    case Modify:
        key = UserVisibleStrings::CLIModify;
        break;
    case Repair:
        key = UserVisibleStrings::CLIRepair;
        break;
    case Download:
        key = UserVisibleStrings::CLIDownload;
        break;
    default:
        break;
    }
    return Core::UserVisibleStringsBase::Translate(key).toStdString();
}

void BaseScreen::SetWaitProgressPosition(WidgetPosition position)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    waitProgressPosition = position;
}

// Cuts text into pieces that end at column limit and returns the first row below them; x 2 and
// limit 80 give 78 characters a row. The caller owns the new widgets until it passes them to
// ReleaseText. Empty text still takes one row.
unsigned int BaseScreen::PushText(std::vector<TextCliWidget*>& lines, WidgetPosition position,
    QString text, ColorPair pair, unsigned int limit)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    // A limit at or left of the column keeps the text in one piece.
    const int length = limit > position.x ? static_cast<int>(limit - position.x) : text.size();
    uint32_t row = position.y;
    do
    {
        lines.push_back(new TextCliWidget({ position.x, row }, text.left(length).toStdString(),
            pair, ScreenWidth));
        text = text.mid(length);
        ++row;
    } while (!text.isEmpty());
    return row;
}

unsigned int BaseScreen::PrintText(WidgetPosition position, QString text, ColorPair pair,
    unsigned int limit)
{
    std::vector<TextCliWidget*> lines;
    // PushText and ReleaseText each lock screenMutex, which is not recursive, so this method must
    // not be called with it held.
    const unsigned int next = PushText(lines, position, std::move(text), pair, limit);
    {
        TerminalLock lock(TerminalMutex());
        for (TextCliWidget* line : lines)
            line->DrawWidget();
    }
    ReleaseText(lines);
    return next;
}

void BaseScreen::ReleaseText(std::vector<TextCliWidget*>& lines)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    for (TextCliWidget* line : lines)
        delete line;
    lines.clear();
}

void BaseScreen::startWait(std::string message)
{
    std::lock_guard<std::mutex> lock(screenMutex);
    Core::Log::LogMessage(ScreenTexts::StartWaiting);
    if (waitOperation)
    {
        // The thread that draws the old indicator may need the terminal lock, which this
        // caller may hold: it is not waited for here but kept until it has ended.
        waitOperation->StopWaitOperation();
        replacedWaits.push_back(std::move(waitOperation));
    }
    // Indicators whose threads still run stay in the list until a later startWait finds them
    // finished.
    replacedWaits.erase(std::remove_if(replacedWaits.begin(), replacedWaits.end(),
                            [](const auto& wait) { return wait->IsFinished(); }),
        replacedWaits.end());
    waitOperation = std::make_unique<WaitOperationWidgetCLI>(1000);
    waitOperation->StartWaitOperation(std::move(message), waitProgressPosition);
}

void BaseScreen::stopWait()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    Core::Log::LogMessage(ScreenTexts::StopWaiting);
    // The stopped indicator stays in waitOperation until the next startWait replaces it.
    if (waitOperation)
        waitOperation->StopWaitOperation();
}

void BaseScreen::StartHanging(std::string message)
{
    // While this is set, the key loop still reads keys but drops them. StartWaitProgress shows the
    // same indicator and leaves the keys working.
    isHanging = true;
    startWait(std::move(message));
}

void BaseScreen::StopHanging()
{
    isHanging = false;
    stopWait();
}

void BaseScreen::StartWaitProgress(std::string message)
{
    startWait(std::move(message));
}

void BaseScreen::StopWaitProgress()
{
    stopWait();
}

void BaseScreen::HideWindow()
{
    std::lock_guard<std::mutex> lock(screenMutex);
    Core::Log::LogMessage(ScreenTexts::HideWindow);
    // Returns at once; the loop sees the flag at its next check, and WindowsStopped tells when it
    // has really ended.
    stopInput = true;
}

// Passes focus to neighbouring processors until one keeps it, or until it is back at the start,
// which prevents an endless loop when none can. The caller makes sure the list is not empty, as
// count is a divisor here.
void BaseScreen::routeFocus(UserInputProcessor* input, int result)
{
    const auto count = static_cast<uint32_t>(input->processors.size());
    const uint32_t start = input->current;
    while (result == LeaveForward || result == LeaveBackward)
    {
        if (result == LeaveForward)
        {
            input->current = (input->current + 1) % count;
            result = input->processors[input->current]->ActivateFirstField();
        }
        else
        {
            // Adding count first keeps the unsigned value from wrapping below zero: with 3
            // processors, going back from 0 gives (0 + 3 - 1) % 3 = 2.
            input->current = (input->current + count - 1) % count;
            result = input->processors[input->current]->ActivateLastField();
        }
        if (input->current == start)
            break;
    }
}

void BaseScreen::RunInputProcessor(UserInputProcessor* input)
{
    // A hide request that came before this loop started is kept in stopInput and ends it;
    // the loop consumes the request when it ends.
    Core::Log::LogMessage(ScreenTexts::RunInputProcessor);
    emit WindowsStarted();
    while (!stopInput)
    {
        int key = ERR;
        {
            TerminalLock lock(TerminalMutex());
            key = wgetch(stdscr);
            // Also stores ERR, so the last real key is gone again after the next empty poll.
            lastKey = key;
            if (key != ERR && !isHanging && input && !input->processors.empty())
                routeFocus(input, input->processors[input->current]->ProcessInput(key));
        }
        if (key == ERR)
            std::this_thread::sleep_for(KeyPollPause);
    }
    stopInput = false;
    {
        TerminalLock lock(TerminalMutex());
        endwin();
    }
    // Emitted after the lock is released, so a directly connected slot does not run under it.
    emit WindowsStopped();
}

bool BaseScreen::BeginPage(ScreenPage& page, const std::string& title, bool withProductName)
{
    erase();
    if (COLS < MinimalTerminalColumns || LINES < MinimalTerminalRows)
    {
        const std::string message = ScreenTexts::TerminalTooSmall;
        // Nothing is refreshed here: wgetch in the key loop refreshes stdscr and so brings the
        // message to the terminal.
        mvaddnstr(0, 0, message.c_str(), static_cast<int>(message.size()));
        return false;
    }
    page.Add<HeaderCliWidget>(WidgetPosition{ 2, 0 }, withProductName ? buildHeader(title) : title);
    return true;
}

std::string BaseScreen::Text(const char* key)
{
    return Core::UserVisibleStringsBase::Translate(key).toStdString();
}

uint32_t BaseScreen::AddLine(ScreenPage& page, uint32_t column, uint32_t row,
    const std::string& text, ColorPair pair)
{
    page.Add<TextCliWidget>(WidgetPosition{ column, row }, text, pair);
    return column + static_cast<uint32_t>(text.size());
}

void BaseScreen::ShowPage(const char* shownLine, const char* hiddenLine, const std::string& title,
    const std::function<void(ScreenPage&)>& build, bool withProductName)
{
    if (shownLine)
        Core::Log::LogMessage(shownLine);
    auto page = std::make_unique<ScreenPage>();
    {
        TerminalLock lock(TerminalMutex());
        if (BeginPage(*page, title, withProductName))
            build(*page);
    }
    // Runs after the lock scope, because the loop takes the lock anew for each poll. A page that
    // was too small to build still runs, with no processors, until it is hidden.
    RunPage(std::move(page));
    if (hiddenLine)
        Core::Log::LogMessage(hiddenLine);
}

void BaseScreen::ActivateInitialFocus(UserInputProcessor& input, ActiveCliWidget* focus)
{
    const size_t count = input.processors.size();
    // Makes one round at most. If each processor answers LeaveForward, current ends where it
    // began.
    for (size_t tried = 0; tried < count; ++tried)
    {
        auto* processor = input.processors[input.current];
        const int result =
            focus ? processor->ActivateField(focus) : processor->ActivateFirstField();
        if (result != LeaveForward)
            break;
        input.current = static_cast<uint32_t>((input.current + 1) % count);
    }
}

void BaseScreen::RunPage(std::unique_ptr<ScreenPage> page)
{
    RunInputProcessor(&page->input);
    {
        TerminalLock lock(TerminalMutex());
        OnPageEnd();
    }
    // The page's destructor takes the terminal lock itself, so the scope above is closed first.
    page.reset();
}

ButtonCliWidget* BaseScreen::AddButton(ScreenPage& page, uint32_t column, const std::string& label,
    void (BaseScreen::*signal)())
{
    auto* button =
        page.Add<ButtonCliWidget>(WidgetPosition{ column, buttonsViewLine }, label, WhiteOnBlue);
    // The signal comes in as a member pointer, so one helper serves Next, Back and Quit. The
    // callback keeps this, which holds because RunPage destroys the page before the screen can go.
    button->ClickCallback = [this, signal] { emit(this->*signal)(); };
    return button;
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

// A curses terminal without a display for the widget and screen tests: output goes nowhere,
// input comes from a pipe, and the tests read back the cells of the standard screen.
//
//   auto& terminal = HeadlessTerminal::Instance();   // once per process, 82 x 24
//   terminal.Clear();
//   widget.DrawWidget();
//   EXPECT_EQ(terminal.Row(0).substr(2, 5), "Hello");

#include "core/cliwidgets/CliWidget.h"
#include "core/cliwidgets/TerminalLock.h"

#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <unistd.h>

namespace TarvoInstaller {
namespace Test {

struct Cell
{
    std::string text; // UTF-8
    int pair = 0;
    attr_t attributes = 0;
};

class HeadlessTerminal
{
public:
    static HeadlessTerminal& Instance()
    {
        static HeadlessTerminal terminal;
        return terminal;
    }

    void Clear()
    {
        Core::CliWidgets::TerminalLock lock(Core::CliWidgets::TerminalMutex());
        curs_set(0);
        erase();
        refresh();
        flushinp();
    }

    Cell At(int x, int y)
    {
        Core::CliWidgets::TerminalLock lock(Core::CliWidgets::TerminalMutex());
        cchar_t cell;
        Cell result;
        if (mvin_wch(y, x, &cell) == ERR)
            return result;
        wchar_t chars[CCHARW_MAX + 1] = {};
        short pair = 0;
        getcchar(&cell, chars, &result.attributes, &pair, nullptr);
        result.pair = pair;
        result.attributes &= ~A_COLOR;
        char bytes[MB_LEN_MAX * (CCHARW_MAX + 1)] = {};
        const size_t length = wcstombs(bytes, chars, sizeof bytes);
        if (length != static_cast<size_t>(-1))
            result.text.assign(bytes, length);
        return result;
    }

    // The row as UTF-8, trailing blanks kept; cells that a wide character spans count once.
    std::string Row(int y, int from = 0, int count = -1)
    {
        std::string result;
        const int end = count < 0 ? COLS : from + count;
        for (int x = from; x < end && x < COLS; ++x)
        {
            const std::string text = At(x, y).text;
            result += text;
            wchar_t wide = 0;
            if (mbtowc(&wide, text.c_str(), text.size()) > 0 && wcwidth(wide) == 2)
                ++x;
        }
        return result;
    }

    // Feeds a key to the next read of the standard screen.
    void Press(int key)
    {
        Core::CliWidgets::TerminalLock lock(Core::CliWidgets::TerminalMutex());
        ungetch(key);
    }

    ~HeadlessTerminal()
    {
        endwin();
        delscreen(screen);
        std::fclose(output);
        std::fclose(input);
    }

private:
    HeadlessTerminal()
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        setenv("LINES", "24", 1);
        setenv("COLUMNS", "82", 1);
        int fds[2] = { -1, -1 };
        if (pipe(fds) == 0)
        {
            input = fdopen(fds[0], "r");
            inputWriter = fds[1];
        }
        output = std::fopen("/dev/null", "w");
        screen = newterm("xterm-256color", output, input);
        set_term(screen);
        noecho();
        cbreak();
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        curs_set(0);
        Core::CliWidgets::InitColorsPairs();
    }

    FILE* input = nullptr;
    FILE* output = nullptr;
    int inputWriter = -1;
    SCREEN* screen = nullptr;
};

} // namespace Test
} // namespace TarvoInstaller

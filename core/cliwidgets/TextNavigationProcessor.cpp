/*
 * Shows text as fixed-width rows through a window of height rows that starts at row first. The
 * constructors cut the text into rows and pass their number to setLineCount, which fixes how far
 * the window can scroll. Keys move first between 0 and maxFirst with a redraw, and at either end
 * they report that the focus should leave. The two views differ in where their rows come from and
 * in whether the color belongs to the view or to the row.
 */
#include "TextNavigationProcessor.h"

#include "KeyCodes.h"

#include <curses.h>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

namespace {

constexpr int WidgetRowWidth = 78;

void writeLine(uint32_t row, uint32_t column, const std::string& line)
{
    mvaddnstr(static_cast<int>(row), static_cast<int>(column), line.c_str(),
        static_cast<int>(line.size()));
}

} // namespace

std::vector<QString> CutIntoRows(const QString& text, int pieceWidth)
{
    std::vector<QString> rows;
    // A width of zero would keep the loop below from advancing.
    if (pieceWidth <= 0)
        return rows;
    for (const QString& part : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        // Ten characters with pieceWidth 4 give pieces from 0, 4 and 8, the last being two
        // characters and two spaces.
        for (int start = 0; start < part.size(); start += pieceWidth)
            rows.push_back(part.mid(start, pieceWidth).leftJustified(pieceWidth, QLatin1Char(' ')));
    }
    return rows;
}

ScrollingView::ScrollingView(WidgetPosition position, uint32_t rows)
    : x(position.x)
    , y(position.y)
    , height(rows)
{
}

void ScrollingView::setLineCount(size_t count)
{
    // 30 lines in 10 rows give 20, the start of the last full window. Text that fits gives 0, so
    // there is no bar and the arrow keys leave at once.
    maxFirst = count > height ? static_cast<uint32_t>(count - height) : 0;
}

int ScrollingView::ProcessInput(int key)
{
    switch (key)
    {
    case Key::CtrlD:
    case KEY_DOWN:
        if (first == maxFirst)
            return LeaveForward;
        moveDownList();
        return Handled;
    case Key::Tab:
        return LeaveForward;
    case Key::CtrlU:
    case KEY_UP:
        if (first == 0)
            return LeaveBackward;
        moveUpList();
        return Handled;
    case KEY_BTAB:
        return LeaveBackward;
    default:
        return Handled;
    }
}

int ScrollingView::ActivateFirstField()
{
    // There are no fields to select; the view comes back at the scroll position it had.
    return Handled;
}

int ScrollingView::ActivateLastField()
{
    return Handled;
}

int ScrollingView::ActivateField(ActiveCliWidget*)
{
    return LeaveForward;
}

void ScrollingView::drawScrollBar()
{
    if (maxFirst == 0)
        return;
    for (uint32_t row = y; row < y + height; ++row)
        mvaddch(static_cast<int>(row), ScreenWidth, '|');
    // The + 1 keeps the marker inside the bar: with height 10 and maxFirst 20, the last position
    // gives 200 / 21 = 9, the bottom row, where dividing by 20 would give 10, one row below it.
    mvaddch(static_cast<int>(y + height * first / (maxFirst + 1)), ScreenWidth, 'X');
    refresh();
}

void ScrollingView::moveUpList()
{
    if (first > 0)
        --first;
    DrawWidget();
}

void ScrollingView::moveDownList()
{
    if (first < maxFirst)
        ++first;
    DrawWidget();
}

TextNavigationProcessor::TextNavigationProcessor(const WidgetPosition& position,
    const QString& text, unsigned width, unsigned rows, ColorPair pair)
    : ScrollingView(position, rows)
    , colorPair(pair)
{
    // Raising small widths to 2 keeps the unsigned subtraction from wrapping; the result 0 then
    // yields no rows.
    const int pieceWidth = static_cast<int>(width < 2 ? 2 : width) - 2;
    for (const QString& row : CutIntoRows(text, pieceWidth))
        lines.push_back(row.toStdString());
    setLineCount(lines.size());
}

void TextNavigationProcessor::DrawWidget()
{
    attron(COLOR_PAIR(colorPair));
    for (size_t i = first; i < first + height && i < lines.size(); ++i)
    {
        writeLine(y + static_cast<uint32_t>(i - first), x, lines[i]);
        refresh();
    }
    attroff(COLOR_PAIR(colorPair));
    drawScrollBar();
}

TextWidgetNavigationProcessor::TextWidgetNavigationProcessor(
    const std::vector<TextCliWidget*>& list, WidgetPosition position, unsigned rows)
    : ScrollingView(position, rows)
    , widgets(list)
{
    // Made of spaces because CutIntoRows drops empty lines.
    const QString blankRow = QString(WidgetRowWidth, QLatin1Char(' ')) + QLatin1Char('\n');
    uint32_t counter = 0;
    for (TextCliWidget* widget : widgets)
    {
        QString whole;
        // Fills the gap down to the widget's own row: with 1 row so far and y at 3, two blank rows
        // are added. If earlier widgets already reach y or beyond, this one follows directly below
        // them.
        for (uint32_t row = counter; row < widget->GetPosition().y; ++row)
            whole += blankRow;
        if (widget->GetPosition().x > 0)
            whole += QString(static_cast<int>(widget->GetPosition().x), QLatin1Char(' '));
        whole += QString::fromStdString(widget->GetWidgetText());
        for (const QString& row : CutIntoRows(whole, WidgetRowWidth))
        {
            // Counting rows after the cut includes wrapped ones, so a long text uses up part of
            // the gap before the next widget.
            lines.push_back({ row, widget->GetColorPair() });
            ++counter;
        }
    }
    setLineCount(lines.size());
}

void TextWidgetNavigationProcessor::DrawWidget()
{
    for (size_t i = first; i < first + height && i < lines.size(); ++i)
    {
        attron(COLOR_PAIR(lines[i].second));
        writeLine(y + static_cast<uint32_t>(i - first), x, lines[i].first.toStdString());
        refresh();
        attroff(COLOR_PAIR(lines[i].second));
    }
    drawScrollBar();
}

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

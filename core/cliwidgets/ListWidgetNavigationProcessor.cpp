/*
 * Scrolls a list of focusable widgets through a window of visibleCount rows and routes keys to the
 * focused one. current is the focused index and first the index in the top row. The form fields
 * never move once posted: scrolling changes first and passes the fields around among the widgets,
 * so that the widgets in the window hold the visible fields. Key handling returns Handled, or a
 * Leave code that tells the caller in which direction focus left the list.
 */
#include "ListWidgetNavigationProcessor.h"

#include "KeyCodes.h"

#include <algorithm>
#include <form.h>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

ListWidgetNavigationProcessor::ListWidgetNavigationProcessor(
    const std::vector<ActiveCliWidget*>& list, WidgetPosition position, unsigned rows)
    : height(rows)
    , x(position.x)
    , y(position.y)
    , widgets(list)
{
    const auto n = static_cast<uint32_t>(widgets.size());
    for (ActiveCliWidget* widget : widgets)
    {
        fields.push_back(widget->GetField());
        // All fields start hidden; the loop further down shows only those that fit in the window.
        field_opts_off(widget->GetField(), O_VISIBLE);
        rowHeight = std::max<uint32_t>(rowHeight, widget->GetHeight());
    }
    // new_form expects a null-terminated array and keeps using it, so fields must not be resized
    // or destroyed while the form exists.
    fields.push_back(nullptr);
    // Only whole rows count: with 10 lines, rows of 3 and 5 widgets, 3 are visible and height
    // shrinks to 9.
    visibleCount = std::min(height / rowHeight, n);
    height = rowHeight * visibleCount;
    for (uint32_t k = 0; k < visibleCount; ++k)
    {
        const uint32_t row = y + k * rowHeight;
        // Fields can be moved only while unconnected, so this has to happen before new_form.
        move_field(widgets[k]->GetField(), static_cast<int>(row), static_cast<int>(x));
        widgets[k]->SetPosition({ x, row });
        field_opts_on(widgets[k]->GetField(), O_VISIBLE);
    }
    if (n > 0)
    {
        form = new_form(fields.data());
        if (form)
            post_form(form);
    }
}

ListWidgetNavigationProcessor::~ListWidgetNavigationProcessor()
{
    if (form)
    {
        // A posted form cannot be freed. Freeing it only disconnects the fields, which the widgets
        // still own.
        unpost_form(form);
        free_form(form);
    }
}

void ListWidgetNavigationProcessor::request(int value)
{
    if (form)
        form_driver(form, value);
}

int ListWidgetNavigationProcessor::ProcessInput(int key)
{
    // Also protects the indexing by current and the size() - 1 below, which would wrap on an empty
    // list.
    if (widgets.empty())
        return Handled;
    if (widgets[current]->ProcessInput(key))
        return Handled;
    const auto last = static_cast<uint32_t>(widgets.size() - 1);
    int result = Handled;
    switch (key)
    {
    case Key::CtrlD:
    case KEY_DOWN:
        if (current != last)
        {
            // On the bottom row the window slides first, so that the next widget already holds a
            // visible field when it gets the focus.
            if (current == first + visibleCount - 1)
                moveUpList();
            activateNextField(true);
        }
        else
        {
            widgets[current]->SetActive(false);
            result = LeaveForward;
        }
        drawScrollBar();
        break;
    // Unlike the down key, Tab leaves the list from whichever row has the focus.
    case Key::Tab:
        widgets[current]->SetActive(false);
        result = LeaveForward;
        break;
    case Key::CtrlU:
    case KEY_UP:
        if (current > 0)
        {
            if (current == first)
                moveDownList();
            activateNextField(false);
        }
        else
        {
            widgets[current]->SetActive(false);
            result = LeaveBackward;
        }
        drawScrollBar();
        break;
    case KEY_BTAB:
        widgets[current]->SetActive(false);
        result = LeaveBackward;
        break;
    case Key::Enter:
    case Key::Space:
    case KEY_ENTER:
        if (auto* clickable = dynamic_cast<ClickableCliWidget*>(widgets[current]))
        {
            clickable->OnClicked();
            emit clickable->OnClick();
        }
        break;
    case Key::Backspace:
    case KEY_BACKSPACE:
        // Steps left, then deletes the character now under the cursor. At the start of the field
        // the step fails, and without the check the first character would be deleted instead.
        if (form && form_driver(form, REQ_PREV_CHAR) == E_OK)
            request(REQ_DEL_CHAR);
        break;
    case KEY_DC:
        request(REQ_DEL_CHAR);
        break;
    case KEY_LEFT:
        request(REQ_PREV_CHAR);
        break;
    case KEY_RIGHT:
        request(REQ_NEXT_CHAR);
        break;
    default:
        request(key);
        break;
    }
    refresh();
    return result;
}

void ListWidgetNavigationProcessor::activateNextField(bool forward)
{
    // Callers make sure a neighbour exists in that direction. The old widget is deactivated first
    // because an edit field hides the cursor when it loses focus, which would undo the cursor
    // shown by a newly focused one.
    const uint32_t old = current;
    current = forward ? old + 1 : old - 1;
    widgets[old]->SetActive(false);
    widgets[current]->SetActive(true);
    request(forward ? REQ_NEXT_FIELD : REQ_PREV_FIELD);
    request(REQ_END_LINE);
}

// Shifts every field by one widget, keeping one field per widget. With 5 widgets and 3 rows,
// widgets 0, 1, 2 show fields 0, 1, 2; after one turn towards the end widgets 1, 2, 3 hold them
// and widget 0 takes the last field. Each loop runs so that a field is read before its holder is
// overwritten, and the opposite turn restores the former state.
void ListWidgetNavigationProcessor::rotate(bool towardsEnd)
{
    const size_t n = widgets.size();
    if (towardsEnd)
    {
        fieldnode* aside = widgets[n - 1]->GetField();
        for (size_t i = n - 1; i >= 1; --i)
            widgets[i]->SetFieldInternalUse(widgets[i - 1]->GetField());
        widgets[0]->SetFieldInternalUse(aside);
    }
    else
    {
        fieldnode* aside = widgets[0]->GetField();
        for (size_t i = 1; i < n; ++i)
            widgets[i - 1]->SetFieldInternalUse(widgets[i]->GetField());
        widgets[n - 1]->SetFieldInternalUse(aside);
    }
}

void ListWidgetNavigationProcessor::placeVisibleRows()
{
    for (uint32_t k = 0; k < visibleCount; ++k)
        widgets[first + k]->SetPosition({ x, y + k * rowHeight });
}

void ListWidgetNavigationProcessor::moveUpList()
{
    // first stops at size minus visibleCount: with 5 widgets and 3 rows, at 2.
    if (first == widgets.size() - visibleCount)
        return;
    ++first;
    // Must go with the change of first. The fields still contain their former holders' text until
    // Refresh rewrites them.
    rotate(true);
    placeVisibleRows();
    Refresh();
}

void ListWidgetNavigationProcessor::moveDownList()
{
    if (first == 0)
        return;
    --first;
    rotate(false);
    placeVisibleRows();
    Refresh();
}

void ListWidgetNavigationProcessor::Refresh()
{
    for (uint32_t k = 0; k < visibleCount; ++k)
        widgets[first + k]->DrawWidget();
    drawScrollBar();
}

void ListWidgetNavigationProcessor::DrawWidget()
{
    current = 0;
    first = 0;
    Refresh();
}

void ListWidgetNavigationProcessor::drawScrollBar()
{
    const auto n = static_cast<uint32_t>(widgets.size());
    if (visibleCount >= n)
        return;
    for (uint32_t row = y; row < y + height; ++row)
        mvaddch(static_cast<int>(row), ScreenWidth, '|');
    // Multiplying before dividing keeps the position: row 3 of 5 with height 9 gives 27 / 5 = 5,
    // while 3 / 5 would be 0. As current is below n, the mark stays inside the bar.
    mvaddch(static_cast<int>(y + current * height / n), ScreenWidth, 'X');
    refresh();
}

int ListWidgetNavigationProcessor::ActivateFirstField()
{
    if (widgets.empty())
        return LeaveForward;
    widgets[current]->SetActive(false);
    current = 0;
    // Scrolls back without drawing at each step; the single Refresh afterwards draws the result.
    while (first > 0)
    {
        --first;
        rotate(false);
        placeVisibleRows();
    }
    Refresh();
    // Comes after Refresh, which would draw over the highlight.
    widgets[0]->SetActive(true);
    request(REQ_FIRST_FIELD);
    drawScrollBar();
    return Handled;
}

int ListWidgetNavigationProcessor::ActivateLastField()
{
    // Focus goes to the first row here too; only the code for an empty list differs, so the caller
    // keeps moving backwards.
    return ActivateFirstField() == LeaveForward ? LeaveBackward : Handled;
}

int ListWidgetNavigationProcessor::ActivateField(ActiveCliWidget* widget)
{
    const auto found = std::find(widgets.begin(), widgets.end(), widget);
    if (found == widgets.end())
        return LeaveForward;
    const auto index = static_cast<uint32_t>(found - widgets.begin());
    widgets[current]->SetActive(false);
    current = index;
    // At most one of the two loops does anything. With 3 rows, first 0 and index 4, the second
    // scrolls twice, until first is 2 and the window covers 2 to 4.
    while (index < first)
        moveDownList();
    while (index > first + visibleCount - 1)
        moveUpList();
    widgets[index]->SetActive(true);
    drawScrollBar();
    request(REQ_FIRST_FIELD);
    for (uint32_t i = 0; i < current; ++i)
        request(REQ_NEXT_FIELD);
    request(REQ_END_LINE);
    return Handled;
}

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

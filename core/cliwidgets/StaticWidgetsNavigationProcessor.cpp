/*
 * Moves the focus through a fixed list of widgets and keeps a curses form in step with it. The
 * index current names the focused widget, while the form holds the text cursor, so a move updates
 * both: the old widget is deactivated, the form gets a request, and the next enabled widget is
 * activated. Moving past either end returns a leave result, which tells the caller to pass the
 * focus on. Until one of the Activate methods has set active, the jump methods enter the list from
 * its near end.
 */
#include "StaticWidgetsNavigationProcessor.h"

#include "BasicWidgets.h"
#include "KeyCodes.h"

#include <form.h>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

StaticWidgetsNavigationProcessor::StaticWidgetsNavigationProcessor(
    const std::vector<ActiveCliWidget*>& list)
    : count(static_cast<uint32_t>(list.size()))
    , widgets(list)
{
    for (ActiveCliWidget* widget : widgets)
        fields.push_back(widget->GetField());
    // The form library expects an array ending in null and goes on using it, so the array is a
    // member that outlives the form.
    fields.push_back(nullptr);
    if (count > 0)
    {
        form = new_form(fields.data());
        if (form)
            post_form(form);
    }
}

StaticWidgetsNavigationProcessor::~StaticWidgetsNavigationProcessor()
{
    if (form)
    {
        // The library refuses to free a form that is still posted.
        unpost_form(form);
        free_form(form);
    }
}

void StaticWidgetsNavigationProcessor::request(int value)
{
    if (form)
        form_driver(form, value);
}

void StaticWidgetsNavigationProcessor::Synchronize()
{
    // The form library writes typed characters back to the field's buffer when it validates the
    // field.
    request(REQ_VALIDATION);
}

int StaticWidgetsNavigationProcessor::ProcessInput(int key)
{
    if (count == 0)
        return Handled;
    ActiveCliWidget* widget = widgets[current];
    // A disabled widget can be neither edited nor clicked, but the navigation keys below still
    // work on it.
    const bool enabled = active && !widget->IsDisabled();
    const bool edit = enabled && dynamic_cast<EditTextCliWidget*>(widget) != nullptr;
    auto* clickable = enabled ? dynamic_cast<ClickableCliWidget*>(widget) : nullptr;

    // The widget sees the key first and can consume it, navigation keys included.
    if (active && widget->ProcessInput(key))
        return Handled;

    switch (key)
    {
    case Key::Tab:
    case Key::CtrlD:
    case KEY_DOWN:
        return JumpToNextField();
    case KEY_RIGHT:
        if (!edit)
            return JumpToNextField();
        request(REQ_NEXT_CHAR);
        return Handled;
    case KEY_BTAB:
    case Key::CtrlU:
    case KEY_UP:
        return JumpToPreviousField();
    case KEY_LEFT:
        if (!edit)
            return JumpToPreviousField();
        request(REQ_PREV_CHAR);
        return Handled;
    case Key::Space:
        // Space presses a clickable widget like Enter; otherwise it goes to the form as a
        // character.
        if (!clickable)
        {
            request(key);
            return Handled;
        }
        [[fallthrough]];
    case Key::Enter:
    case KEY_ENTER:
        if (clickable)
        {
            clickable->OnClicked();
            emit clickable->OnClick();
        }
        return Handled;
    case Key::Backspace:
    case KEY_BACKSPACE:
        // Steps back, then deletes the character under the cursor. At the start of the field the
        // step fails, and without this check the first character would be deleted.
        if (edit && form && form_driver(form, REQ_PREV_CHAR) == E_OK)
            request(REQ_DEL_CHAR);
        return Handled;
    case KEY_DC:
        if (edit)
            request(REQ_DEL_CHAR);
        return Handled;
    default:
        if (edit)
            request(key);
        return Handled;
    }
}

int StaticWidgetsNavigationProcessor::JumpToNextField()
{
    if (!active)
        return ActivateFirstField();
    if (count == 0)
        return LeaveForward;
    if (current == count - 1)
    {
        widgets[current]->SetActive(false);
        return LeaveForward;
    }
    widgets[current]->SetActive(false);
    request(REQ_NEXT_FIELD);
    request(REQ_END_LINE);
    // Passes over disabled widgets but stops at the last one, so the index stays in range. From 0
    // with 1 and 2 disabled, i ends at 3; if 3 is disabled too, current stays there and the focus
    // leaves forward.
    uint32_t i = current + 1;
    while (widgets[i]->IsDisabled() && i < count - 1)
        ++i;
    current = i;
    if (widgets[i]->IsDisabled())
        return LeaveForward;
    widgets[i]->SetActive(true);
    return Handled;
}

int StaticWidgetsNavigationProcessor::JumpToPreviousField()
{
    if (!active)
        return ActivateLastField();
    if (count == 0)
        return LeaveBackward;
    if (current == 0)
    {
        widgets[0]->SetActive(false);
        return LeaveBackward;
    }
    widgets[current]->SetActive(false);
    request(REQ_PREV_FIELD);
    request(REQ_END_LINE);
    // current is above 0 here, so the subtraction cannot wrap.
    uint32_t i = current - 1;
    while (widgets[i]->IsDisabled() && i > 0)
        --i;
    current = i;
    if (widgets[i]->IsDisabled())
        return LeaveBackward;
    widgets[i]->SetActive(true);
    return Handled;
}

int StaticWidgetsNavigationProcessor::ActivateFirstField()
{
    if (count == 0)
        return LeaveForward;
    // current may still point at the widget focused earlier; it is deactivated before the index is
    // reset.
    widgets[current]->SetActive(false);
    current = 0;
    request(REQ_FIRST_FIELD);
    while (widgets[current]->IsDisabled() && current < count - 1)
        ++current;
    if (widgets[current]->IsDisabled())
        return LeaveForward;
    // The cursor goes after the text, so typing into an edit field appends to it.
    request(REQ_END_LINE);
    widgets[current]->SetActive(true);
    active = true;
    return Handled;
}

int StaticWidgetsNavigationProcessor::ActivateLastField()
{
    if (count == 0)
        return LeaveBackward;
    widgets[current]->SetActive(false);
    current = count - 1;
    request(REQ_LAST_FIELD);
    while (widgets[current]->IsDisabled() && current > 0)
        --current;
    if (widgets[current]->IsDisabled())
        return LeaveBackward;
    request(REQ_END_LINE);
    widgets[current]->SetActive(true);
    active = true;
    return Handled;
}

int StaticWidgetsNavigationProcessor::ActivateField(ActiveCliWidget* widget)
{
    // Searches before changing anything, so an unknown widget leaves the focus as it was.
    uint32_t index = 0;
    while (index < count && widgets[index] != widget)
        ++index;
    if (index == count)
        return LeaveForward;
    active = true;
    widgets[current]->SetActive(false);
    current = 0;
    request(REQ_FIRST_FIELD);
    // Disabled widgets advance current but send no request to the form: with just widget 1
    // disabled, reaching index 3 sends two next-field requests.
    while (current < index)
    {
        ++current;
        if (!widgets[current]->IsDisabled())
        {
            request(REQ_NEXT_FIELD);
            request(REQ_END_LINE);
        }
    }
    // A disabled target becomes current without being activated, and the call still reports
    // Handled.
    if (!widgets[index]->IsDisabled())
        widgets[index]->SetActive(true);
    return Handled;
}

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

/*
 * Draws passive texts straight onto the curses screen and sets up the focusable widgets, whose
 * looks live in a form field. Texts and headers only write to stdscr and leave the refresh to
 * others, while the check box and the edit field refresh on their own. The check box feeds its
 * mark into the base class drawing through GetFullText.
 */
#include "BasicWidgets.h"

#include <QString>

#include <cstring>
#include <form.h>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

TextCliWidget::TextCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
    uint32_t width)
    : CliWidget(position, std::move(text), width)
    , colorPair(colorPair)
{
}

void TextCliWidget::DrawWidget()
{
    // Before the terminal is set up there is nothing to draw on.
    if (!stdscr)
        return;
    // Paired with the attroff below; otherwise later writes to the screen would inherit this
    // colour.
    attron(COLOR_PAIR(colorPair));
    // Counted write: the text is never taken as a format.
    mvaddnstr(static_cast<int>(position.y), static_cast<int>(position.x), text.c_str(),
        static_cast<int>(text.size()));
    attroff(COLOR_PAIR(colorPair));
}

SeparatorCliWidget::SeparatorCliWidget(unsigned row)
    : TextCliWidget({ 0, row }, std::string(ScreenWidth, '-'), YellowOnBlack, ScreenWidth)
{
}

HeaderCliWidget::HeaderCliWidget(WidgetPosition position, std::string titleText)
    : CliWidget(position, titleText, ScreenWidth)
    , separator(position.y + 1)
    , title(position, titleText, WhiteOnBlack, ScreenWidth)
{
}

void HeaderCliWidget::DrawWidget()
{
    separator.DrawWidget();
    title.DrawWidget();
}

// The text is copied to the base, not moved, because the width argument reads text.size() and the
// order in which arguments are evaluated is unspecified. "Next" with width 0 gives a field of 4
// columns.
ButtonCliWidget::ButtonCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
    unsigned height, unsigned width)
    : ClickableCliWidget(position, text, colorPair, height,
        width == 0 ? static_cast<unsigned>(text.size()) : width)
{
    disabledColorPair = WhiteOnCyan;
    if (field)
        field_opts_off(field, O_EDIT);
}

CheckBoxCliWidget::CheckBoxCliWidget(const WidgetPosition& position, const std::string& text,
    ColorPair colorPair, unsigned height, unsigned width)
    : ClickableCliWidget(position, text, colorPair, height, width)
{
}

void CheckBoxCliWidget::OnClicked()
{
    // The mark flips before the base runs ClickCallback, so a callback that asks IsChecked sees
    // the new state.
    SetChecked(!checked);
    ClickableCliWidget::OnClicked();
}

uint32_t CheckBoxCliWidget::GetWidth()
{
    return width + static_cast<uint32_t>(std::strlen(checked ? checkedText : uncheckedText));
}

std::string CheckBoxCliWidget::GetFullText()
{
    return (checked ? checkedText : uncheckedText) + text;
}

void CheckBoxCliWidget::SetChecked(bool value)
{
    checked = value;
    if (field)
        set_field_buffer(field, 0, GetFullText().c_str());
    refresh();
}

EditTextCliWidget::EditTextCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
    unsigned height, unsigned width)
    : ActiveCliWidget(position, std::move(text), colorPair, height, width)
{
    // Replaces the whole option set. O_EDIT lets the form driver change the text, and leaving
    // O_STATIC out lets the input grow beyond the visible width.
    if (field)
        set_field_opts(field, O_VISIBLE | O_ACTIVE | O_PUBLIC | O_EDIT);
}

void EditTextCliWidget::DrawWidget()
{
    if (!field)
        return;
    set_field_fore(field, COLOR_PAIR(colorPair));
    set_field_back(field, COLOR_PAIR(colorPair));
    set_field_buffer(field, 0, text.c_str());
    refresh();
}

void EditTextCliWidget::SetActive(bool active)
{
    // Focus shows as the cursor alone (2 is very visible, 0 hidden). The field buffer is left
    // untouched, so typed text survives a change of focus.
    curs_set(active ? 2 : 0);
    refresh();
}

QString ReadFieldText(fieldnode* field)
{
    if (!field)
        return {};
    // Curses pads the buffer with blanks up to the field size, which is why the result is trimmed.
    const char* buffer = field_buffer(field, 0);
    return buffer ? QString::fromUtf8(buffer).trimmed() : QString();
}

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

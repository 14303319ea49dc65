/*
 * Holds the state shared by the terminal widgets and shows the focusable ones through a curses
 * form field. Drawing writes colours and GetFullText into the field and then refreshes; subclasses
 * change the look by overriding GetFullText or DrawWidget. A widget whose field could not be
 * created stays usable but shows nothing, since field access is guarded by a null check.
 */
#include "CliWidget.h"

#include <form.h>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

void InitColorsPairs()
{
    // The static initialiser runs the lambda once. Curses must already be initialised by then, and
    // start_color has to precede init_pair.
    static const bool InitColors = [] {
        start_color();
        // Row n defines pair n + 1, so the order must match ColorPair: row 2, yellow on black,
        // becomes pair 3, YellowOnBlack. Pair 0 is reserved by curses.
        const short pairs[12][2] = { { COLOR_WHITE, COLOR_BLACK }, { COLOR_BLACK, COLOR_WHITE },
            { COLOR_YELLOW, COLOR_BLACK }, { COLOR_BLACK, COLOR_YELLOW },
            { COLOR_WHITE, COLOR_BLUE }, { COLOR_BLUE, COLOR_WHITE }, { COLOR_BLUE, COLOR_BLACK },
            { COLOR_BLACK, COLOR_BLUE }, { COLOR_CYAN, COLOR_BLACK }, { COLOR_BLACK, COLOR_CYAN },
            { COLOR_WHITE, COLOR_CYAN }, { COLOR_CYAN, COLOR_WHITE } };
        for (short n = 0; n < 12; ++n)
            init_pair(n + 1, pairs[n][0], pairs[n][1]);
        return true;
    }();
    (void)InitColors;
}

CliWidget::CliWidget(WidgetPosition position, std::string text, uint32_t width)
    : position(position)
    , width(width)
    , text(std::move(text))
{
}

uint32_t CliWidget::GetWidth()
{
    return width;
}

void CliWidget::SetText(const std::string& value)
{
    text = value;
    DrawWidget();
}

std::string CliWidget::GetWidgetText()
{
    return text;
}

ActiveCliWidget::ActiveCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
    unsigned height, unsigned width)
    : CliWidget(position, std::move(text), width)
    , height(height)
    , colorPair(colorPair)
{
    // Curses takes the row before the column, hence y before x. The zeros ask for no off-screen
    // rows and no buffers besides buffer 0.
    field = new_field(static_cast<int>(height), static_cast<int>(width),
        static_cast<int>(position.y), static_cast<int>(position.x), 0, 0);
    if (!field)
        return;
    // Virtual dispatch is not yet that of a subclass here: the field gets the plain text.
    set_field_buffer(field, 0, GetFullText().c_str());
    // O_EDIT is left out, so the form driver refuses typed characters here; subclasses that accept
    // input must add it.
    set_field_opts(field, O_VISIBLE | O_ACTIVE | O_PUBLIC);
}

ActiveCliWidget::~ActiveCliWidget()
{
    // Curses refuses to free a field still connected to a form, so the form has to be freed before
    // its widgets are destroyed.
    if (field)
        free_field(field);
}

void ActiveCliWidget::DrawWidget()
{
    if (!field)
        return;
    const chtype attribute = COLOR_PAIR(disabled ? disabledColorPair : colorPair);
    set_field_fore(field, attribute);
    set_field_back(field, attribute);
    set_field_buffer(field, 0, GetFullText().c_str());
    refresh();
}

void ActiveCliWidget::SetActive(bool active)
{
    if (!active || disabled || !field)
    {
        DrawWidget();
        return;
    }
    set_field_fore(field, A_STANDOUT);
    set_field_buffer(field, 0, GetFullText().c_str());
    refresh();
}

bool ActiveCliWidget::ProcessInput(int)
{
    return false;
}

std::string ActiveCliWidget::GetFullText()
{
    return text;
}

void ActiveCliWidget::OnDisabled(bool) { }

void ActiveCliWidget::SetDisabled(bool value)
{
    // Ensures that OnDisabled fires only on a real change of state.
    if (value == disabled)
        return;
    disabled = value;
    if (field)
    {
        const chtype attribute = COLOR_PAIR(disabled ? disabledColorPair : colorPair);
        set_field_fore(field, attribute);
        set_field_back(field, attribute);
        if (disabled)
            field_opts_off(field, O_ACTIVE);
        else
            field_opts_on(field, O_ACTIVE);
    }
    OnDisabled(disabled);
    refresh();
}

ClickableCliWidget::ClickableCliWidget(WidgetPosition position, std::string text,
    ColorPair colorPair, unsigned height, unsigned width)
    : QObject(nullptr)
    , ActiveCliWidget(position, std::move(text), colorPair, height, width)
{
}

// Runs the callback only; the OnClick signal is emitted by the code that handles the key.
void ClickableCliWidget::OnClicked()
{
    if (ClickCallback && !disabled)
        ClickCallback();
}

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

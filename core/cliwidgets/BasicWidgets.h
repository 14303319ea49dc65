#pragma once

// The everyday widgets: passive texts drawn onto the standard screen, and the focusable
// button, check box and edit field.

#include "CliWidget.h"

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

// A coloured text written literally at its place; drawing never refreshes.
class TextCliWidget : public CliWidget
{
public:
    TextCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
        uint32_t width = ScreenWidth);

    void DrawWidget() override;
    ColorPair GetColorPair() const { return colorPair; }

protected:
    ColorPair colorPair;
};

// A full-width row of dashes.
class SeparatorCliWidget : public TextCliWidget
{
public:
    explicit SeparatorCliWidget(unsigned row);
};

// The screen title over a separator.
class HeaderCliWidget : public CliWidget
{
public:
    HeaderCliWidget(WidgetPosition position, std::string title);

    void DrawWidget() override;

private:
    SeparatorCliWidget separator;
    TextCliWidget title;
};

class ButtonCliWidget : public ClickableCliWidget
{
    Q_OBJECT

public:
    // A width of 0 takes the byte length of the text.
    ButtonCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
        unsigned height = 1, unsigned width = 0);
};

class CheckBoxCliWidget : public ClickableCliWidget
{
    Q_OBJECT

public:
    CheckBoxCliWidget(const WidgetPosition& position, const std::string& text, ColorPair colorPair,
        unsigned height, unsigned width);

    void OnClicked() override;
    uint32_t GetWidth() override;
    std::string GetFullText() override;

    void SetChecked(bool value);
    bool IsChecked() const { return checked; }

private:
    const char* checkedText = "[x] ";
    const char* uncheckedText = "[ ] ";
    bool checked = false;
};

// A one-line field the form library edits; its focus is the visible cursor.
class EditTextCliWidget : public ActiveCliWidget
{
public:
    EditTextCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
        unsigned height, unsigned width);

    void DrawWidget() override;
    void SetActive(bool active) override;
};

// Buffer 0 of a field, decoded as UTF-8 and trimmed at both ends.
QString ReadFieldText(fieldnode* field);

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

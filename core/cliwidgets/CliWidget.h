#pragma once

// Base classes of the terminal widgets: everything drawn at a place of the screen grid, the
// widgets that take the keyboard focus through a form field, and the ones the user activates.

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

struct fieldnode;

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

constexpr uint32_t ScreenWidth = 80;
constexpr uint32_t ScreenHeight = 24;

struct WidgetPosition
{
    uint32_t x = 0;
    uint32_t y = 0;
};

enum ColorPair : int
{
    WhiteOnBlack = 1,
    BlackOnWhite = 2,
    YellowOnBlack = 3,
    BlackOnYellow = 4,
    WhiteOnBlue = 5,
    BlueOnWhite = 6,
    BlueOnBlack = 7,
    BlackOnBlue = 8,
    CyanOnBlack = 9,
    BlackOnCyan = 10,
    WhiteOnCyan = 11,
    CyanOnWhite = 12
};

// Switches the terminal to colour and defines the twelve pairs; later calls do nothing.
void InitColorsPairs();

class CliWidget
{
public:
    CliWidget(WidgetPosition position, std::string text, uint32_t width);
    virtual ~CliWidget() = default;

    virtual void DrawWidget() = 0;
    virtual uint32_t GetWidth();
    // Replaces the text and redraws the widget at once.
    virtual void SetText(const std::string& text);
    virtual std::string GetWidgetText();

    WidgetPosition GetPosition() const { return position; }
    void SetPosition(WidgetPosition value) { position = value; }

protected:
    WidgetPosition position;
    uint32_t width;
    std::string text;
};

// A widget shown through one form field, which it creates and owns.
class ActiveCliWidget : public CliWidget
{
public:
    ActiveCliWidget(WidgetPosition position, std::string text, ColorPair colorPair, unsigned height,
        unsigned width);
    ~ActiveCliWidget() override;

    ActiveCliWidget(const ActiveCliWidget&) = delete;
    ActiveCliWidget& operator=(const ActiveCliWidget&) = delete;

    void DrawWidget() override;
    virtual void SetActive(bool active);
    // True when the widget consumed the key itself.
    virtual bool ProcessInput(int key);
    virtual std::string GetFullText();
    virtual void OnDisabled(bool disabled);

    void SetDisabled(bool disabled);
    bool IsDisabled() const { return disabled; }
    unsigned GetHeight() const { return height; }
    fieldnode* GetField() const { return field; }
    // Takes over another field without touching the old one (scrolling lists swap fields).
    void SetFieldInternalUse(fieldnode* value) { field = value; }

protected:
    bool disabled = false;
    unsigned height;
    fieldnode* field = nullptr;
    ColorPair colorPair;
    ColorPair disabledColorPair = CyanOnBlack;
};

class ClickableCliWidget : public QObject, public ActiveCliWidget
{
    Q_OBJECT

public:
    ClickableCliWidget(WidgetPosition position, std::string text, ColorPair colorPair,
        unsigned height, unsigned width);

    virtual void OnClicked();

    std::function<void()> ClickCallback;

signals:
    void OnClick();
};

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

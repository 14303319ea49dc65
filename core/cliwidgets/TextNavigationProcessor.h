#pragma once

// Read-only text views that take the focus in order to scroll.

#include "BasicWidgets.h"
#include "NavigationProcessor.h"

#include <QPair>
#include <QString>

#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

// Cuts each non-empty line of the text into pieces of exactly pieceWidth characters, the
// last one padded with spaces.
std::vector<QString> CutIntoRows(const QString& text, int pieceWidth);

// The scroll state and bar that both views share.
class ScrollingView : public IActiveWidgetsNavigationProcessor
{
public:
    int ProcessInput(int key) override;
    int ActivateFirstField() override;
    int ActivateLastField() override;
    int ActivateField(ActiveCliWidget* widget) override;
    virtual void DrawWidget() = 0;

    uint32_t GetFirst() const { return first; }
    uint32_t GetMaxFirst() const { return maxFirst; }

protected:
    ScrollingView(WidgetPosition position, uint32_t height);
    void setLineCount(size_t count);
    void drawScrollBar();
    void moveUpList();
    void moveDownList();

    uint32_t x;
    uint32_t y;
    uint32_t first = 0;
    uint32_t maxFirst = 0;
    uint32_t height;
};

class TextNavigationProcessor : public ScrollingView
{
public:
    TextNavigationProcessor(const WidgetPosition& position, const QString& text, unsigned width,
        unsigned height, ColorPair colorPair);

    void DrawWidget() override;
    const std::vector<std::string>& GetLines() const { return lines; }

private:
    std::vector<std::string> lines;
    ColorPair colorPair;
};

class TextWidgetNavigationProcessor : public ScrollingView
{
public:
    TextWidgetNavigationProcessor(const std::vector<TextCliWidget*>& widgets,
        WidgetPosition position, unsigned height);

    void DrawWidget() override;
    const std::vector<QPair<QString, ColorPair>>& GetLines() const { return lines; }

private:
    std::vector<TextCliWidget*> widgets;
    std::vector<QPair<QString, ColorPair>> lines;
};

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

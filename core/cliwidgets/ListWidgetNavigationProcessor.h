#pragma once

#include "CliWidget.h"
#include "NavigationProcessor.h"

#include <vector>

struct fieldnode;
struct formnode;

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

// A vertical list of focusable rows shown through a window that scrolls. Scrolling hands the
// fields of the fixed screen slots from row to row instead of moving fields.
class ListWidgetNavigationProcessor : public IActiveWidgetsNavigationProcessor
{
public:
    ListWidgetNavigationProcessor(const std::vector<ActiveCliWidget*>& widgets,
        WidgetPosition position, unsigned height);
    ~ListWidgetNavigationProcessor() override;

    ListWidgetNavigationProcessor(const ListWidgetNavigationProcessor&) = delete;
    ListWidgetNavigationProcessor& operator=(const ListWidgetNavigationProcessor&) = delete;

    int ProcessInput(int key) override;
    int ActivateFirstField() override;
    int ActivateLastField() override;
    int ActivateField(ActiveCliWidget* widget) override;
    virtual void DrawWidget();
    virtual void Refresh();

    void moveUpList();
    void moveDownList();

    uint32_t GetCurrent() const { return current; }
    uint32_t GetFirst() const { return first; }
    uint32_t GetVisibleCount() const { return visibleCount; }
    uint32_t GetRowHeight() const { return rowHeight; }

private:
    void activateNextField(bool forward);
    void drawScrollBar();
    void placeVisibleRows();
    void rotate(bool towardsEnd);
    void request(int value);

    uint32_t current = 0;
    uint32_t first = 0;
    uint32_t height;
    uint32_t rowHeight = 1;
    uint32_t visibleCount = 0;
    uint32_t x;
    uint32_t y;
    std::vector<ActiveCliWidget*> widgets;
    formnode* form = nullptr;
    std::vector<fieldnode*> fields;
};

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

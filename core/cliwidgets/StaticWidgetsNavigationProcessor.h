#pragma once

#include "NavigationProcessor.h"

#include <vector>

struct fieldnode;
struct formnode;

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

// A fixed set of focusable widgets in focus order, shown through one posted form.
class StaticWidgetsNavigationProcessor : public IActiveWidgetsNavigationProcessor
{
public:
    explicit StaticWidgetsNavigationProcessor(const std::vector<ActiveCliWidget*>& widgets);
    // Unposts and frees the form, so the widgets can free their fields afterwards.
    ~StaticWidgetsNavigationProcessor() override;

    StaticWidgetsNavigationProcessor(const StaticWidgetsNavigationProcessor&) = delete;
    StaticWidgetsNavigationProcessor& operator=(const StaticWidgetsNavigationProcessor&) = delete;

    int ProcessInput(int key) override;
    int ActivateFirstField() override;
    int ActivateLastField() override;
    int ActivateField(ActiveCliWidget* widget) override;

    int JumpToNextField();
    int JumpToPreviousField();

    // Moves what was typed into the current field to its buffer, for reading.
    void Synchronize();
    uint32_t GetCurrent() const { return current; }

private:
    void request(int value);

    uint32_t current = 0;
    bool active = false;
    uint32_t count;
    std::vector<ActiveCliWidget*> widgets;
    std::vector<fieldnode*> fields;
    formnode* form = nullptr;
};

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

#pragma once

// The focus of a screen moves over its navigation processors, each one area of the screen.

#include <cstdint>
#include <vector>

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {

class ActiveCliWidget;

// Results of every navigation operation.
enum NavigationResult : int
{
    Handled = 1,
    LeaveForward = 2,
    LeaveBackward = 3
};

class IActiveWidgetsNavigationProcessor
{
public:
    virtual ~IActiveWidgetsNavigationProcessor() = default;
    virtual int ProcessInput(int key) = 0;
    virtual int ActivateFirstField() = 0;
    virtual int ActivateLastField() = 0;
    virtual int ActivateField(ActiveCliWidget* widget) = 0;
};

// The processors of one screen in focus order (not owned) and the one with the focus.
class UserInputProcessor
{
public:
    virtual ~UserInputProcessor() = default;

    uint32_t current = 0;
    std::vector<IActiveWidgetsNavigationProcessor*> processors;
};

} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

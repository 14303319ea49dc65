#pragma once

namespace TarvoInstaller {
namespace Core {
namespace Sequence {

// An action that builds and runs a sequence of steps.
class IAction
{
public:
    virtual void Execute() = 0;
    virtual ~IAction() = default;
};

} // namespace Sequence
} // namespace Core
} // namespace TarvoInstaller

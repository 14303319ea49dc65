#pragma once

// Keys that arrive as plain character codes (the special keys are the curses KEY_ codes).

namespace TarvoInstaller {
namespace Core {
namespace CliWidgets {
namespace Key {

constexpr int CtrlD = 4;
constexpr int Tab = 9;
constexpr int Enter = 10;
constexpr int CtrlU = 21;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Backspace = 127;

} // namespace Key
} // namespace CliWidgets
} // namespace Core
} // namespace TarvoInstaller

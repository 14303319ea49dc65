#pragma once

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The text-interface sequences; a screen's flow member is Install until its owner writes it.
enum InstallFlow : int
{
    None = 0,
    Dashboard = 1,
    Install = 2,
    Remove = 3,
    Modify = 4,
    Repair = 5,
    Download = 6,
    Update = 7
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

// What a later layer keeps for a package (its component nodes and what they need); the
// package owns it and destroys it with itself.

namespace TarvoInstaller {
namespace InstallClient {

class IPackageContent
{
public:
    virtual ~IPackageContent() = default;
};

} // namespace InstallClient
} // namespace TarvoInstaller

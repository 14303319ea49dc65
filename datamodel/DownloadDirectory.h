#pragma once

// The folder that packages are downloaded into: one role-dependent path per platform.
// Only the Linux pair is ever chosen (GetPath).

#include "datamodel/RoleDependentData.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class DownloadDirectory
{
public:
    DownloadDirectory() = default;

    void SetLinuxPath(RoleDependentData<QString> const& value) { linuxPath = value; }
    void SetMacPath(RoleDependentData<QString> const& value) { macPath = value; }
    void SetWindowsPath(RoleDependentData<QString> const& value) { windowsPath = value; }

    RoleDependentData<QString> GetLinuxPath() const { return linuxPath; }
    RoleDependentData<QString> GetMacPath() const { return macPath; }
    RoleDependentData<QString> GetWindowsPath() const { return windowsPath; }
    // The pair of the platform the system runs on: the Linux one.
    RoleDependentData<QString> GetPath() const { return linuxPath; }

private:
    RoleDependentData<QString> linuxPath;
    RoleDependentData<QString> macPath;
    RoleDependentData<QString> windowsPath;
};

} // namespace DataModel
} // namespace TarvoInstaller

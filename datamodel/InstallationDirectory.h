#pragma once

// A component's installation directory: an id, one role-dependent path per platform and
// a fixed flag. Only the Linux pair is ever chosen (GetPath); the others are kept as read.

#include "datamodel/RoleDependentData.h"

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class InstallationDirectory
{
public:
    InstallationDirectory() = default;

    // Checked with CheckIdFormat first; a refused id throws and the id held stays.
    void SetId(QString const& value);
    void SetLinuxPath(RoleDependentData<QString> const& value) { linuxPath = value; }
    void SetMacPath(RoleDependentData<QString> const& value) { macPath = value; }
    void SetWindowsPath(RoleDependentData<QString> const& value) { windowsPath = value; }
    void SetFixed(bool const& value) { fixed = value; }

    QString GetId() const { return id; }
    RoleDependentData<QString> GetLinuxPath() const { return linuxPath; }
    RoleDependentData<QString> GetMacPath() const { return macPath; }
    RoleDependentData<QString> GetWindowsPath() const { return windowsPath; }
    bool GetFixed() const { return fixed; }
    // The pair of the platform the system runs on: the Linux one.
    RoleDependentData<QString> GetPath() const { return linuxPath; }

private:
    QString id;
    RoleDependentData<QString> linuxPath;
    RoleDependentData<QString> macPath;
    RoleDependentData<QString> windowsPath;
    bool fixed = false;
};

} // namespace DataModel
} // namespace TarvoInstaller

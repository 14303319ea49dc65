#pragma once

// One value for each role the installer can run in: per machine (the process has
// administrator rights) and per user. GetCurrent is the only read: it gives the value of
// the running process's role.

#include <QString>

namespace TarvoInstaller {
namespace DataModel {

namespace Detail {

// Whether the process runs per machine: Core::Utils::HasAdminRights, asked on the first
// call in the process and kept (thread-safe); later calls never ask again.
bool RunsPerMachine();

} // namespace Detail

template <typename T> class RoleDependentData
{
public:
    RoleDependentData() = default;

    void SetPerMachine(T const& value) { perMachine = value; }
    void SetPerUser(T const& value) { perUser = value; }

    // The value of the current role, unchanged even when it is empty and the other role
    // has one: there is no fallback between roles.
    T GetCurrent() const { return Detail::RunsPerMachine() ? perMachine : perUser; }

private:
    T perMachine{};
    T perUser{};
};

} // namespace DataModel
} // namespace TarvoInstaller

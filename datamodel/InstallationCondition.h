#pragma once

// A component manifest's installation requirements: the expression of its base, plus
// administrator rights, operating systems, host architectures and IDEs.

#include "datamodel/Condition.h"
#include "datamodel/Enumerations.h"
#include "datamodel/SupportedIDE.h"
#include "datamodel/SupportedOS.h"

#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class InstallationCondition : public Condition
{
public:
    InstallationCondition() = default;
    InstallationCondition(InstallationCondition const&) = default;
    InstallationCondition& operator=(InstallationCondition const&) = default;
    InstallationCondition(InstallationCondition&&) = default;
    InstallationCondition& operator=(InstallationCondition&&) = default;
    ~InstallationCondition() override;

    // Replaces the whole requirement: severity and both lists.
    void SetSupportedOperatingSystem(SupportedOperatingSystem const& value)
    {
        supportedOperatingSystem = value;
    }
    // Keyed on the value: a repeat is logged as a warning and dropped.
    void PushBackSupportedHostArchitecture(HostArchitecture const& architecture);
    // Keyed on the IDE and an equal version range: a repeat is logged and dropped.
    void PushBackSupportedIDE(SupportedIDE const& ide);
    void SetRequireAdminRights(bool const& value) { requireAdminRights = value; }

    SupportedOperatingSystem GetSupportedOperatingSystem() const
    {
        return supportedOperatingSystem;
    }
    QVector<HostArchitecture> GetSupportedHostArchitectures() const
    {
        return supportedHostArchitectures;
    }
    QVector<SupportedIDE> GetSupportedIDEs() const { return supportedIDEs; }
    bool GetRequireAdminRights() const { return requireAdminRights; }

private:
    SupportedOperatingSystem supportedOperatingSystem;
    QVector<HostArchitecture> supportedHostArchitectures;
    QVector<SupportedIDE> supportedIDEs;
    bool requireAdminRights = false;
};

} // namespace DataModel
} // namespace TarvoInstaller

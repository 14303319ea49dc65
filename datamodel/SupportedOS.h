#pragma once

// Operating-system requirements: systems named with a range of their versions, grouped
// into a supported and an unsupported list with the severity of a failed check. The
// operating-system prerequisite compares the display and family texts with the detected
// system letter for letter, so they are part of the behaviour.

#include "core/VersionRange.h"
#include "datamodel/Enumerations.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

// The family of an operating system, set together with it.
enum class OperatingSystemType : qint32
{
    Unknown = 0,
    Linux = 1,
    MacOS = 2,
    Windows = 3
};

class OperatingSystemDefinition
{
public:
    // Unknown system and family, every version.
    OperatingSystemDefinition();

    // Lower-cased and compared whole with "macos", "windowsclient", "windowsserver",
    // "centos", "debian", "fedora", "redhat", "ubuntu", "sles", "quentalinux",
    // "amazonlinux"; sets the system and its family. Any other name first sets both to
    // Unknown, then throws Core::LogicErrorException "Incorrect OS: " + name as given.
    void SetOperatingSystem(QString const& name);
    // Interval text of Core::VersionRange; the parser's exception passes and the range
    // held stays.
    void SetVersion(QString const& range);

    OperatingSystem GetOperatingSystem() const { return operatingSystem; }
    OperatingSystemType GetOperatingSystemType() const { return operatingSystemType; }
    Core::VersionRange GetVersion() const { return version; }

    // "macOS", "Windows Client", ..., "Amazon Linux"; "Unknown" outside the table.
    QString GetOperatingSystemString() const;
    // "Linux", "macOS", "Windows"; "Unknown" for anything else.
    QString GetOperatingSystemTypeString() const;
    // Display text, "-", the range's text form.
    QString ToString() const;

private:
    OperatingSystem operatingSystem = OperatingSystem::Unknown;
    OperatingSystemType operatingSystemType = OperatingSystemType::Unknown;
    Core::VersionRange version;
};

class SupportedOperatingSystem
{
public:
    SupportedOperatingSystem() = default;

    // This requirement knows critical and warning only: a value above 1 is stored as
    // Warning, anything else (critical with a retry included) as Critical.
    void SetType(PreRequisiteType const& type);
    // Keyed on the system and an equal version range: a duplicate is logged as a warning
    // and dropped, so the first stays. The two lists are independent.
    void PushBackSupportedOperatingSystem(OperatingSystemDefinition const& definition);
    void PushBackUnSupportedOperatingSystem(OperatingSystemDefinition const& definition);

    // Warning unless set otherwise.
    PreRequisiteType GetType() const { return type; }
    QVector<OperatingSystemDefinition> GetSupportedOperatingSystems() const { return supported; }
    QVector<OperatingSystemDefinition> GetUnSupportedOperatingSystems() const
    {
        return unsupported;
    }

private:
    PreRequisiteType type = PreRequisiteType::Warning;
    QVector<OperatingSystemDefinition> supported;
    QVector<OperatingSystemDefinition> unsupported;
};

} // namespace DataModel
} // namespace TarvoInstaller

/*
 * Translates operating-system names into a system and its family, and gathers such definitions
 * into supported and unsupported lists. One table drives both directions: SetOperatingSystem
 * searches it by name, GetOperatingSystemString by system value. Both lists use the same equality
 * rule, and their duplicate warnings describe the definition through ToString.
 */
#include "datamodel/SupportedOS.h"

#include "core/CoreException.h"
#include "datamodel/Helpers.h"
#include "datamodel/MatchAnyVersionRange.h"
#include "datamodel/RequirementTexts.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

// One known system: the lower-case name accepted as input, the values stored for it and the text
// shown. A name with capitals could never match, since the input is lowered before the comparison.
struct SystemRow
{
    char const* name;
    OperatingSystem system;
    OperatingSystemType family;
    char const* display;
};

// In the order in which names are compared.
SystemRow const systemRows[] = {
    { "macos", OperatingSystem::MacOS, OperatingSystemType::MacOS, "macOS" },
    { "windowsclient", OperatingSystem::WindowsClient, OperatingSystemType::Windows,
        "Windows Client" },
    { "windowsserver", OperatingSystem::WindowsServer, OperatingSystemType::Windows,
        "Windows Server" },
    { "centos", OperatingSystem::CentOS, OperatingSystemType::Linux, "CentOS" },
    { "debian", OperatingSystem::Debian, OperatingSystemType::Linux, "Debian" },
    { "fedora", OperatingSystem::Fedora, OperatingSystemType::Linux, "Fedora" },
    { "redhat", OperatingSystem::RedHat, OperatingSystemType::Linux, "Red Hat" },
    { "ubuntu", OperatingSystem::Ubuntu, OperatingSystemType::Linux, "Ubuntu" },
    { "sles", OperatingSystem::Sles, OperatingSystemType::Linux, "SUSE Linux Enterprise Server" },
    { "quentalinux", OperatingSystem::QuentaLinux, OperatingSystemType::Linux, "Quenta Linux" },
    { "amazonlinux", OperatingSystem::AmazonLinux, OperatingSystemType::Linux, "Amazon Linux" },
};

bool SameDefinition(OperatingSystemDefinition const& held, OperatingSystemDefinition const& added)
{
    // The family needs no comparison, because SetOperatingSystem sets it from the same row as the
    // system. Windows Client and Windows Server share a family but remain different definitions.
    return held.GetOperatingSystem() == added.GetOperatingSystem()
        && held.GetVersion() == added.GetVersion();
}

} // namespace

OperatingSystemDefinition::OperatingSystemDefinition()
    : version(MatchAnyVersionRange())
{
}

void OperatingSystemDefinition::SetOperatingSystem(QString const& name)
{
    QString const lowered = name.toLower();
    for (SystemRow const& row : systemRows)
    {
        if (lowered == QLatin1String(row.name))
        {
            // System and family change together, here and on refusal, so they never describe
            // different rows. The version range is left as it was.
            operatingSystem = row.system;
            operatingSystemType = row.family;
            return;
        }
    }
    // A refused name leaves no trace of an earlier system.
    operatingSystem = OperatingSystem::Unknown;
    operatingSystemType = OperatingSystemType::Unknown;
    throw Core::LogicErrorException(QString::fromUtf8(Texts::incorrectOS) + name);
}

void OperatingSystemDefinition::SetVersion(QString const& range)
{
    // The range is built completely before the assignment, so a text that the parser refuses does
    // not disturb the one held.
    version = Core::VersionRange(range);
}

QString OperatingSystemDefinition::GetOperatingSystemString() const
{
    for (SystemRow const& row : systemRows)
    {
        if (row.system == operatingSystem)
            return QString::fromLatin1(row.display);
    }
    // Reached for Unknown, which has no row, and for a system value added to the enumeration
    // without one.
    return QStringLiteral("Unknown");
}

QString OperatingSystemDefinition::GetOperatingSystemTypeString() const
{
    switch (operatingSystemType)
    {
    case OperatingSystemType::Linux:
        return QStringLiteral("Linux");
    case OperatingSystemType::MacOS:
        return QStringLiteral("macOS");
    case OperatingSystemType::Windows:
        return QStringLiteral("Windows");
    default:
        return QStringLiteral("Unknown");
    }
}

QString OperatingSystemDefinition::ToString() const
{
    // For Debian this gives "Debian-" followed by the range text.
    return GetOperatingSystemString() + QLatin1Char('-') + version.ToString();
}

void SupportedOperatingSystem::SetType(PreRequisiteType const& value)
{
    // Compares the numeric value, so the result depends on how PreRequisiteType is numbered: 2
    // becomes Warning, while 1 and 0 become Critical. Renumbering the enumeration would change the
    // outcome here.
    type = static_cast<qint32>(value) > 1 ? PreRequisiteType::Warning : PreRequisiteType::Critical;
}

void SupportedOperatingSystem::PushBackSupportedOperatingSystem(
    OperatingSystemDefinition const& definition)
{
    // Debian with two different ranges gives two entries; only an equal range counts as a repeat.
    PushBackKeyed(supported, definition, SameDefinition, [&definition] {
        return QString::fromUtf8(Texts::duplicateSupportedOS).arg(definition.ToString());
    });
}

void SupportedOperatingSystem::PushBackUnSupportedOperatingSystem(
    OperatingSystemDefinition const& definition)
{
    // Checked against the unsupported list alone, so a definition already in the supported list is
    // still added here without a warning.
    PushBackKeyed(unsupported, definition, SameDefinition, [&definition] {
        return QString::fromUtf8(Texts::duplicateUnSupportedOS).arg(definition.ToString());
    });
}

} // namespace DataModel
} // namespace TarvoInstaller

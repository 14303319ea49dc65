/*
 * Adds host architectures and IDEs to a component's installation requirements, comparing each
 * addition with the entries already held so that the first one stays.
 */
#include "datamodel/InstallationCondition.h"

#include "datamodel/Helpers.h"
#include "datamodel/RequirementTexts.h"

namespace TarvoInstaller {
namespace DataModel {

InstallationCondition::~InstallationCondition() = default;

void InstallationCondition::PushBackSupportedHostArchitecture(HostArchitecture const& architecture)
{
    PushBackKeyed(
        supportedHostArchitectures, architecture,
        [](HostArchitecture held, HostArchitecture added) { return held == added; },
        [architecture] {
            return QString::fromUtf8(Texts::duplicateConditionHostArchitecture)
                .arg(static_cast<qint32>(architecture));
        });
}

void InstallationCondition::PushBackSupportedIDE(SupportedIDE const& ide)
{
    PushBackKeyed(supportedIDEs, ide, IsSameSupportedIDE, [&ide] {
        // Both placeholders are filled in one call that takes strings, hence the number
        // conversion; a "%1" inside the first argument is not replaced again.
        return QString::fromUtf8(Texts::duplicateConditionSupportedIDE)
            .arg(ide.GetVersion().ToString(), QString::number(static_cast<qint32>(ide.GetIDE())));
    });
}

} // namespace DataModel
} // namespace TarvoInstaller

/*
 * Fills the records of plug-in installs and removals; the Visual Studio variants add a list of IDE
 * versions to what they inherit. Version and range texts are parsed into a temporary before the
 * assignment, so a throwing parse leaves the record unchanged.
 */
#include "datamodel/IntegrationActions.h"

#include "datamodel/Helpers.h"
#include "datamodel/IDEKeyedLists_p.h"
#include "datamodel/IDETexts.h"
#include "datamodel/MatchAnyVersionRange.h"

namespace TarvoInstaller {
namespace DataModel {

using Detail::PushBackVersionKeyed;

ActionInstall::~ActionInstall() = default;

void ActionInstall::SetVersion(QString const& text)
{
    version = Core::Version(text);
}

void ActionInstall::PushBackPluginDependency(PluginDependency const& dependency)
{
    // The lambda holds the dependency by reference, so it may run only during this call; its text
    // names both the action and the plug-in.
    PushBackKeyed(pluginDependencies, dependency, Detail::SamePluginReference, [this, &dependency] {
        return QString::fromUtf8(Texts::duplicateActionPluginDependency)
            .arg(id, dependency.GetId());
    });
}

ActionRemove::ActionRemove()
    : version(MatchAnyVersionRange())
{
}

ActionRemove::~ActionRemove() = default;

void ActionRemove::SetVersionRange(QString const& range)
{
    version = Core::VersionRange(range);
}

VSActionInstall::~VSActionInstall() = default;

void VSActionInstall::PushBackVSVersion(QString const& text)
{
    PushBackVersionKeyed(vsVersions, text, Texts::duplicateVsActionInstallVersion, GetId());
}

VSActionRemove::~VSActionRemove() = default;

void VSActionRemove::PushBackVSVersion(QString const& text)
{
    PushBackVersionKeyed(vsVersions, text, Texts::duplicateVsActionRemoveVersion, GetId());
}

} // namespace DataModel
} // namespace TarvoInstaller

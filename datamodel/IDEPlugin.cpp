/*
 * Fills and reads the IDE plug-in package records. Ids and versions are checked or parsed before
 * they are stored, and list additions go through keyed push-backs that log and drop a repeat.
 * Conditions are held as bare expression strings and rebuilt on reading. The Eclipse and Visual
 * Studio kinds add a second version syntax and a version list to the common record.
 */
#include "datamodel/IDEPlugin.h"

#include "core/CoreException.h"
#include "datamodel/Helpers.h"
#include "datamodel/IDEKeyedLists_p.h"
#include "datamodel/IDETexts.h"
#include "datamodel/MatchAnyVersionRange.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

// Builds a fresh Condition on each read, so a derived condition given to a setter comes back as a
// plain one.
Condition WithExpression(QString const& expression)
{
    Condition condition;
    condition.SetExpression(expression);
    return condition;
}

} // namespace

PluginDependency::PluginDependency()
    : version(MatchAnyVersionRange())
{
}

void PluginDependency::SetId(QString const& value)
{
    // Has to come before the assignment: it throws on a bad id, and the old one must survive.
    CheckIdFormat(value);
    id = value;
}

void PluginDependency::SetVersion(QString const& range)
{
    version = Core::VersionRange(range);
}

IDEPlugin::~IDEPlugin() = default;

QString IDEPlugin::GetId() const
{
    return id;
}

Core::Version IDEPlugin::GetVersion() const
{
    return version;
}

QString IDEPlugin::GetFileName() const
{
    return fileName;
}

QString IDEPlugin::GetDisplayName() const
{
    return displayName;
}

QVector<PluginDependency> IDEPlugin::GetDependencies() const
{
    return dependencies;
}

Condition IDEPlugin::GetInstallationCondition() const
{
    return WithExpression(installationCondition);
}

Condition IDEPlugin::GetRemoveCondition() const
{
    return WithExpression(removeCondition);
}

QVector<PluginDependency> IDEPlugin::GetDeprecatedPackages() const
{
    return deprecatedPackages;
}

void IDEPlugin::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

void IDEPlugin::SetVersion(QString const& text)
{
    StoreVersion(Core::Version(text));
}

void IDEPlugin::SetFileName(QString const& value)
{
    fileName = value;
}

void IDEPlugin::SetDisplayName(QString const& value)
{
    displayName = value;
}

void IDEPlugin::PushBackDependency(PluginDependency const& dependency)
{
    // The same id with two different ranges makes two entries: [1.0,2.0) and [2.0,3.0) both stay.
    // The lambda runs inside this call and only for a duplicate, so capturing by reference is
    // enough.
    PushBackKeyed(dependencies, dependency, Detail::SamePluginReference, [this, &dependency] {
        return QString::fromUtf8(Texts::duplicatePluginDependency).arg(GetId(), dependency.GetId());
    });
}

void IDEPlugin::SetInstallationCondition(Condition const& condition)
{
    installationCondition = condition.GetExpression();
}

void IDEPlugin::SetRemoveCondition(Condition const& condition)
{
    removeCondition = condition.GetExpression();
}

void IDEPlugin::PushBackDeprecatedPackage(PluginDependency const& package)
{
    PushBackKeyed(deprecatedPackages, package, Detail::SamePluginReference, [this, &package] {
        return QString::fromUtf8(Texts::duplicateDeprecatedPackage)
            .arg(GetId(), package.GetId(), package.GetVersion().ToString());
    });
}

EclipsePackage::~EclipsePackage() = default;

void EclipsePackage::SetVersion(QString const& text)
{
    Core::Version parsed;
    try
    {
        // Only a LogicErrorException leads to the conversion below; any other exception leaves the
        // method.
        parsed = Core::Version(text);
    }
    catch (Core::LogicErrorException const&)
    {
        // Eclipse writes qualifiers as a fourth dotted part (4.7.0.I20170612-0950).
        parsed = Core::Version::ConvertFromEclipseVersion(text);
    }
    StoreVersion(parsed);
}

VSIXPackage::~VSIXPackage() = default;

void VSIXPackage::PushBackVSVersion(QString const& text)
{
    // The warning names the package by its current id, so a duplicate added before SetId is logged
    // with an empty one.
    Detail::PushBackVersionKeyed(vsVersions, text, Texts::duplicateVsixVersion, GetId());
}

} // namespace DataModel
} // namespace TarvoInstaller

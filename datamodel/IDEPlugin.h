#pragma once

// IDE plug-in packages that a component brings along: the common record, its Eclipse and
// Visual Studio kinds, and the reference to another plug-in by id and version range.

#include "core/Version.h"
#include "core/VersionRange.h"
#include "datamodel/Certificate.h"
#include "datamodel/Condition.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

// Another plug-in by id and version range (match-any by default).
class PluginDependency
{
public:
    PluginDependency();

    // Checked with CheckIdFormat: a refused id throws Core::LogicErrorException
    // "Incorrect id format: " + id and the id held stays.
    void SetId(QString const& value);
    // A range in interval notation, parsed first: a bad text throws and the range stays.
    void SetVersion(QString const& range);

    QString GetId() const { return id; }
    Core::VersionRange GetVersion() const { return version; }

private:
    QString id;
    Core::VersionRange version;
};

class IDEPlugin
{
public:
    IDEPlugin() = default;
    IDEPlugin(IDEPlugin const&) = default;
    IDEPlugin& operator=(IDEPlugin const&) = default;
    IDEPlugin(IDEPlugin&&) = default;
    IDEPlugin& operator=(IDEPlugin&&) = default;
    virtual ~IDEPlugin();

    virtual QString GetId() const;
    virtual Core::Version GetVersion() const;
    virtual QString GetFileName() const;
    virtual QString GetDisplayName() const;
    virtual QVector<PluginDependency> GetDependencies() const;
    virtual Condition GetInstallationCondition() const;
    virtual Condition GetRemoveCondition() const;
    virtual QVector<PluginDependency> GetDeprecatedPackages() const;

    // Checked with CheckIdFormat, as PluginDependency::SetId.
    virtual void SetId(QString const& value);
    // One version, parsed first: a bad text throws and the version stays.
    virtual void SetVersion(QString const& text);
    virtual void SetFileName(QString const& value);
    virtual void SetDisplayName(QString const& value);
    // Keyed on id and range: an equal entry is dropped with a warning.
    virtual void PushBackDependency(PluginDependency const& dependency);
    // Only the expression is kept.
    virtual void SetInstallationCondition(Condition const& condition);
    virtual void SetRemoveCondition(Condition const& condition);
    // Keyed on id and range, separately from the dependencies.
    virtual void PushBackDeprecatedPackage(PluginDependency const& package);

protected:
    // For kinds that parse version texts their own way.
    void StoreVersion(Core::Version const& value) { version = value; }

private:
    QString id;
    Core::Version version;
    QString fileName;
    QString displayName;
    QVector<PluginDependency> dependencies;
    QString installationCondition;
    QString removeCondition;
    QVector<PluginDependency> deprecatedPackages;
};

// An Eclipse plug-in package: its version also accepts Eclipse-style texts.
class EclipsePackage : public IDEPlugin
{
public:
    EclipsePackage() = default;
    EclipsePackage(EclipsePackage const&) = default;
    EclipsePackage& operator=(EclipsePackage const&) = default;
    EclipsePackage(EclipsePackage&&) = default;
    EclipsePackage& operator=(EclipsePackage&&) = default;
    ~EclipsePackage() override;

    // The version syntax first; a text it refuses is converted as an Eclipse version
    // (4.7.0.I20170612-0950 gives 4.7.0 with that release). Only a text that both refuse
    // throws (the conversion's Core::LogicErrorException), and the version stays.
    void SetVersion(QString const& text) override;
};

// A Visual Studio extension package with its certificate file names and the Visual
// Studio versions it is meant for.
class VSIXPackage : public IDEPlugin, public Certificate
{
public:
    VSIXPackage() = default;
    VSIXPackage(VSIXPackage const&) = default;
    VSIXPackage& operator=(VSIXPackage const&) = default;
    VSIXPackage(VSIXPackage&&) = default;
    VSIXPackage& operator=(VSIXPackage&&) = default;
    ~VSIXPackage() override;

    // Parsed first; a version equal to one held (metadata ignored) is dropped with a
    // warning.
    void PushBackVSVersion(QString const& text);
    QVector<Core::Version> GetVSVersions() const { return vsVersions; }

private:
    QVector<Core::Version> vsVersions;
};

} // namespace DataModel
} // namespace TarvoInstaller

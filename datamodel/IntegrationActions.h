#pragma once

// The IDE plug-in operations that a session manifest records: Eclipse plug-ins to install
// or remove, and the same for Visual Studio extensions with the versions concerned.

#include "core/Version.h"
#include "core/VersionRange.h"
#include "datamodel/IDEPlugin.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class ActionInstall
{
public:
    ActionInstall() = default;
    ActionInstall(ActionInstall const&) = default;
    ActionInstall& operator=(ActionInstall const&) = default;
    ActionInstall(ActionInstall&&) = default;
    ActionInstall& operator=(ActionInstall&&) = default;
    virtual ~ActionInstall();

    // Stored unchecked: the session repeats what an earlier, checked manifest said.
    void SetId(QString const& value) { id = value; }
    void SetFileName(QString const& value) { fileName = value; }
    // One version, parsed first: a bad text throws and the version stays.
    void SetVersion(QString const& text);
    // Keyed on id and range: an equal entry is dropped with a warning.
    void PushBackPluginDependency(PluginDependency const& dependency);

    QString GetId() const { return id; }
    QString GetFileName() const { return fileName; }
    Core::Version GetVersion() const { return version; }
    QVector<PluginDependency> GetPluginDependencies() const { return pluginDependencies; }

private:
    QString id;
    QString fileName;
    Core::Version version;
    QVector<PluginDependency> pluginDependencies;
};

class ActionRemove
{
public:
    // Removes every version until a range is set.
    ActionRemove();
    ActionRemove(ActionRemove const&) = default;
    ActionRemove& operator=(ActionRemove const&) = default;
    ActionRemove(ActionRemove&&) = default;
    ActionRemove& operator=(ActionRemove&&) = default;
    virtual ~ActionRemove();

    // Stored unchecked.
    void SetId(QString const& value) { id = value; }
    // A range in interval notation, parsed first: a bad text throws and the range stays.
    void SetVersionRange(QString const& range);

    QString GetId() const { return id; }
    Core::VersionRange GetVersion() const { return version; }

private:
    QString id;
    Core::VersionRange version;
};

class VSActionInstall : public ActionInstall
{
public:
    VSActionInstall() = default;
    VSActionInstall(VSActionInstall const&) = default;
    VSActionInstall& operator=(VSActionInstall const&) = default;
    VSActionInstall(VSActionInstall&&) = default;
    VSActionInstall& operator=(VSActionInstall&&) = default;
    ~VSActionInstall() override;

    // Parsed first; a version equal to one held (metadata ignored) is dropped with a
    // warning.
    void PushBackVSVersion(QString const& text);
    QVector<Core::Version> GetVSVersions() const { return vsVersions; }

private:
    QVector<Core::Version> vsVersions;
};

class VSActionRemove : public ActionRemove
{
public:
    VSActionRemove() = default;
    VSActionRemove(VSActionRemove const&) = default;
    VSActionRemove& operator=(VSActionRemove const&) = default;
    VSActionRemove(VSActionRemove&&) = default;
    VSActionRemove& operator=(VSActionRemove&&) = default;
    ~VSActionRemove() override;

    // As VSActionInstall::PushBackVSVersion.
    void PushBackVSVersion(QString const& text);
    QVector<Core::Version> GetVSVersions() const { return vsVersions; }

private:
    QVector<Core::Version> vsVersions;
};

} // namespace DataModel
} // namespace TarvoInstaller

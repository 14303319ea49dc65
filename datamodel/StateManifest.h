#pragma once

// The state kept beside a cached package: the format version, when the installation was
// made and last changed, its named settings and the state of every package installed
// with it. Holds what was read; the file is written elsewhere with the same keys.

#include "core/Version.h"
#include "datamodel/Manifest.h"
#include "datamodel/PackageState.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class StateManifest : public Manifest
{
public:
    // Kind statemanifest, null version and dates, no settings, no packages.
    StateManifest();

    // Parsed into a Core::Version first; a bad text throws and the version stays.
    void SetManifestVersion(QString const& text);
    // ISO 8601 date, optionally with a time; a text that gives no valid date-time throws
    // Core::LogicErrorException "Incorrect install date: " (or "modify") + text and the
    // date held stays.
    void SetInstallDate(QString const& text);
    void SetModifyDate(QString const& text);
    // A name already set takes the new value, with a warning naming both values.
    void PushBackSetting(QString const& name, QString const& value);
    // A state equal to one held in id, version (metadata ignored) and language is dropped
    // with a warning; the first one stays.
    void PushBackPackage(PackageState const& state);

    Core::Version GetManifestVersion() const { return manifestVersion; }
    QDateTime GetInstallDate() const { return installDate; }
    QDateTime GetModifyDate() const { return modifyDate; }
    // ISO 8601; empty for a null date.
    QString GetInstallDateString() const;
    QString GetModifyDateString() const;
    QHash<QString, QString> GetSettings() const { return settings; }
    QVector<PackageState> GetPackages() const { return packages; }

private:
    Core::Version manifestVersion;
    QDateTime installDate;
    QDateTime modifyDate;
    QHash<QString, QString> settings;
    QVector<PackageState> packages;
};

} // namespace DataModel
} // namespace TarvoInstaller

#pragma once

// The unsigned manifests of a test installer set-up below one root folder: the installer in
// "installer", its caches in "installercache" and "downloadcache", the package-manager
// program in "pm" with its database and package cache in "pm/db".

#include <QByteArray>
#include <QDir>
#include <QJsonObject>
#include <QString>

namespace TarvoInstaller {
namespace Test {
namespace SetupManifests {

// A location record with the same value for both installation roles.
QJsonObject Roles(const QString& value);

// A fixed installation-folder record.
QJsonObject Locations(const QString& value, const char* id);

// The installer manifest with one payload, the installer program's file.
QJsonObject Installer(const QDir& root, const char* installerId, const QString& payloadName,
    const QByteArray& payload);

// The package-manager manifest for the program's bytes at "pm/tarvo-packagemanager".
QJsonObject PackageManager(const QDir& root, const QByteArray& program);

// Where the package-manager manifest puts the database.
QString DatabasePath(const QDir& root);

} // namespace SetupManifests
} // namespace Test
} // namespace TarvoInstaller

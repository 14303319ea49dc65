/*
 * Builds the JSON manifests of an installer and its package manager, with all paths derived from
 * one root folder. Roles and Locations shape the location records that both manifests embed, and
 * the checksums are computed from the bytes the caller passes in. Nothing is written to disk:
 * callers place the files and save the objects themselves.
 */
#include "tests/support/SetupManifests.h"

#include "tests/support/FileHelpers.h"

#include <QJsonArray>

namespace TarvoInstaller {
namespace Test {
namespace SetupManifests {

QJsonObject Roles(const QString& value)
{
    // Both roles get the same path, so a test finds its files in one place whichever role is used.
    return QJsonObject{ { "perMachine", value }, { "perUser", value } };
}

QJsonObject Locations(const QString& value, const char* id)
{
    return QJsonObject{ { "id", id }, { "linux", Roles(value) }, { "fixed", true } };
}

QJsonObject Installer(const QDir& root, const char* installerId, const QString& payloadName,
    const QByteArray& payload)
{
    // The package entry repeats the id, version, type and installation folder that PackageManager
    // writes; change them in both places together.
    return QJsonObject{
        { "id", installerId },
        { "version", "2.5.0" },
        { "type", "installer" },
        { "logFolderPrefix", "tarvo_sample_installer" },
        { "adminRightsRequired", false },
        { "installDir", Locations(root.filePath("installer"), "installer.dir") },
        { "installerCacheLocation", Roles(root.filePath("installercache")) },
        { "downloadCacheLocation", Roles(root.filePath("downloadcache")) },
        { "payloads",
            QJsonArray{
                QJsonObject{ { "fileName", payloadName }, { "sha256", Sha256Hex(payload) } } } },
        { "packages",
            QJsonArray{ QJsonObject{ { "id", "tarvo.packagemanager" }, { "version", "1.0.0" },
                { "type", "packagemanager" },
                { "installDir", Locations(root.filePath("pm"), "pm.dir") } } } },
    };
}

QJsonObject PackageManager(const QDir& root, const QByteArray& program)
{
    // The checksum describes exactly the given bytes, so a test that changes the program needs a
    // new manifest to match it.
    return QJsonObject{
        { "id", "tarvo.packagemanager" },
        { "version", "1.0.0" },
        { "type", "packagemanager" },
        { "logFolderPrefix", "tarvo_pm" },
        { "installDir", Locations(root.filePath("pm"), "pm.dir") },
        { "dataBaseLocation", Roles(DatabasePath(root)) },
        { "unifiedPackagesCacheLocation", Roles(root.filePath("pm/db/packages")) },
        { "payloads",
            QJsonArray{ QJsonObject{ { "fileName", "tarvo-packagemanager" },
                { "sha256", Sha256Hex(program) } } } },
    };
}

QString DatabasePath(const QDir& root)
{
    // Shared with the manifest above, so a test that opens the database and the manifest that
    // names it cannot drift apart.
    return root.filePath("pm/db/packagemanager.db");
}

} // namespace SetupManifests
} // namespace Test
} // namespace TarvoInstaller

#pragma once

// The nineteen manifest kinds and the names that the JSON key "type" carries.

#include <QHash>
#include <QString>

namespace TarvoInstaller {
namespace DataModel {

enum class ManifestType : qint32
{
    Component = 0,
    Product = 1,
    Bootstrapper = 2,
    Installer = 3,
    PackageManager = 4,
    ChannelManifest = 5,
    ContentManifest = 6,
    CupFileManifest = 7,
    PackageManifest = 8,
    SessionManifest = 9,
    StateManifest = 10,
    Cup = 11,
    Exe = 12,
    Msi = 13,
    Rpm = 14,
    Tgz = 15,
    Zip = 16,
    FileListManifest = 17,
    DownloadConfig = 18
};

class ManifestTypeMapper
{
public:
    // Exactly the nineteen name-to-kind pairs, each kind once.
    static QHash<QString, ManifestType> const& StrToManifestTypeMapping();
    // Exact, case-sensitive; an unknown name throws Core::CoreException.
    static ManifestType FromString(QString const& name);
    // A value without a name throws Core::CoreException.
    static QString ToString(ManifestType type);
};

} // namespace DataModel
} // namespace TarvoInstaller

/*
 * Translates manifest kinds to and from their JSON names. Both directions read one table, so a
 * name that FromString accepts is also the one ToString gives back for that kind.
 */
#include "datamodel/ManifestType.h"

#include "datamodel/DataModelTexts.h"
#include "datamodel/Enumerations.h"

namespace TarvoInstaller {
namespace DataModel {

QHash<QString, ManifestType> const& ManifestTypeMapper::StrToManifestTypeMapping()
{
    // Built on the first call, which C++ makes thread-safe, and shared afterwards, so the returned
    // reference stays valid between calls. A new enumerator needs a row here, or ToString throws
    // for it; a second name for one kind would leave the reverse lookup ambiguous.
    static QHash<QString, ManifestType> const table{
        { QStringLiteral("component"), ManifestType::Component },
        { QStringLiteral("product"), ManifestType::Product },
        { QStringLiteral("bootstrapper"), ManifestType::Bootstrapper },
        { QStringLiteral("installer"), ManifestType::Installer },
        { QStringLiteral("packagemanager"), ManifestType::PackageManager },
        { QStringLiteral("channelmanifest"), ManifestType::ChannelManifest },
        { QStringLiteral("contentmanifest"), ManifestType::ContentManifest },
        { QStringLiteral("cupfilemanifest"), ManifestType::CupFileManifest },
        { QStringLiteral("packagemanifest"), ManifestType::PackageManifest },
        { QStringLiteral("sessionmanifest"), ManifestType::SessionManifest },
        { QStringLiteral("statemanifest"), ManifestType::StateManifest },
        { QStringLiteral("cup"), ManifestType::Cup },
        { QStringLiteral("exe"), ManifestType::Exe },
        { QStringLiteral("msi"), ManifestType::Msi },
        { QStringLiteral("rpm"), ManifestType::Rpm },
        { QStringLiteral("tgz"), ManifestType::Tgz },
        { QStringLiteral("zip"), ManifestType::Zip },
        { QStringLiteral("filelistmanifest"), ManifestType::FileListManifest },
        { QStringLiteral("downloadconfig"), ManifestType::DownloadConfig },
    };
    return table;
}

ManifestType ManifestTypeMapper::FromString(QString const& name)
{
    // Names must match the table's lower-case spelling: "msi" gives Msi, while "MSI" is unknown
    // and throws.
    return EnumFromName(StrToManifestTypeMapping(), name, Texts::unknownManifestType);
}

QString ManifestTypeMapper::ToString(ManifestType type)
{
    return EnumToName(StrToManifestTypeMapping(), type, Texts::missingManifestType);
}

} // namespace DataModel
} // namespace TarvoInstaller

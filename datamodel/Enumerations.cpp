/*
 * Turns the names used in manifests into enumerators and back. Both directions of a mapper read
 * the same table, so they cannot disagree, and a name or value absent from it ends in
 * ThrowEnumMappingError. InstallationState has just its table here, without a mapper class.
 */
#include "datamodel/Enumerations.h"

#include "core/CoreException.h"
#include "datamodel/DataModelTexts.h"

namespace TarvoInstaller {
namespace DataModel {

void ThrowEnumMappingError(char const* text, QString const& argument)
{
    // Control never comes back from here, so callers may read their iterator right after the end
    // check without an else branch.
    throw Core::CoreException(QString::fromUtf8(text).arg(argument));
}

QHash<QString, ExecutionType> const& ExecutionTypeMapper::StrToExecutionTypeMapping()
{
    // Keep the values unique as well as the names: with two names for one value, ToString would
    // return whichever QHash happens to reach first.
    static QHash<QString, ExecutionType> const table{
        { QStringLiteral("pre-install"), ExecutionType::PreInstall },
        { QStringLiteral("post-install"), ExecutionType::PostInstall },
        { QStringLiteral("pre-remove"), ExecutionType::PreRemove },
        { QStringLiteral("post-remove"), ExecutionType::PostRemove },
    };
    return table;
}

ExecutionType ExecutionTypeMapper::FromString(QString const& name)
{
    return EnumFromName(StrToExecutionTypeMapping(), name, Texts::unknownExecutionType);
}

QString ExecutionTypeMapper::ToString(ExecutionType type)
{
    // The table is keyed by name, so this scans it for the value: PreRemove gives "pre-remove",
    // while a value cast from 9 throws with "9" in the text.
    return EnumToName(StrToExecutionTypeMapping(), type, Texts::missingExecutionType);
}

QHash<QString, FileSystemType> const& FileSystemTypeMapper::StrToFileSystemTypeMapping()
{
    static QHash<QString, FileSystemType> const table{
        { QStringLiteral("cifs"), FileSystemType::Cifs },
        { QStringLiteral("fat"), FileSystemType::Fat },
        { QStringLiteral("smbf"), FileSystemType::Smbf },
        { QStringLiteral("ntfs"), FileSystemType::Ntfs },
        { QStringLiteral("ext"), FileSystemType::Ext },
        { QStringLiteral("xfs"), FileSystemType::Xfs },
        { QStringLiteral("hfs"), FileSystemType::Hfs },
    };
    return table;
}

FileSystemType FileSystemTypeMapper::FromString(QString const& name)
{
    auto const& table = StrToFileSystemTypeMapping();
    // The keys are in lower case, so "NTFS" finds "ntfs"; a key added with a capital letter could
    // never match.
    auto const it = table.constFind(name.toLower());
    if (it == table.constEnd())
        ThrowEnumMappingError(Texts::unknownFileSystemType, name);
    return it.value();
}

QString FileSystemTypeMapper::ToString(FileSystemType type)
{
    return EnumToName(StrToFileSystemTypeMapping(), type, Texts::missingFileSystemType);
}

QHash<QString, InstallationState> const& InstallationStateMap()
{
    static QHash<QString, InstallationState> const table{
        { QStringLiteral("installed"), InstallationState::Installed },
        { QStringLiteral("notinstalled"), InstallationState::NotInstalled },
    };
    return table;
}

} // namespace DataModel
} // namespace TarvoInstaller

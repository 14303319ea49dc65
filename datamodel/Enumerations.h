#pragma once

// The enumerations of the manifest records, their name tables and mappers.
//
// Name tables are accessor functions over function-local statics: built on first use
// (thread-safe), read-only afterwards, so lookups from any thread need no lock and no
// static initialiser depends on another translation unit's.

#include <QHash>
#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace DataModel {

// The DataModel namespace's meta object. Only this header may declare Q_NAMESPACE for
// TarvoInstaller::DataModel.
Q_NAMESPACE

// When a custom action runs.
enum class ExecutionType : qint32
{
    PreInstall = 0,
    PostInstall = 1,
    PreRemove = 2,
    PostRemove = 3
};

// File systems a prerequisite can declare unsupported.
enum class FileSystemType : qint32
{
    Cifs = 0,
    Fat = 1,
    Smbf = 2,
    Ntfs = 3,
    Ext = 4,
    Xfs = 5,
    Hfs = 6
};

// Whether a cached package is installed.
enum class InstallationState : qint32
{
    Installed = 0,
    NotInstalled = 1
};

// Where the Eclipse used for IDE integration comes from.
enum class EclipseSource : qint32
{
    None = 0,
    Custom = 1,
    Embedded = 2
};
Q_ENUM_NS(EclipseSource)

// Where the Xcode used for IDE integration comes from.
enum class XCodeSource : qint32
{
    None = 0,
    Custom = 1
};
Q_ENUM_NS(XCodeSource)

// An operating system named by a requirement.
enum class OperatingSystem : qint32
{
    Unknown = 0,
    MacOS = 1,
    WindowsClient = 2,
    WindowsServer = 3,
    CentOS = 4,
    Debian = 5,
    Fedora = 6,
    RedHat = 7,
    Ubuntu = 8,
    Sles = 9,
    QuentaLinux = 10,
    AmazonLinux = 11
};

// An IDE named by a requirement or an integration record.
enum class IDE : qint32
{
    Unknown = 0,
    Eclipse = 1,
    VS2010 = 2,
    VS2013 = 3,
    VS2015 = 4,
    VS2017 = 5,
    VS2019 = 6,
    Xcode = 7
};

// What an upgrade rule does with the installed component.
enum class CoexistenceAction : qint32
{
    OptionalRemove = 0,
    Remove = 1
};

// Severity of a failed prerequisite check.
enum class PreRequisiteType : qint32
{
    Critical = 0,
    CriticalRetry = 1,
    Warning = 2
};

// When a prerequisite runs. InstallationCondition has no manifest name.
enum class PreRequisiteSequence : qint32
{
    AfterLoading = 0,
    AfterComponentSelection = 1,
    BeforeInstall = 2,
    InstallationCondition = 3
};

enum class HostArchitecture : qint32
{
    X86 = 0,
    X64 = 1
};

enum class DependencyType : qint32
{
    Recommended = 0,
    Required = 1,
    Optional = 2
};

// Release kind of a product.
enum class ReleaseType : qint32
{
    Alpha = 0,
    Beta = 1,
    Gold = 2
};

// The enumerator named name in table; otherwise Core::CoreException with unknownText
// ("%1" = name as given).
template <typename E>
E EnumFromName(QHash<QString, E> const& table, QString const& name, char const* unknownText);

// The name of value in table; otherwise Core::CoreException with missingText ("%1" =
// the value in decimal).
template <typename E>
QString EnumToName(QHash<QString, E> const& table, E value, char const* missingText);

[[noreturn]] void ThrowEnumMappingError(char const* text, QString const& argument);

// "pre-install" 0, "post-install" 1, "pre-remove" 2, "post-remove" 3.
class ExecutionTypeMapper
{
public:
    static QHash<QString, ExecutionType> const& StrToExecutionTypeMapping();
    // Exact, case-sensitive lookup.
    static ExecutionType FromString(QString const& name);
    static QString ToString(ExecutionType type);
};

// "cifs" 0, "fat" 1, "smbf" 2, "ntfs" 3, "ext" 4, "xfs" 5, "hfs" 6.
class FileSystemTypeMapper
{
public:
    static QHash<QString, FileSystemType> const& StrToFileSystemTypeMapping();
    // The name is lower-cased before the lookup; the error names it as passed.
    static FileSystemType FromString(QString const& name);
    static QString ToString(FileSystemType type);
};

// "installed" 0, "notinstalled" 1; value to name through Core::EnumToString.
QHash<QString, InstallationState> const& InstallationStateMap();

template <typename E>
E EnumFromName(QHash<QString, E> const& table, QString const& name, char const* unknownText)
{
    auto const it = table.constFind(name);
    if (it == table.constEnd())
        ThrowEnumMappingError(unknownText, name);
    return it.value();
}

template <typename E>
QString EnumToName(QHash<QString, E> const& table, E value, char const* missingText)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it)
    {
        if (it.value() == value)
            return it.key();
    }
    ThrowEnumMappingError(missingText, QString::number(static_cast<qlonglong>(value)));
}

} // namespace DataModel
} // namespace TarvoInstaller

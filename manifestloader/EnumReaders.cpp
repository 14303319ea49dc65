/*
 * Maps the names used in manifests to enum values and back-stops unknown names with an exception.
 * There is one accessor per name table and one converter for each table, all converters of this
 * sort sharing a single lookup template; manifest kinds and installation states use the data
 * model's own mappings instead. The tables are also used directly by field readers that lower-case
 * the text first, which is why their keys have to be lower case. Each table is built on the first
 * call and is constant afterwards.
 */
#include "manifestloader/EnumReaders.h"

#include "core/CoreException.h"
#include "datamodel/DataModelTexts.h"
#include "manifestloader/ManifestLoaderTexts.h"

namespace TarvoInstaller {
namespace ManifestLoader {

namespace {

// The match is exact, including case: "macos" finds MacOS, while "macOS" or an empty string throws
// ManifestSchemaException with the given text. The table must outlive the call's iterator, which
// holds because the accessors return references to static tables.
template <typename E>
E ConvertByTable(Core::Json::JsonValueBase const& value, QHash<QString, E> const& table,
    char const* unknownText)
{
    auto const it = table.constFind(value.GetString());
    if (it == table.constEnd())
        throw ManifestSchemaException(QString::fromUtf8(unknownText));
    // Must stay behind the end test, as the end iterator has no value to return.
    return it.value();
}

} // namespace

QHash<QString, DataModel::OperatingSystem> const& OperatingSystemNames()
{
    using OS = DataModel::OperatingSystem;
    // A function-local static is initialised once, even when several threads make the first call
    // together, and the returned reference stays valid between calls. The other tables follow the
    // same pattern.
    static QHash<QString, OS> const table{
        { QStringLiteral("unknown"), OS::Unknown },
        { QStringLiteral("macos"), OS::MacOS },
        { QStringLiteral("windowsclient"), OS::WindowsClient },
        { QStringLiteral("windowsserver"), OS::WindowsServer },
        { QStringLiteral("centos"), OS::CentOS },
        { QStringLiteral("debian"), OS::Debian },
        { QStringLiteral("fedora"), OS::Fedora },
        { QStringLiteral("redhat"), OS::RedHat },
        { QStringLiteral("ubuntu"), OS::Ubuntu },
        { QStringLiteral("sles"), OS::Sles },
        { QStringLiteral("quentalinux"), OS::QuentaLinux },
        { QStringLiteral("amazonlinux"), OS::AmazonLinux },
    };
    return table;
}

// "unknown" is an accepted name here and gives IDE::Unknown; a name that is not in the table
// throws in ConvertToEnumIDE instead of falling back to that value.
QHash<QString, DataModel::IDE> const& IdeNames()
{
    using IDE = DataModel::IDE;
    static QHash<QString, IDE> const table{
        { QStringLiteral("unknown"), IDE::Unknown },
        { QStringLiteral("eclipse"), IDE::Eclipse },
        { QStringLiteral("vs2010"), IDE::VS2010 },
        { QStringLiteral("vs2013"), IDE::VS2013 },
        { QStringLiteral("vs2015"), IDE::VS2015 },
        { QStringLiteral("vs2017"), IDE::VS2017 },
        { QStringLiteral("vs2019"), IDE::VS2019 },
    };
    return table;
}

// Bare years for the same enum as IdeNames: "2017" here and "vs2017" there both give VS2017. The
// two spellings are not interchangeable, and a new Visual Studio release needs an entry in both
// tables.
QHash<QString, DataModel::IDE> const& VisualStudioNames()
{
    using IDE = DataModel::IDE;
    static QHash<QString, IDE> const table{
        { QStringLiteral("2010"), IDE::VS2010 },
        { QStringLiteral("2013"), IDE::VS2013 },
        { QStringLiteral("2015"), IDE::VS2015 },
        { QStringLiteral("2017"), IDE::VS2017 },
        { QStringLiteral("2019"), IDE::VS2019 },
    };
    return table;
}

QHash<QString, Core::ChecksumAlgorithm> const& ChecksumAlgorithmNames()
{
    // Filled from the core list, so an algorithm added there is accepted here without an edit. If
    // a name occurred twice in that list, the later entry would win, because insert replaces the
    // value of an existing key.
    static QHash<QString, Core::ChecksumAlgorithm> const table = [] {
        QHash<QString, Core::ChecksumAlgorithm> names;
        for (Core::ChecksumAlgorithmName const& entry : Core::checksumAlgorithmNames)
            names.insert(QString::fromLatin1(entry.name), entry.algorithm);
        return names;
    }();
    return table;
}

// JsonObjectToUpgrade passes this table to its enum helper directly, without going through
// ConvertToEnumCoexistenceAction.
QHash<QString, DataModel::CoexistenceAction> const& CoexistenceActionNames()
{
    using Action = DataModel::CoexistenceAction;
    static QHash<QString, Action> const table{
        { QStringLiteral("optional-remove"), Action::OptionalRemove },
        { QStringLiteral("remove"), Action::Remove },
    };
    return table;
}

QHash<QString, Core::InstallMode> const& InstallModeNames()
{
    static QHash<QString, Core::InstallMode> const table{
        { QStringLiteral("install"), Core::Install },
        { QStringLiteral("modify"), Core::Modify },
        { QStringLiteral("repair"), Core::Repair },
        { QStringLiteral("remove"), Core::Remove },
    };
    return table;
}

QHash<QString, DataModel::PreRequisiteType> const& PreRequisiteTypeNames()
{
    using Type = DataModel::PreRequisiteType;
    static QHash<QString, Type> const table{
        { QStringLiteral("critical"), Type::Critical },
        { QStringLiteral("critical-retry"), Type::CriticalRetry },
        { QStringLiteral("warning"), Type::Warning },
    };
    return table;
}

QHash<QString, DataModel::PreRequisiteSequence> const& PreRequisiteSequenceNames()
{
    using Sequence = DataModel::PreRequisiteSequence;
    static QHash<QString, Sequence> const table{
        { QStringLiteral("after-loading"), Sequence::AfterLoading },
        { QStringLiteral("after-component-selection"), Sequence::AfterComponentSelection },
        { QStringLiteral("before-install"), Sequence::BeforeInstall },
    };
    return table;
}

// Read through ConvertToEnumArchitecture for "supportedHostArchitecture", so only these two exact
// spellings pass there.
QHash<QString, DataModel::HostArchitecture> const& HostArchitectureNames()
{
    using Architecture = DataModel::HostArchitecture;
    static QHash<QString, Architecture> const table{
        { QStringLiteral("x86"), Architecture::X86 },
        { QStringLiteral("x64"), Architecture::X64 },
    };
    return table;
}

// Used in two ways: JsonObjectToDependency keeps "required" when a name is not listed, while
// ConvertToEnumDependencyType throws.
QHash<QString, DataModel::DependencyType> const& DependencyTypeNames()
{
    using Type = DataModel::DependencyType;
    static QHash<QString, Type> const table{
        { QStringLiteral("recommended"), Type::Recommended },
        { QStringLiteral("required"), Type::Required },
        { QStringLiteral("optional"), Type::Optional },
    };
    return table;
}

// The "executionType" of a custom action is looked up here after lower-casing, so an entry added
// with a capital letter could not be found.
QHash<QString, DataModel::ExecutionType> const& ExecutionTypeNames()
{
    using Type = DataModel::ExecutionType;
    static QHash<QString, Type> const table{
        { QStringLiteral("pre-install"), Type::PreInstall },
        { QStringLiteral("post-install"), Type::PostInstall },
        { QStringLiteral("pre-remove"), Type::PreRemove },
        { QStringLiteral("post-remove"), Type::PostRemove },
    };
    return table;
}

QHash<QString, DataModel::ReleaseType> const& ReleaseTypeNames()
{
    using Type = DataModel::ReleaseType;
    static QHash<QString, Type> const table{
        { QStringLiteral("alpha"), Type::Alpha },
        { QStringLiteral("beta"), Type::Beta },
        { QStringLiteral("gold"), Type::Gold },
    };
    return table;
}

// This and the converters below have one shape, taking a JSON value and returning the enum, so
// they can be passed as converter arguments to the field helpers. Each pairs a table with the
// error text for that kind of name; keep the two together when copying one.
DataModel::OperatingSystem ConvertToEnumOS(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, OperatingSystemNames(), Texts::unknownOS);
}

DataModel::IDE ConvertToEnumIDE(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, IdeNames(), Texts::unknownIDE);
}

// Accepts only the year form: "2019" gives VS2019, while "vs2019" and "eclipse" throw.
DataModel::IDE ConvertToEnumIDEVisualStudio(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, VisualStudioNames(), Texts::unknownVisualStudio);
}

Core::ChecksumAlgorithm ConvertToEnumChecksumAlgorithm(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, ChecksumAlgorithmNames(), Texts::unknownChecksumAlgorithm);
}

DataModel::CoexistenceAction ConvertToEnumCoexistenceAction(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, CoexistenceActionNames(), Texts::unknownCoexistenceAction);
}

Core::InstallMode ConvertToEnumInstallMode(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, InstallModeNames(), Texts::unknownInstallMode);
}

DataModel::PreRequisiteType ConvertToEnumPreRequestType(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, PreRequisiteTypeNames(), Texts::unknownPreRequisiteType);
}

DataModel::PreRequisiteSequence ConvertToEnumPreRequisiteSequence(
    Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, PreRequisiteSequenceNames(), Texts::unknownPreRequisiteSequence);
}

DataModel::HostArchitecture ConvertToEnumArchitecture(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, HostArchitectureNames(), Texts::unknownHostArchitecture);
}

DataModel::DependencyType ConvertToEnumDependencyType(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, DependencyTypeNames(), Texts::unknownDependencyType);
}

DataModel::ExecutionType ConvertToEnumExecutionType(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, ExecutionTypeNames(), Texts::unknownExecutionType);
}

DataModel::ReleaseType ConvertToEnumReleaseType(Core::Json::JsonValueBase const& value)
{
    return ConvertByTable(value, ReleaseTypeNames(), Texts::unknownReleaseType);
}

// Leaves the lookup to ManifestTypeMapper, so kind names are defined in one place for this
// converter and for the "type" of a provided identity.
DataModel::ManifestType ConvertToEnumManifestType(Core::Json::JsonValueBase const& value)
{
    return DataModel::ManifestTypeMapper::FromString(value.GetString());
}

// Both the map and the error text come from the data model. DataModel::Texts has to be written
// out, because plain Texts in this namespace means the loader's own texts.
DataModel::InstallationState ConvertToEnumInstallationState(Core::Json::JsonValueBase const& value)
{
    return DataModel::EnumFromName(DataModel::InstallationStateMap(), value.GetString(),
        DataModel::Texts::unknownInstallationState);
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

// The data-model name tables and mappers.

#include "datamodel/Enumerations.h"
#include "core/Core.h"
#include "core/CoreException.h"
#include "datamodel/ManifestType.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace TarvoInstaller;
using namespace TarvoInstaller::DataModel;

namespace {

// The reason of a plain Core::CoreException (not a subclass) thrown by action.
QString CoreReason(std::function<void()> const& action)
{
    // Turns the outcome into text, so a test compares one string whether the call threw or not.
    // The two markers in angle brackets match none of the expected reasons, so a missing or a
    // wrongly typed exception fails the comparison.
    try
    {
        action();
    }
    catch (Core::CoreException const& e)
    {
        // The handler takes a reference, so it also receives classes derived from
        // Core::CoreException. typeid on that reference gives the dynamic type, which singles out
        // the plain class. An exception outside this hierarchy passes through to the test
        // framework.
        if (typeid(e) != typeid(Core::CoreException))
            return QStringLiteral("<subclass thrown>");
        return e.GetReason();
    }
    return QStringLiteral("<nothing thrown>");
}

} // namespace

TEST(ManifestTypeMapper, MapsTheNineteenKindsBothWays)
{
    // The position in this array is the numeric value of the enumerator: "component" is 0, "cup"
    // is 11 and "downloadconfig" is 18. Reordering the enum or this list breaks the match.
    char const* const names[] = { "component", "product", "bootstrapper", "installer",
        "packagemanager", "channelmanifest", "contentmanifest", "cupfilemanifest",
        "packagemanifest", "sessionmanifest", "statemanifest", "cup", "exe", "msi", "rpm", "tgz",
        "zip", "filelistmanifest", "downloadconfig" };
    // Stops the test if the table grows or shrinks, since the loop below covers exactly the values
    // 0 to 18 and would not notice a twentieth entry.
    ASSERT_EQ(ManifestTypeMapper::StrToManifestTypeMapping().size(), 19);
    for (int value = 0; value < 19; ++value)
    {
        auto const type = static_cast<ManifestType>(value);
        EXPECT_EQ(ManifestTypeMapper::ToString(type), QString::fromLatin1(names[value]));
        EXPECT_EQ(ManifestTypeMapper::FromString(QString::fromLatin1(names[value])), type);
    }
}

TEST(ManifestTypeMapper, RefusesNamesOutsideTheTableExactly)
{
    // The lookup neither trims nor folds case: a capital, a leading or trailing space, or a
    // missing "manifest" suffix is enough for a refusal. The empty string is refused like the
    // others.
    for (char const* name : { "Component", "package", "", " component", "component ", "COMPONENT" })
    {
        EXPECT_EQ(CoreReason([&] { ManifestTypeMapper::FromString(QString::fromLatin1(name)); }),
            QStringLiteral(
                "'%1' is unknown manifest type name. Conversion to manifest type is failed.")
                .arg(QString::fromLatin1(name)))
            << name;
    }
    // 19 is one past the last mapped value. With no name to show, the reason carries the number
    // itself.
    EXPECT_EQ(CoreReason([] { ManifestTypeMapper::ToString(static_cast<ManifestType>(19)); }),
        QStringLiteral(
            "'19' is missing in manifest type mapping table. Conversion to string is failed."));
}

TEST(ExecutionTypeMapper, IsExactAndCaseSensitive)
{
    struct Row
    {
        char const* name;
        ExecutionType type;
    };
    Row const rows[] = { { "pre-install", ExecutionType::PreInstall },
        { "post-install", ExecutionType::PostInstall }, { "pre-remove", ExecutionType::PreRemove },
        { "post-remove", ExecutionType::PostRemove } };
    for (Row const& row : rows)
    {
        EXPECT_EQ(ExecutionTypeMapper::FromString(QString::fromLatin1(row.name)), row.type);
        EXPECT_EQ(ExecutionTypeMapper::ToString(row.type), QString::fromLatin1(row.name));
    }
    // Near misses in case and separator. The hyphen is part of the name, so neither an underscore
    // nor its absence is accepted.
    for (char const* name : { "Pre-Install", "pre_install", "", "preinstall" })
    {
        EXPECT_EQ(CoreReason([&] { ExecutionTypeMapper::FromString(QString::fromLatin1(name)); }),
            QStringLiteral(
                "'%1' is unknown execution type name. Conversion to execution type is failed.")
                .arg(QString::fromLatin1(name)));
    }
    // The four kinds are the whole table, so 4 has no name and its number appears in the reason.
    EXPECT_EQ(CoreReason([] { ExecutionTypeMapper::ToString(static_cast<ExecutionType>(4)); }),
        QStringLiteral(
            "'4' is missing in execution type mapping table. Conversion to string is failed."));
}

TEST(FileSystemTypeMapper, LowerCasesButReportsTheNameAsGiven)
{
    struct Row
    {
        char const* name;
        FileSystemType type;
    };
    Row const rows[] = { { "cifs", FileSystemType::Cifs }, { "fat", FileSystemType::Fat },
        { "smbf", FileSystemType::Smbf }, { "ntfs", FileSystemType::Ntfs },
        { "ext", FileSystemType::Ext }, { "xfs", FileSystemType::Xfs },
        { "hfs", FileSystemType::Hfs } };
    for (Row const& row : rows)
    {
        EXPECT_EQ(FileSystemTypeMapper::FromString(QString::fromLatin1(row.name)), row.type);
        EXPECT_EQ(FileSystemTypeMapper::ToString(row.type), QString::fromLatin1(row.name));
    }
    // Input is lower-cased before the lookup, so "NTFS" finds Ntfs. ToString gives "ntfs" back, so
    // the original case does not survive a round trip.
    EXPECT_EQ(FileSystemTypeMapper::FromString(QStringLiteral("NTFS")), FileSystemType::Ntfs);
    // "Btrfs" must show up in the reason with its capital B, so the text has to be built from the
    // argument and not from the lower-cased copy. Spaces are not trimmed, and "smb" does not match
    // "smbf" by prefix.
    for (char const* name : { "Btrfs", "ntfs ", "smb", "" })
    {
        EXPECT_EQ(CoreReason([&] { FileSystemTypeMapper::FromString(QString::fromLatin1(name)); }),
            QStringLiteral(
                "'%1' is unknown file system type. Conversion to file system type is failed.")
                .arg(QString::fromLatin1(name)));
    }
    // The value is printed as a signed number, "-1", not as a large unsigned one.
    EXPECT_EQ(CoreReason([] { FileSystemTypeMapper::ToString(static_cast<FileSystemType>(-1)); }),
        QStringLiteral(
            "'-1' is missing in file system type mapping table. Conversion to string is failed."));
}

TEST(InstallationStateMap, HoldsTwoNamesUsableByTheGenericEnumToString)
{
    auto const& table = InstallationStateMap();
    ASSERT_EQ(table.size(), 2);
    // value() returns a default-constructed state for a missing key instead of failing, so the
    // entry count is checked first and both names are then looked up.
    EXPECT_EQ(table.value(QStringLiteral("installed")), InstallationState::Installed);
    EXPECT_EQ(table.value(QStringLiteral("notinstalled")), InstallationState::NotInstalled);
    // The table is keyed by name, so EnumToString has to search it in reverse, from the state to
    // its key.
    EXPECT_EQ(Core::EnumToString(InstallationState::NotInstalled, table),
        QStringLiteral("notinstalled"));
}

TEST(MetaObject, KnowsTheIdeSourceEnumeratorNames)
{
    // fromType compiles only for enums registered with Qt's meta-object system. valueToKey returns
    // null for an unknown value, which EXPECT_STREQ reports as a mismatch.
    QMetaEnum const eclipse = QMetaEnum::fromType<EclipseSource>();
    EXPECT_STREQ(eclipse.valueToKey(0), "None");
    EXPECT_STREQ(eclipse.valueToKey(1), "Custom");
    EXPECT_STREQ(eclipse.valueToKey(2), "Embedded");
    QMetaEnum const xcode = QMetaEnum::fromType<XCodeSource>();
    EXPECT_EQ(xcode.keyCount(), 2);
    EXPECT_STREQ(xcode.valueToKey(1), "Custom");
}

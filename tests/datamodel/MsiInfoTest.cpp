// The MSI identity and transform records.

#include "datamodel/MsiInfo.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace TarvoInstaller;
using DataModel::MsiInfo;
using DataModel::MsiTransform;
using Test::Thrown;

// Checks the defaults, setters and transform list of MsiInfo and MsiTransform through their public
// methods. Defaults are read from fresh const objects, checked setters run from a table that pairs
// each input with the text Thrown must return, and unchecked setters get odd values that must come
// back as they went in. Each test builds its own records, so none depends on another.
TEST(MsiInfo, DefaultsAreEmptyCodesNullVersionAndEnglish)
{
    MsiInfo const info;
    EXPECT_TRUE(info.GetProductCode().isEmpty());
    EXPECT_TRUE(info.GetUpgradeCode().isEmpty());
    EXPECT_TRUE(info.GetProductVersion().IsMinimal());
    EXPECT_EQ(info.GetProductLanguage(), 1033);
    EXPECT_TRUE(info.GetMsiTransforms().isEmpty());
    MsiTransform const transform;
    EXPECT_TRUE(transform.GetFileName().isEmpty());
    EXPECT_EQ(transform.GetProductLanguage(), 1033);
}

TEST(MsiInfo, CodesAndVersionAreCheckedAndRefusalsKeepTheValue)
{
    struct Row
    {
        // A pointer to member lets one loop drive all three checked setters, and comparing it
        // later picks the getter to read back.
        void (MsiInfo::*set)(QString const&);
        char const* value;
        // Empty when the setter must accept the value; otherwise the refusal text, which ends with
        // the input as given.
        std::string thrown;
    };
    // A product code without braces, or with text after the closing one, is refused. The version
    // must be a single one: the range [1.0,2.0) is refused, and so is empty text, although a fresh
    // record starts at the minimal version.
    Row const rows[] = {
        { &MsiInfo::SetProductCode, "{abcdef01-2345-6789-abcd-ef0123456789}", "" },
        { &MsiInfo::SetProductCode, "abcdef01-2345-6789-abcd-ef0123456789",
            "logic: Incorrect MSI product code format: abcdef01-2345-6789-abcd-ef0123456789" },
        { &MsiInfo::SetProductCode, "{abcdef01-2345-6789-abcd-ef0123456789}x",
            "logic: Incorrect MSI product code format: {abcdef01-2345-6789-abcd-ef0123456789}x" },
        { &MsiInfo::SetUpgradeCode, "{ABCDEF01-2345-6789-ABCD-EF0123456789}", "" },
        { &MsiInfo::SetUpgradeCode, "{ABCDEF01-2345-6789-ABCD}",
            "logic: Incorrect MSI upgrade code format: {ABCDEF01-2345-6789-ABCD}" },
        { &MsiInfo::SetProductVersion, "1.2.3.4", "" },
        { &MsiInfo::SetProductVersion, "[1.0,2.0)", "logic: Incorrect version format: [1.0,2.0)" },
        { &MsiInfo::SetProductVersion, "", "logic: Incorrect version format: " },
    };
    for (Row const& row : rows)
    {
        MsiInfo info;
        // Valid, distinct starting values make a refusal visible: had the refused call cleared or
        // overwritten the field, the getter would no longer match the copy in before.
        info.SetProductCode(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
        info.SetUpgradeCode(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));
        info.SetProductVersion(QStringLiteral("9.9"));
        MsiInfo const before = info;
        EXPECT_EQ(Thrown([&] { (info.*row.set)(QString::fromUtf8(row.value)); }), row.thrown)
            << row.value;
        bool const accepted = row.thrown.empty();
        QString const value = QString::fromUtf8(row.value);
        if (row.set == &MsiInfo::SetProductCode)
            EXPECT_EQ(info.GetProductCode(), accepted ? value : before.GetProductCode())
                << row.value;
        else if (row.set == &MsiInfo::SetUpgradeCode)
            EXPECT_EQ(info.GetUpgradeCode(), accepted ? value : before.GetUpgradeCode())
                << row.value;
        else
            EXPECT_EQ(info.GetProductVersion().ToString(),
                accepted ? value : before.GetProductVersion().ToString())
                << row.value;
    }
}

// Languages are not range-checked, so -5 and 0 survive. The transform list drops no repeats: two
// equal de.mst entries and zero.mst give three, in push order.
TEST(MsiInfo, TransformsAreAppendedAsGivenAndLanguagesStoredUnchanged)
{
    MsiInfo info;
    info.SetProductLanguage(-5);
    info.PushBackMsiTransform(MsiTransform(QStringLiteral("de.mst"), 1031));
    info.PushBackMsiTransform(MsiTransform(QStringLiteral("de.mst"), 1031));
    MsiTransform zero;
    zero.SetFileName(QStringLiteral("zero.mst"));
    zero.SetProductLanguage(0);
    info.PushBackMsiTransform(zero);
    EXPECT_EQ(info.GetProductLanguage(), -5);
    QVector<MsiTransform> const transforms = info.GetMsiTransforms();
    // Stops the test on a wrong count, because the lines below index up to 2.
    ASSERT_EQ(transforms.size(), 3);
    EXPECT_EQ(transforms[0].GetFileName(), QStringLiteral("de.mst"));
    EXPECT_EQ(transforms[1].GetProductLanguage(), 1031);
    EXPECT_EQ(transforms[2].GetFileName(), QStringLiteral("zero.mst"));
    EXPECT_EQ(transforms[2].GetProductLanguage(), 0);
}

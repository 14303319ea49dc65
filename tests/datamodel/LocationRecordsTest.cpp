// Installation and download directories (ids and platforms), sizes by location, start-up
// products and package states. What GetCurrent chooses is tested in
// tests/manifestloader/LocationReadersTest, which also runs as an ordinary user.

#include "datamodel/InstallationDirectory.h"
#include "datamodel/InstallationSize.h"
#include "datamodel/PackageState.h"
#include "datamodel/StartupProduct.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace TarvoInstaller;
using DataModel::InstallationSize;
using Test::Thrown;

namespace {

// The two members GetInstallationPathSpace reads of a package manifest.
struct SizedManifest
{
    // GetInstallationPathSpace accepts this struct in place of a real manifest, so it depends on
    // just the two getters below. Their names must stay in step with what that function calls.
    long directorySize = 0;
    QVector<InstallationSize> additional;

    long GetInstallationDirectorySize() const { return directorySize; }
    QVector<InstallationSize> GetAdditionalDirectorySizes() const { return additional; }
};

} // namespace

TEST(InstallationDirectory, IdIsCheckedAndARefusedOneLeavesTheOldOne)
{
    DataModel::InstallationDirectory directory;
    EXPECT_TRUE(directory.GetId().isEmpty());
    EXPECT_FALSE(directory.GetFixed());
    directory.SetId(QStringLiteral("old"));
    struct Row
    {
        QString id;
        std::string thrown;
    };
    // Curly brackets are allowed in an id but square ones are not, so a placeholder such as
    // "[InstallDir]" cannot serve as an id.
    Row const rows[] = {
        { QStringLiteral("{A}.b_c-9"), "" },
        { QStringLiteral(""), "logic: Incorrect id format: " },
        { QStringLiteral("a b"), "logic: Incorrect id format: a b" },
        { QStringLiteral("a/b"), "logic: Incorrect id format: a/b" },
        { QStringLiteral("[InstallDir]"), "logic: Incorrect id format: [InstallDir]" },
    };
    for (Row const& row : rows)
    {
        // Each row works on a fresh copy that holds "old". With one shared object, the id accepted
        // in the first row would stay and the refused rows would no longer find "old".
        DataModel::InstallationDirectory checked = directory;
        EXPECT_EQ(Thrown([&] { checked.SetId(row.id); }), row.thrown) << row.id.toStdString();
        EXPECT_EQ(checked.GetId(), row.thrown.empty() ? row.id : QStringLiteral("old"))
            << row.id.toStdString();
    }
}

TEST(InstallationSize, StoresLocationAndSizeUnchanged)
{
    InstallationSize const defaulted;
    EXPECT_TRUE(defaulted.GetLocation().isEmpty());
    EXPECT_EQ(defaulted.GetSize(), 0);
    // The location is not cleaned up: the "..", the placeholder and the trailing space all stay. A
    // negative size is not raised to zero either.
    InstallationSize const given(QStringLiteral("[Home]/../x "), -5);
    EXPECT_EQ(given.GetLocation(), QStringLiteral("[Home]/../x "));
    EXPECT_EQ(given.GetSize(), -5);
}

TEST(GetInstallationPathSpace, AddsIntoTheTableByLocation)
{
    long const max = std::numeric_limits<long>::max();
    // The table before and after the call, together with the returned total. The total counts what
    // this manifest adds, not what the table held already.
    struct Row
    {
        char const* name;
        long directorySize;
        QVector<InstallationSize> additional;
        QHash<QString, long> before;
        QHash<QString, long> after;
        long total;
    };
    // The directory size goes under "[InstallDir]" and further sizes under their own location. In
    // "one location twice", 2 and 3 add up to 5 for "/opt" and the total is 1 + 2 + 3 = 6; the 9
    // under "/other" is neither changed nor counted. In the last row, 1 + max and max + max would
    // both overflow, so the entry and the total stop at max.
    Row const rows[] = {
        { "directory only", 100, {}, {}, { { "[InstallDir]", 100 } }, 100 },
        { "added to what is there", 100, {}, { { "[InstallDir]", 100 } },
            { { "[InstallDir]", 200 } }, 100 },
        { "zero still inserts the key", 0, {}, {}, { { "[InstallDir]", 0 } }, 0 },
        { "further sizes", 0,
            { InstallationSize(QStringLiteral("[InstallDir]"), 5),
                InstallationSize(QStringLiteral("[Temp]"), 7) },
            {}, { { "[InstallDir]", 5 }, { "[Temp]", 7 } }, 12 },
        { "one location twice", 1,
            { InstallationSize(QStringLiteral("/opt"), 2),
                InstallationSize(QStringLiteral("/opt"), 3) },
            { { "/other", 9 } }, { { "[InstallDir]", 1 }, { "/opt", 5 }, { "/other", 9 } }, 6 },
        { "keys are exact", 0, { InstallationSize(QStringLiteral("[installdir]"), 4) }, {},
            { { "[InstallDir]", 0 }, { "[installdir]", 4 } }, 4 },
        { "negative sizes are added as they are", 10, { InstallationSize(QStringLiteral("x"), -3) },
            {}, { { "[InstallDir]", 10 }, { "x", -3 } }, 7 },
        { "sums stop at the end of the range", max,
            { InstallationSize(QStringLiteral("[InstallDir]"), max) }, { { "[InstallDir]", 1 } },
            { { "[InstallDir]", max } }, max },
    };
    for (Row const& row : rows)
    {
        SizedManifest manifest;
        manifest.directorySize = row.directorySize;
        manifest.additional = row.additional;
        // The function writes into the table it is given, so it gets a copy of the row's starting
        // state. The comparison with the expected table does not depend on hash order.
        QHash<QString, long> spaces = row.before;
        EXPECT_EQ(DataModel::GetInstallationPathSpace(manifest, spaces), row.total) << row.name;
        EXPECT_EQ(spaces, row.after) << row.name;
    }
}

TEST(StartupProduct, ChecksIdAndVersionAndNormalisesTheLanguage)
{
    DataModel::StartupProduct product;
    EXPECT_TRUE(product.GetId().isEmpty());
    EXPECT_TRUE(product.GetLanguage().isEmpty());
    EXPECT_TRUE(product.GetVersion().IsMinimal());

    product.SetId(QStringLiteral("suite"));
    product.SetVersion(QStringLiteral("2023.1.0"));
    // The language is lower-cased and its underscore becomes a hyphen, so "de_DE" is read back as
    // "de-de".
    product.SetLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(product.GetLanguage(), QStringLiteral("de-de"));
    // Setting an empty language is not the same as leaving it unset: an untouched product reports
    // an empty string, while this call stores "en-us".
    product.SetLanguage(QString());
    EXPECT_EQ(product.GetLanguage(), QStringLiteral("en-us"));

    EXPECT_EQ(Thrown([&] { product.SetId(QStringLiteral("a b")); }),
        "logic: Incorrect id format: a b");
    EXPECT_EQ(Thrown([&] { product.SetVersion(QStringLiteral("1.x")); }),
        "logic: Incorrect version format: 1.x");
    EXPECT_EQ(Thrown([&] { product.SetVersion(QString()); }), "logic: Incorrect version format: ");
    // The three refused calls above leave the id and version as they were set before.
    EXPECT_EQ(product.GetId(), QStringLiteral("suite"));
    EXPECT_EQ(product.GetVersion().ToString(), QStringLiteral("2023.1.0"));
}

TEST(PackageState, DefaultsAndTheInheritedHeader)
{
    DataModel::PackageState state;
    // A new state counts as not installed, with no directory and size 0. Its type is Component
    // although nothing has set it.
    EXPECT_EQ(state.GetInstallationState(), DataModel::InstallationState::NotInstalled);
    EXPECT_TRUE(state.GetInstallationDirectory().isEmpty());
    EXPECT_EQ(state.GetInstallationSize(), 0);
    EXPECT_TRUE(state.GetId().isEmpty());
    EXPECT_EQ(state.GetType(), DataModel::ManifestType::Component);

    state.SetId(QStringLiteral("pkg"));
    state.SetVersion(QStringLiteral("1.2"));
    state.SetInstallationState(DataModel::InstallationState::Installed);
    state.SetInstallationDirectory(QStringLiteral("/opt/tarvo"));
    // Larger than 32 bits can hold, so narrowing the size to an int anywhere between setter, copy
    // and getter would change the result.
    state.SetInstallationSize(5000000000L);
    DataModel::PackageState const copy = state;
    // The object id is built from the inherited id and version, joined by ",v=". Reading it from
    // the copy shows that the header is copied along with the state's own fields.
    EXPECT_EQ(copy.GetObjectId(), QStringLiteral("pkg,v=1.2"));
    EXPECT_EQ(copy.GetInstallationState(), DataModel::InstallationState::Installed);
    EXPECT_EQ(copy.GetInstallationDirectory(), QStringLiteral("/opt/tarvo"));
    EXPECT_EQ(copy.GetInstallationSize(), 5000000000L);
    // The id check of the inherited header applies here too, so a slash is refused with the usual
    // message.
    EXPECT_EQ(Thrown([&] { state.SetId(QStringLiteral("p/k")); }),
        "logic: Incorrect id format: p/k");
}

#include "packagemanagercommon/CacheDatabase.h"

#include "core/VersionRange.h"
#include "core/database/SqliteException.h"
#include "datamodel/MatchAnyVersionRange.h"
#include "tests/packagemanagercommon/CacheDatabaseTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon::DB;
using Core::Database::OpenMode;
using Test::ExpectReason;
using Test::LogCapture;
using Test::RawExec;

namespace {

// Components: 1 prod 1.0 and 2 prod2 2.0 en-us (products), 3 comp 1.0, 4 comp 2.0 de,
// 5 comp 1.0.0, 6 lonely (owner row without package), 7 noprod (owner row without
// product), 8 badver (a version text that does not parse).
const char* const fixtureSql =
    "INSERT INTO component(record_id, id, version, language, type) VALUES"
    " (1, 'prod', '1.0', '', 'product'), (2, 'prod2', '2.0', 'en-us', 'product'),"
    " (3, 'comp', '1.0', '', 'component'), (4, 'comp', '2.0', 'de', 'component'),"
    " (5, 'comp', '1.0.0', '', 'component'), (6, 'lonely', '1.0', '', 'component'),"
    " (7, 'noprod', '1.5', '', 'component'), (8, 'badver', 'x.y', '', 'component');"
    "INSERT INTO install_dir(record_id, id, path) VALUES(1, 'd1', '/opt/a'), (2, 'd2', '/opt/b');"
    "INSERT INTO package(record_id, id, version, installer_id, installer_cache_path, "
    "download_cache_path) VALUES"
    " (1, 'pk', '1.0', 'inst1', '/c1', '/d1'), (2, 'pk', '2.0', 'inst1', '/c2', '/d2'),"
    " (3, 'other', '1.0', 'inst2', '/c3', '/d3');"
    "INSERT INTO component_owner(component, product, install_dir, package) VALUES"
    " (1, NULL, 1, 1), (3, 1, 1, 1), (3, 2, 2, 2), (4, 2, 2, 2), (5, 1, 1, 1), (6, 1, 1, NULL),"
    " (7, NULL, 2, 2), (8, 1, 1, 1);";

using Keys = std::vector<std::string>;

// "component record id/product record id" of each row, sorted: the database's own row
// order is not part of the contract of these tests.
Keys KeysOf(QList<ComponentState> const& states)
{
    Keys keys;
    for (ComponentState const& state : states)
        keys.push_back(std::to_string(std::get<0>(state).GetRecordId()) + "/"
            + std::to_string(std::get<1>(state).GetRecordId()));
    std::sort(keys.begin(), keys.end());
    return keys;
}

class CacheDatabaseQueriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("cache.db"));
        CacheDatabase(path, OpenMode::ReadWrite).Open();
        RawExec(path, QString::fromLatin1(fixtureSql));
        database = std::make_unique<CacheDatabase>(path, OpenMode::Read);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CacheDatabase> database;
};

TEST_F(CacheDatabaseQueriesTest, SixTextForm)
{
    struct Row
    {
        char const* name;
        QString id, version, language, productId, productVersion, productLanguage;
        Keys expected;
    };
    const std::vector<Row> rows{
        { "id only", "comp", "", "", "", "", "", { "3/1", "3/2", "4/2", "5/1" } },
        { "version", "comp", "1.0", "", "", "", "", { "3/1", "3/2" } },
        { "version text is exact", "comp", "1.0.0", "", "", "", "", { "5/1" } },
        { "language", "comp", "", "de", "", "", "", { "4/2" } },
        { "product id", "comp", "", "", "prod", "", "", { "3/1", "5/1" } },
        { "whole product", "comp", "", "", "prod2", "2.0", "en-us", { "3/2", "4/2" } },
        { "product version", "comp", "", "", "", "1.0", "", { "3/1", "5/1" } },
        { "product language", "comp", "", "", "", "", "en-us", { "3/2", "4/2" } },
        { "owner without package", "lonely", "", "", "", "", "", {} },
        { "owner without product", "noprod", "", "", "", "", "", { "7/0" } },
        { "unknown", "nothing", "", "", "", "", "", {} },
        { "hostile id", "comp' OR '1'='1", "", "", "", "", "", {} },
        { "hostile version", "comp", "1.0' OR '1'='1", "", "", "", "", {} },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeysOf(database->GetComponentStates(row.id, row.version, row.language,
                      row.productId, row.productVersion, row.productLanguage)),
            row.expected);
    }
}

TEST_F(CacheDatabaseQueriesTest, RowsBecomeCompleteRecords)
{
    const QList<ComponentState> states =
        database->GetComponentStates("comp", "2.0", "de", "", "", "");
    ASSERT_EQ(states.size(), 1);
    const auto& [component, product, installDir, package] = states.first();
    EXPECT_EQ(component, Component("comp", "2.0", "de", "component", 4));
    EXPECT_EQ(component.GetRecordId(), 4UL);
    EXPECT_EQ(product, Product("prod2", "2.0", "en-us", 2));
    EXPECT_EQ(installDir, InstallDir("d2", "/opt/b", 2));
    EXPECT_EQ(installDir.GetRecordId(), 2UL);
    EXPECT_EQ(package, PackageRecord("pk", "2.0", "inst1", "/c2", "/d2", 2));

    const QList<ComponentState> alone = database->GetComponentStateById("noprod");
    ASSERT_EQ(alone.size(), 1);
    Product const& none = std::get<1>(alone.first());
    EXPECT_EQ(none.GetRecordId(), 0UL);
    EXPECT_TRUE(none.GetId().isEmpty());
    EXPECT_EQ(none.Get<QString>("type"), "product");
}

TEST_F(CacheDatabaseQueriesTest, ObjectIdIdAndProductForms)
{
    struct Row
    {
        char const* name;
        std::function<QList<ComponentState>()> query;
        Keys expected;
    };
    CacheDatabase& db = *database;
    const std::vector<Row> rows{
        { "object id", [&] { return db.GetComponentStateByObjectId("comp", "1.0", ""); },
            { "3/1", "3/2" } },
        { "object id exact version",
            [&] { return db.GetComponentStateByObjectId("comp", "1.0.0", ""); }, { "5/1" } },
        { "object id empty language is exact",
            [&] { return db.GetComponentStateByObjectId("comp", "2.0", ""); }, {} },
        { "object id language", [&] { return db.GetComponentStateByObjectId("comp", "2.0", "de"); },
            { "4/2" } },
        { "object id empty version", [&] { return db.GetComponentStateByObjectId("comp", "", ""); },
            {} },
        { "id", [&] { return db.GetComponentStateById("comp"); }, { "3/1", "3/2", "4/2", "5/1" } },
        { "id hostile", [&] { return db.GetComponentStateById("x' OR 1=1 --"); }, {} },
        { "product",
            [&] { return db.GetComponentStateByProduct(Product("prod2", "2.0", "en-us", 0)); },
            { "3/2", "4/2" } },
        { "product with components",
            [&] { return db.GetComponentStateByProduct(Product("prod", "1.0", "", 0)); },
            { "3/1", "5/1", "8/1" } },
        { "product owning nothing",
            [&] { return db.GetComponentStateByProduct(Product("prod", "9.0", "", 0)); }, {} },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeysOf(row.query()), row.expected);
    }
}

TEST_F(CacheDatabaseQueriesTest, RangeForm)
{
    const Core::VersionRange any = DataModel::MatchAnyVersionRange();
    struct Row
    {
        char const* name;
        QString id;
        Core::VersionRange component;
        QString productId;
        Core::VersionRange product;
        Keys expected;
        char const* warning;
    };
    const std::vector<Row> rows{
        { "both any", "comp", any, "", any, { "3/1", "3/2", "4/2", "5/1" }, nullptr },
        { "component half-open", "comp", Core::VersionRange("[1.0,2.0)"), "", any,
            { "3/1", "3/2", "5/1" }, nullptr },
        { "component lower excluded", "comp", Core::VersionRange("(1.0,2.0]"), "", any, { "4/2" },
            nullptr },
        { "product range", "comp", any, "", Core::VersionRange("[2.0,)"), { "3/2", "4/2" },
            nullptr },
        { "both ranges", "comp", Core::VersionRange("[1.0]"), "", Core::VersionRange("(,1.5)"),
            { "3/1", "5/1" }, nullptr },
        { "product range, no product", "noprod", any, "", Core::VersionRange("[1.0,)"), {},
            "An error occurred while checking the product version!" },
        { "component range, bad version", "badver", Core::VersionRange("[1.0,)"), "", any, {},
            "An error occurred while checking the component version!" },
        { "any range, bad version", "badver", any, "", any, { "8/1" }, nullptr },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        LogCapture capture(false);
        EXPECT_EQ(KeysOf(database->GetComponentStates(row.id, row.component, "", row.productId,
                      row.product, "")),
            row.expected);
        bool warned = false;
        for (std::string const& entry : capture.Entries())
        {
            EXPECT_EQ(entry.rfind("ERROR", 0), std::string::npos) << entry;
            if (entry.rfind("WARNING", 0) == 0)
            {
                EXPECT_EQ(entry, std::string("WARNING : ") + (row.warning ? row.warning : ""))
                    << entry;
                warned = true;
            }
        }
        EXPECT_EQ(warned, row.warning != nullptr);
    }
}

TEST_F(CacheDatabaseQueriesTest, RangeFormKeepsTheOrderOfTheTextForm)
{
    const Core::VersionRange any = DataModel::MatchAnyVersionRange();
    auto ids = [](QList<ComponentState> const& states) {
        std::vector<unsigned long> out;
        for (ComponentState const& state : states)
            out.push_back(std::get<0>(state).GetRecordId() * 10 + std::get<1>(state).GetRecordId());
        return out;
    };
    const auto all = ids(database->GetComponentStates("comp", "", "", "", "", ""));
    EXPECT_EQ(ids(database->GetComponentStates("comp", any, "", "", any, "")), all);
    auto expected = all;
    expected.erase(std::remove(expected.begin(), expected.end(), 42UL), expected.end());
    EXPECT_EQ(ids(database->GetComponentStates("comp", Core::VersionRange("[1.0,2.0)"), "", "", any,
                  "")),
        expected);
}

TEST_F(CacheDatabaseQueriesTest, EmptyIdIsRefusedBeforeTheDatabase)
{
    // A database that cannot even be opened: the id check comes first.
    CacheDatabase missing(dir.filePath(QStringLiteral("missing.db")), OpenMode::Read);
    const Core::VersionRange any = DataModel::MatchAnyVersionRange();
    const char* reason = "GetComponentsStateById: id is empty or null";
    for (QString const& id : { QString(), QString("") })
    {
        for (CacheDatabase* db : { database.get(), &missing })
        {
            ExpectReason<Core::ArgumentException>(
                [&] { db->GetComponentStates(id, "1", "", "", "", ""); }, reason);
            ExpectReason<Core::ArgumentException>(
                [&] { db->GetComponentStates(id, any, "", "", any, ""); }, reason);
            ExpectReason<Core::ArgumentException>(
                [&] { db->GetComponentStateByObjectId(id, "1", ""); }, reason);
            ExpectReason<Core::ArgumentException>([&] { db->GetComponentStateById(id); }, reason);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.db"))));
}

TEST_F(CacheDatabaseQueriesTest, RecordLookups)
{
    LogCapture capture(false);
    const InstallDir found = database->GetInstallDir("d1");
    EXPECT_EQ(found.GetRecordId(), 1UL);
    EXPECT_EQ(found.GetPath(), "/opt/a");
    const InstallDir none = database->GetInstallDir("d9");
    EXPECT_EQ(none.GetRecordId(), 0UL);
    EXPECT_EQ(none, InstallDir());

    EXPECT_EQ(database->GetPackage("pk", "1.0"),
        PackageRecord("pk", "1.0", "inst1", "/c1", "/d1", 0));
    EXPECT_EQ(database->GetPackage("pk", "1.0").GetRecordId(), 1UL);
    EXPECT_EQ(database->GetPackage("pk", "1.0.0").GetRecordId(), 0UL);
    EXPECT_EQ(database->GetPackage("pk", "1.0' OR '1'='1").GetRecordId(), 0UL);

    const QList<PackageRecord> packages = database->GetPackagesByInstallerId("inst1");
    ASSERT_EQ(packages.size(), 2);
    std::vector<std::string> caches{ packages[0].GetInstallerCachePath().toStdString(),
        packages[1].GetInstallerCachePath().toStdString() };
    std::sort(caches.begin(), caches.end());
    EXPECT_EQ(caches, (std::vector<std::string>{ "/c1", "/c2" }));
    EXPECT_TRUE(database->GetPackagesByInstallerId("nobody").isEmpty());

    EXPECT_EQ(database->GetRecordsCount("component"), 8);
    EXPECT_EQ(database->GetRecordsCount("component_owner"), 8);
    EXPECT_EQ(database->GetRecordsCount("option"), 1);
    for (std::string const& entry : capture.Entries())
    {
        EXPECT_EQ(entry.rfind("WARNING", 0), std::string::npos) << entry;
        EXPECT_EQ(entry.rfind("ERROR", 0), std::string::npos) << entry;
    }
    EXPECT_TRUE(capture.ContainsText("Get install dir data from DB by ID - 'd9'."));
    EXPECT_TRUE(capture.ContainsText("Get package data from DB by ID and version: 'pk' '1.0.0'."));
    EXPECT_TRUE(capture.ContainsText("Get packages data from DB by installer ID: 'nobody'."));
    EXPECT_TRUE(capture.ContainsText("Get records count from DB table 'option'."));

    RawExec(path, QStringLiteral("DELETE FROM component_owner;"));
    EXPECT_EQ(database->GetRecordsCount("install_dir"), 0);
    // Package 3 was never owned, so no clean-up trigger reached it.
    EXPECT_EQ(database->GetRecordsCount("package"), 1);

    ExpectReason<Core::Database::SqliteException>([&] { database->GetRecordsCount("nowhere"); },
        "Error preparing SQL statement.");
    ExpectReason<Core::ArgumentException>([&] { database->GetRecordsCount("option WHERE 0"); },
        "Incorrect SQL table name: 'option WHERE 0'.");
}

TEST_F(CacheDatabaseQueriesTest, LookupsOnADatabaseThatCannotOpen)
{
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    CacheDatabase db(missing, OpenMode::Read);
    struct Row
    {
        std::function<void()> call;
        std::string line;
    };
    const std::vector<Row> rows{
        { [&] { db.GetInstallDir("d"); }, "Get install dir data from DB by ID - 'd'." },
        { [&] { db.GetPackage("p", "1"); },
            "Get package data from DB by ID and version: 'p' '1'." },
        { [&] { db.GetPackagesByInstallerId("i"); },
            "Get packages data from DB by installer ID: 'i'." },
        { [&] { db.GetRecordsCount("package"); }, "Get records count from DB table 'package'." },
    };
    bool first = true;
    for (Row const& row : rows)
    {
        LogCapture capture(false);
        try
        {
            row.call();
            ADD_FAILURE() << "no exception";
        }
        catch (Core::CoreException const&)
        {
        }
        ASSERT_FALSE(capture.Texts().empty());
        EXPECT_EQ(capture.Texts().front(), row.line);
        // The first call tries to open; later ones find the broken connection.
        if (!first)
        {
            EXPECT_EQ(capture.Texts().size(), 1u);
        }
        first = false;
    }
}

} // namespace

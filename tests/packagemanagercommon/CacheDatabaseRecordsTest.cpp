#include "packagemanagercommon/CacheDatabaseRecords.h"

#include "datamodel/Manifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon::DB;
using Row = QMap<QString, QVariant>;

namespace {

TEST(CacheDatabaseRecordsTest, DefaultFieldSetsAndSelectLists)
{
    struct Case
    {
        char const* name;
        Record record;
        QStringList fields;
        char const* type;
        char const* prefixed;
    };
    const std::vector<Case> cases{
        { "Record", Record(), { "id", "record_id" }, nullptr,
            "r.id AS r_id,r.record_id AS r_record_id" },
        { "Component", Component(), { "id", "language", "record_id", "type", "version" }, "",
            "component.id AS component_id,component.language AS "
            "component_language,component.record_id AS "
            "component_record_id,component.type AS component_type,component.version AS "
            "component_version" },
        { "Product", Product(), { "id", "language", "record_id", "type", "version" }, "product",
            "parent.id AS parent_id,parent.language AS parent_language,parent.record_id AS "
            "parent_record_id,"
            "parent.type AS parent_type,parent.version AS parent_version" },
        { "InstallDir", InstallDir(), { "id", "path", "record_id" }, nullptr,
            "install_dir.id AS install_dir_id,install_dir.path AS "
            "install_dir_path,install_dir.record_id AS "
            "install_dir_record_id" },
        { "PackageRecord", PackageRecord(),
            { "download_cache_path", "id", "installer_cache_path", "installer_id", "record_id",
                "version" },
            nullptr,
            "package.download_cache_path AS package_download_cache_path,package.id AS package_id,"
            "package.installer_cache_path AS package_installer_cache_path,package.installer_id AS "
            "package_installer_id,package.record_id AS package_record_id,package.version AS "
            "package_version" },
    };
    const char* prefixes[] = { "r", "component", "parent", "install_dir", "package" };
    int i = 0;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.GetData().keys(), c.fields);
        EXPECT_EQ(c.record.GetFieldsString(QString()), c.fields.join(QLatin1Char(',')));
        EXPECT_EQ(c.record.GetFieldsString(QString::fromLatin1(prefixes[i++])).toStdString(),
            c.prefixed);
        EXPECT_EQ(c.record.GetRecordId(), 0UL);
        EXPECT_EQ(c.record.GetData().value("record_id").userType(), QMetaType::ULongLong);
        EXPECT_EQ(c.record.GetData().value("id").userType(), QMetaType::QString);
        if (c.type)
        {
            EXPECT_EQ(c.record.Get<QString>("type"), QString::fromLatin1(c.type));
        }
    }
}

TEST(CacheDatabaseRecordsTest, ValueConstructors)
{
    const Component component("c", "1.2", "en-us", "component", 5);
    EXPECT_EQ(component.GetId(), "c");
    EXPECT_EQ(component.GetVersion(), "1.2");
    EXPECT_EQ(component.Get<QString>("language"), "en-us");
    EXPECT_EQ(component.GetRecordId(), 5UL);

    const Product product("p", "2.0", "", 7);
    EXPECT_EQ(product.GetData().keys(),
        (QStringList{ "id", "language", "record_id", "type", "version" }));
    EXPECT_EQ(product.Get<QString>("type"), "product");
    EXPECT_EQ(product.GetLanguage(), "");
    EXPECT_EQ(product.GetRecordId(), 7UL);

    const InstallDir dir("d", "/opt/d", 3);
    EXPECT_EQ(dir.GetPath(), "/opt/d");
    EXPECT_EQ(dir.GetData().keys(), (QStringList{ "id", "path", "record_id" }));

    const PackageRecord package("pk", "1.0", "inst", "/cache", "/dl", 9);
    EXPECT_EQ(package.GetVersion(), "1.0");
    EXPECT_EQ(package.Get<QString>("installer_id"), "inst");
    EXPECT_EQ(package.GetInstallerCachePath(), "/cache");
    EXPECT_EQ(package.GetDownloadCachePath(), "/dl");
    EXPECT_EQ(package.GetRecordId(), 9UL);
}

TEST(CacheDatabaseRecordsTest, FromManifestHeader)
{
    struct Case
    {
        DataModel::ManifestType type;
        char const* typeName;
        char const* language;
    };
    const Case cases[] = { { DataModel::ManifestType::Product, "product", "de" },
        { DataModel::ManifestType::Component, "component", nullptr } };
    for (Case const& c : cases)
    {
        DataModel::Manifest manifest;
        manifest.SetId("tool.x");
        manifest.SetVersion("1.0");
        if (c.language)
            manifest.SetLanguage(c.language);
        manifest.SetType(c.type);
        const Component record(manifest, 0);
        EXPECT_EQ(record.Get<QString>("type"), c.typeName);
        EXPECT_EQ(record.GetId(), "tool.x");
        EXPECT_EQ(record.GetVersion(), "1.0");
        EXPECT_EQ(record.Get<QString>("language"), manifest.GetLanguage());
        EXPECT_EQ(record.GetRecordId(), 0UL);
    }

    // The component or product manifest itself converts through its header.
    DataModel::UnifiedPackageManifest product;
    product.SetId("suite");
    product.SetVersion("2024.1");
    product.SetType(DataModel::ManifestType::Product);
    EXPECT_EQ(Component(product, 3), Component("suite", "2024.1", "", "product", 3));
}

TEST(CacheDatabaseRecordsTest, ReadingRows)
{
    TarvoInstaller::Test::LogCapture capture;
    const Row row{ { "parent_id", "p" }, { "parent_type", "component" }, { "parent_record_id", 4 },
        { "parent_version", "3.0" }, { "extra_column", "x" } };
    const Product product(row, "parent");
    EXPECT_EQ(product.Get<QString>("type"), "product");
    EXPECT_EQ(product.GetRecordId(), 4UL);
    EXPECT_EQ(product.GetVersion(), "3.0");
    // A column that is missing keeps the default; one that is not a field adds nothing.
    EXPECT_EQ(product.GetLanguage(), "");
    EXPECT_EQ(product.GetData().size(), 5);
    const std::vector<std::string> texts = capture.Texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Initializing Product instance. Record to get product info from:");
    EXPECT_EQ(texts[1], "Initializing Record from DB record data.");
    EXPECT_EQ(texts[2], "Checking record field 'parent_id'");
    EXPECT_EQ(texts[3], "Initialize record field 'id' with value 'p'.");

    // A left join without product: every parent column is NULL.
    const Row nulls{ { "parent_id", QVariant(QString()) },
        { "parent_language", QVariant(QString()) }, { "parent_record_id", QVariant(QString()) },
        { "parent_type", QVariant(QString()) }, { "parent_version", QVariant(QString()) } };
    const Product none(nulls, "parent");
    EXPECT_EQ(none.GetRecordId(), 0UL);
    EXPECT_TRUE(none.GetId().isEmpty());
    EXPECT_EQ(none.Get<QString>("type"), "product");

    InstallDir dir;
    dir.InitFromDatabaseRow(Row{ { "path", "/x" } }, QString());
    EXPECT_EQ(dir.GetPath(), "/x");
    EXPECT_EQ(dir.GetId(), "");
    EXPECT_EQ(Component(Row{ { "component_type", "component" } }, "component").Get<QString>("type"),
        "component");
}

TEST(CacheDatabaseRecordsTest, FieldAccessAndEquality)
{
    Record record;
    EXPECT_TRUE(record.Get<QString>("nothing").isNull());
    EXPECT_EQ(record.Get<unsigned long>("nothing"), 0UL);
    record.Set("id", "not a number");
    EXPECT_EQ(record.Get<unsigned long>("id"), 0UL);
    record.SetId("x");
    EXPECT_EQ(record.GetId(), "x");
    record.Set("extra", "v");
    EXPECT_EQ(record.GetFieldsString(QString()), "extra,id,record_id");

    struct Case
    {
        char const* name;
        Record left;
        Record right;
        bool equal;
    };
    const std::vector<Case> cases{
        { "record ids differ", Component("a", "1", "", "component", 1),
            Component("a", "1", "", "component", 2), true },
        { "id from a row as int", InstallDir("d", "/p", 1),
            InstallDir(Row{ { "id", "d" }, { "path", "/p" }, { "record_id", 8 } }, QString()),
            true },
        { "component vs product", Component("a", "1", "", "component", 0), Product("a", "1", "", 0),
            false },
        { "component typed product", Component("a", "1", "", "product", 0),
            Product("a", "1", "", 0), true },
        { "different tables", InstallDir(), PackageRecord(), false },
        { "value differs", InstallDir("d", "/p", 0), InstallDir("d", "/q", 0), false },
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
    }
}

} // namespace

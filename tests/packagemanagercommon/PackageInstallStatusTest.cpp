/*
 * Checks how a package's installed state is worked out from two sources, the rows of the cache
 * database and the manifest's detect condition. The fixture fills a database file, closes the
 * writer and reopens the file for reading; the tests pass a PackageStatus through the lookup
 * functions, which set isInstalled and the matching rows. The database answers first, an evaluated
 * condition overrides it, an empty or failed one leaves it, and the manifest type can still force
 * "not installed". Other tests run the halves alone or make the database half throw.
 */
#include "packagemanagercommon/PackageInstallStatus.h"

#include "core/CoreException.h"
#include "core/database/SqliteException.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "metavariables/MetaVariablesManager.h"
#include "packagemanagercommon/CacheDatabase.h"
#include "tests/packagemanagercommon/CacheDatabaseTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PackageManagerCommon;
using namespace TarvoInstaller::PackageManagerCommon::DB;
using Core::Database::OpenMode;
using DataModel::ManifestType;
using MetaVariables::MetaVariablesManager;
using Test::ExpectReason;
using Test::LogCapture;

namespace {

using Texts = std::vector<std::string>;

const std::string statusTag = "<GetPackageInstallStatusFromDetectCondition>";

std::string NoConditionLine(const std::string& id)
{
    // The level is part of the text, so a row of the table fails if an empty condition is reported
    // as a warning or an error. An empty condition is an ordinary case and is logged as a message.
    return "MESSAGE : " + statusTag + " There is no condition to evaluate for the package " + id;
}

std::string FailedLine(const std::string& id)
{
    // A condition that cannot be evaluated is logged as an error, yet the caller sees no
    // exception: the status from the database simply stays.
    return "ERROR : " + statusTag + " Evaluation of condition for the package " + id + " failed";
}

// The lines this lookup writes itself (the evaluator's own lines are left out).
Texts StatusLines(const LogCapture& capture)
{
    return capture.EntriesContaining(statusTag);
}

// "component id/product id" of each row, sorted: row order is the database's own.
Texts KeysOf(const PackageStatus& status)
{
    Texts keys;
    for (const ComponentState& state : status.componentStates)
        keys.push_back(
            (std::get<0>(state).GetId() + "/" + std::get<1>(state).GetId()).toStdString());
    // Sorting makes the comparison with a literal list possible: "tool" yields "tool/office"
    // before "tool/suite" in whatever order the rows arrive.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Builds the manifest that a lookup takes its key (id, version, language) and its condition from.
// The condition is set even when detect is empty, so "no condition" in these tests means an empty
// text, not a manifest without a condition object.
DataModel::UnifiedPackageManifest Package(const char* id, const char* version, const char* language,
    ManifestType type, const char* detect)
{
    DataModel::UnifiedPackageManifest manifest;
    manifest.SetId(QString::fromUtf8(id));
    manifest.SetVersion(QString::fromUtf8(version));
    // An empty text leaves the language unset, which is how the rows stored with an empty language
    // are found.
    if (*language)
        manifest.SetLanguage(QString::fromUtf8(language));
    manifest.SetType(type);
    DataModel::DetectionCondition condition;
    condition.SetExpression(QString::fromUtf8(detect));
    manifest.SetDetectionCondition(condition);
    return manifest;
}

// Each test gets a new database file with the same rows, so a test may change the status or the
// variables without affecting the next one.
class PackageInstallStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("cache.db"));
        {
            // The inner block ends the writer's life before the file is opened again for reading,
            // so the tests read from a finished file and not beside an open writer.
            CacheDatabase writer(path, OpenMode::ReadWrite);
            // Rows shared by several calls (directories, packages) are written once.
            writer.SetOnConflictAction(Core::Database::ConflictAction::Ignore);
            // One product has no language and the other has "en-us", so the tables can show that a
            // lookup without a language finds "suite" but not "office".
            const Product suite("suite", "1.0", "", 0);
            const Product office("office", "2.0", "en-us", 0);
            const InstallDir suiteDir("d1", "/opt/suite", 0);
            const InstallDir officeDir("d2", "/opt/office", 0);
            const PackageRecord suitePackage("pk1", "1.0", "inst", "/cache/pk1", "/dl/pk1", 0);
            const PackageRecord officePackage("pk2", "2.0", "inst", "/cache/pk2", "/dl/pk2", 0);
            // A product is found like a component: its own row comes back with the product's id in
            // the component place and an empty product, which KeysOf shows as "suite/".
            writer.PutProduct(suite, suiteDir, suitePackage);
            writer.PutProduct(office, officeDir, officePackage);
            // "tool" 1.0 belongs to both products: one component stored in two rows.
            writer.PutComponent(Component("tool", "1.0", "", "component", 0), suite, suiteDir,
                suitePackage);
            writer.PutComponent(Component("tool", "1.0", "", "component", 0), office, officeDir,
                officePackage);
            writer.PutComponent(Component("viewer", "3.0", "en-us", "component", 0), suite,
                suiteDir, suitePackage);
            writer.PutComponent(Component("native", "1.0", "", "rpm", 0), suite, suiteDir,
                suitePackage);
            writer.PutComponent(Component("winpkg", "1.0", "", "msi", 0), suite, suiteDir,
                suitePackage);
        }
        database = std::make_unique<CacheDatabase>(path, OpenMode::Read);
        // Both variables are set before each test. Found serves as the plain true condition, and
        // Edition lets a comparison come out either way.
        variables.SetVariable(QStringLiteral("Found"), true);
        variables.SetVariable(QStringLiteral("Edition"), QStringLiteral("pro"));
    }

    // Declared first and so destroyed last: the database connection is closed before the folder
    // that holds its file is removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CacheDatabase> database;
    MetaVariablesManager variables;
};

TEST_F(PackageInstallStatusTest, DatabaseThenDetectConditionThenKind)
{
    struct Row
    {
        const char* id;
        const char* version;
        const char* language;
        ManifestType type;
        const char* detect;
        bool installed;
        Texts keys;
        Texts lines;
    };
    // Read a row as key, type and condition, then the expected result. For "suite" with "!Found"
    // the database says installed, the condition evaluates to false and wins, and the key "suite/"
    // stays in the list. With "Found &&" the evaluation fails, so "suite" keeps its true and
    // "absent" keeps its false. A condition that evaluates writes no line under the tag, hence the
    // empty lists of lines.
    const Row rows[] = {
        { "absent", "1.0", "", ManifestType::Component, "", false, {},
            { NoConditionLine("absent") } },
        { "suite", "1.0", "", ManifestType::Product, "", true, { "suite/" },
            { NoConditionLine("suite") } },
        { "suite", "1.0", "", ManifestType::Product, "!Found", false, { "suite/" }, {} },
        { "absent", "1.0", "", ManifestType::Component, "Found && [Edition] == 'pro'", true, {},
            {} },
        { "suite", "1.0", "", ManifestType::Product, "Found &&", true, { "suite/" },
            { FailedLine("suite") } },
        { "absent", "1.0", "", ManifestType::Component, "Found &&", false, {},
            { FailedLine("absent") } },
        // An undefined bare name is false: the condition evaluates and overrides the row.
        { "suite", "1.0", "", ManifestType::Product, "NotDefined", false, { "suite/" }, {} },
        { "tool", "1.0", "", ManifestType::Component, "", true, { "tool/office", "tool/suite" },
            { NoConditionLine("tool") } },
        // Kinds rpm and msi end as not installed whatever the row and the condition say.
        { "native", "1.0", "", ManifestType::Rpm, "Found", false, { "native/suite" }, {} },
        { "winpkg", "1.0", "", ManifestType::Msi, "Found", false, { "winpkg/suite" }, {} },
        { "winpkg", "1.0", "", ManifestType::Msi, "", false, { "winpkg/suite" },
            { NoConditionLine("winpkg") } },
        // Exact keys: another version text, or a language the row does not have, match nothing.
        { "suite", "1.0.0", "", ManifestType::Product, "", false, {},
            { NoConditionLine("suite") } },
        { "viewer", "3.0", "", ManifestType::Component, "", false, {},
            { NoConditionLine("viewer") } },
        { "viewer", "3.0", "en-us", ManifestType::Component, "", true, { "viewer/suite" },
            { NoConditionLine("viewer") } },
        { "office", "2.0", "", ManifestType::Product, "", false, {},
            { NoConditionLine("office") } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(
            std::string(row.id) + " " + row.version + " [" + row.language + "] " + row.detect);
        const DataModel::UnifiedPackageManifest manifest =
            Package(row.id, row.version, row.language, row.type, row.detect);
        LogCapture capture;
        // A new status for each row, so that neither the flag nor the rows of the previous lookup
        // can make an expectation pass.
        PackageStatus status;
        GetPackageInstallStatus(*database, manifest, variables, status);
        EXPECT_EQ(status.isInstalled, row.installed);
        EXPECT_EQ(KeysOf(status), row.keys);
        EXPECT_EQ(StatusLines(capture), row.lines);
    }
}

TEST_F(PackageInstallStatusTest, DatabaseHalfReplacesRowsAndKeepsThemForTheProductModel)
{
    // One status is used for all lookups of this test on purpose: each call has to replace what
    // the one before left, not add to it.
    PackageStatus status;
    GetPackageInstallStatusFromCacheDatabase(*database, QStringLiteral("tool"),
        QStringLiteral("1.0"), QString(), status);
    EXPECT_TRUE(status.isInstalled);
    // The same component under two products gives two rows, one for each product.
    EXPECT_EQ(status.componentStates.size(), 2);

    GetPackageInstallStatusFromCacheDatabase(*database, QStringLiteral("office"),
        QStringLiteral("2.0"), QStringLiteral("en-us"), status);
    EXPECT_TRUE(status.isInstalled);
    // Stops the test here if the list is wrong, because the next lines call front(), which needs
    // at least one row. One key also shows that the two "tool" rows are gone.
    ASSERT_EQ(KeysOf(status), (Texts{ "office/" }));
    EXPECT_EQ(std::get<2>(status.componentStates.front()).GetPath(), QStringLiteral("/opt/office"));
    EXPECT_EQ(std::get<3>(status.componentStates.front()).GetId(), QStringLiteral("pk2"));

    // The id and language exist but the version does not, so the flag returns to false and the
    // office row is cleared.
    GetPackageInstallStatusFromCacheDatabase(*database, QStringLiteral("office"),
        QStringLiteral("9.0"), QStringLiteral("en-us"), status);
    EXPECT_FALSE(status.isInstalled);
    EXPECT_TRUE(status.componentStates.isEmpty());

    // Hostile keys are bound values, never SQL.
    for (const char* hostile : { "x' OR '1'='1", "suite' --", "%" })
    {
        // Pasted into a query, the first text would hold for any row and the second would cut off
        // the rest of the condition; "%" would match any id in a LIKE comparison. As plain values
        // they equal no stored id.
        GetPackageInstallStatusFromCacheDatabase(*database, QString::fromUtf8(hostile),
            QStringLiteral("1.0"), QString(), status);
        EXPECT_FALSE(status.isInstalled) << hostile;
        EXPECT_TRUE(status.componentStates.isEmpty()) << hostile;
    }
}

TEST_F(PackageInstallStatusTest, DetectConditionAloneLeavesTheRows)
{
    PackageStatus status;
    GetPackageInstallStatusFromCacheDatabase(*database, QStringLiteral("suite"),
        QStringLiteral("1.0"), QString(), status);
    ASSERT_TRUE(status.isInstalled);

    // Edition is "pro", so the condition is false and overrides the true from the database. The
    // rows are no part of this step and stay as they were read.
    UpdatePackageInstallStatus(Package("suite", "1.0", "", ManifestType::Product,
                                   "[Edition] == 'home'"),
        variables, status);
    EXPECT_FALSE(status.isInstalled);
    EXPECT_EQ(KeysOf(status), (Texts{ "suite/" }));

    // The variable is read at evaluation time, so a later change is seen.
    variables.SetVariable(QStringLiteral("Edition"), QStringLiteral("home"));
    // This calls the condition step directly, with a status that comes in as false: the result
    // goes from false to true without another look at the database.
    GetPackageInstallStatusFromDetectCondition(Package("suite", "1.0", "", ManifestType::Product,
                                                   "[Edition] == 'home'"),
        variables, status);
    EXPECT_TRUE(status.isInstalled);
    EXPECT_EQ(KeysOf(status), (Texts{ "suite/" }));
}

TEST_F(PackageInstallStatusTest, FailuresPassThroughAndLeaveTheStatus)
{
    PackageStatus status;
    GetPackageInstallStatusFromCacheDatabase(*database, QStringLiteral("suite"),
        QStringLiteral("1.0"), QString(), status);
    ASSERT_TRUE(status.isInstalled);

    // An empty id is refused with an exception, and the status keeps the earlier result. A caller
    // that catches the exception therefore still holds the old answer, not a cleared one.
    ExpectReason<Core::ArgumentException>(
        [&] {
            GetPackageInstallStatusFromCacheDatabase(*database, QString(), QStringLiteral("1.0"),
                QString(), status);
        },
        "GetComponentsStateById: id is empty or null");
    EXPECT_TRUE(status.isInstalled);
    EXPECT_EQ(KeysOf(status), (Texts{ "suite/" }));

    // A cache database that is not there: the read-only connection cannot open it.
    CacheDatabase missing(dir.filePath(QStringLiteral("absent/cache.db")), OpenMode::Read);
    // The constructor stands outside EXPECT_THROW: building a CacheDatabase on a path that cannot
    // be opened must not throw, and the error comes out of the lookup.
    EXPECT_THROW(GetPackageInstallStatus(missing,
                     Package("suite", "1.0", "", ManifestType::Product, "Found"), variables,
                     status),
        Core::CoreException);
    EXPECT_TRUE(status.isInstalled);
    EXPECT_EQ(KeysOf(status), (Texts{ "suite/" }));
}

} // namespace

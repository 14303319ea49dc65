#pragma once

// The installer cache database: one SQLite file recording installed components and
// products, the install directories and packages they came with, and who owns what.
// The installer creates the empty schema and reads; the package-manager program writes.
// One object holds one connection and is used by one thread at a time.

#include "core/database/SqliteDatabase.h"
#include "packagemanagercommon/CacheDatabaseRecords.h"

#include <QList>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace Core {
class VersionRange;
}

namespace PackageManagerCommon {
namespace DB {

// "Read" for Read, "ReadWrite" for any other value.
char const* ModeToStr(Core::Database::OpenMode mode);

class CacheDatabase
{
public:
    struct MigrationStep
    {
        char const* version; // the schema version a database holds once the step ran
        char const* sql;
    };

    static char const* const currentVersion;

    // No file access. An empty location throws ArgumentException.
    CacheDatabase(QString const& location, Core::Database::OpenMode mode);
    virtual ~CacheDatabase();

    CacheDatabase(CacheDatabase const&) = delete;
    CacheDatabase& operator=(CacheDatabase const&) = delete;

    // In ReadWrite mode a missing file is created with the empty schema and an existing
    // one has its schema version checked (and upgraded); Read mode only connects.
    void Open();
    void Close();
    QString GetDbLocation() const;
    // Opens on first use; throws CoreException when the connection is not open.
    void CheckOpenConnection();

    void CreateDatabaseStructure();
    void VerifySchema();
    void UpgradeSchema(QString const& dbVersion);
    void PerformMigrationStep(MigrationStep const& step);

    // Record lookups. One row expected: a default record when there is none or several.
    InstallDir GetInstallDir(QString const& id);
    PackageRecord GetPackage(QString const& id, QString const& version);
    QList<PackageRecord> GetPackagesByInstallerId(QString const& installerId);
    // tableName must be one of the schema's tables.
    int GetRecordsCount(QString const& tableName);

    // Component state queries; rows in the order the database yields them. An empty
    // component id throws ArgumentException before the database is touched.
    // Empty optional texts match any value.
    QList<ComponentState> GetComponentStates(QString const& componentId,
        QString const& componentVersion, QString const& componentLanguage, QString const& productId,
        QString const& productVersion, QString const& productLanguage);
    // As above without version texts, then filtered by the ranges.
    QList<ComponentState> GetComponentStates(QString const& componentId,
        Core::VersionRange const& componentVersion, QString const& componentLanguage,
        QString const& productId, Core::VersionRange const& productVersion,
        QString const& productLanguage);
    // Exact id, version and language (an empty text matches only the empty text).
    QList<ComponentState> GetComponentStateByObjectId(QString const& id, QString const& version,
        QString const& language);
    QList<ComponentState> GetComponentStateById(QString const& id);
    QList<ComponentState> GetComponentStateByProduct(Product const& product);

    // Several writes as one transaction (a product with its components, say): all are
    // stored by Commit, none when the object goes out of scope first. The composite
    // writers inside it stay all-or-nothing each. The database is not closed while the
    // object lives.
    class Transaction
    {
    public:
        // Opens the connection when needed.
        explicit Transaction(CacheDatabase& database);
        ~Transaction();

        Transaction(Transaction const&) = delete;
        Transaction& operator=(Transaction const&) = delete;

        void Commit();

    private:
        std::unique_ptr<Core::Database::SqliteTransaction> transaction;
    };

    // Writers (used by the package-manager program). With the Replace action a stored row
    // is updated in place and keeps its record id; a second write of the same ownership
    // replaces the first one.
    void SetOnConflictAction(Core::Database::ConflictAction action);
    void PutInstallDir(InstallDir const& installDir);
    void PutPackage(PackageRecord const& package);
    void PutComponent(Component const& component);
    // All rows of the call in one transaction: all are stored or none.
    void PutProduct(Product const& product, InstallDir const& installDir,
        PackageRecord const& package);
    void PutComponent(Component const& component, Product const& product,
        InstallDir const& installDir, PackageRecord const& package);
    void RemoveComponent(Component const& component, Product const& product);
    // Only the product's own ownership row; its components' rows stay.
    void RemoveProduct(Product const& product);

private:
    Core::Database::SqliteStatement CreateStatement();
    void InsertRecord(char const* logText, char const* table, Record const& record);
    void ApplyWriteSettings();
    // An existing file without any table: what a creation that never finished leaves.
    bool HoldsNoTables();
    void CreateSchemaInPlace();

    const QString location;
    std::unique_ptr<Core::Database::SqliteDatabase> connection;
    const Core::Database::OpenMode mode;
    Core::Database::ConflictAction onConflictAction = Core::Database::ConflictAction::Abort;
};

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

/*
 * Keeps database rows as maps from column name to value, with the subclasses adding fields but no
 * members of their own. The default constructors decide which columns are read: GetFieldsString
 * lists their keys for the query, and InitFromDatabaseRow looks up the same keys in the result.
 * The constructors taking single values fill the same set for writing. A new column therefore
 * belongs in both kinds of constructor.
 */
#include "packagemanagercommon/CacheDatabaseRecords.h"

#include "core/Log.h"
#include "datamodel/Manifest.h"
#include "datamodel/ManifestType.h"

#include <QStringList>

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

namespace {

const QString idField = QStringLiteral("id");
const QString recordIdField = QStringLiteral("record_id");
const QString versionField = QStringLiteral("version");
const QString languageField = QStringLiteral("language");
const QString typeField = QStringLiteral("type");
const QString pathField = QStringLiteral("path");
const QString installerIdField = QStringLiteral("installer_id");
const QString installerCachePathField = QStringLiteral("installer_cache_path");
const QString downloadCachePathField = QStringLiteral("download_cache_path");
const QString productType = QStringLiteral("product");

QVariant RecordIdValue(unsigned long long recordId)
{
    return QVariant::fromValue<qulonglong>(recordId);
}

void Debug(QString const& text)
{
    Core::Log::Instance().Message(Core::Log::Debug, false, text);
}

} // namespace

Record::Record()
{
    // QString("") is empty but not null, unlike QString(), so a fresh record holds real empty
    // texts.
    data.insert(idField, QString(""));
    data.insert(recordIdField, RecordIdValue(0));
}

Record::~Record() = default;

unsigned long Record::GetRecordId() const
{
    return Get<unsigned long>(recordIdField);
}

QString Record::GetId() const
{
    return Get<QString>(idField);
}

void Record::SetId(QString const& id)
{
    Set(idField, id);
}

// QMap keeps its keys sorted, so the list has the same order for each record of a type. With
// prefix "parent", the field version becomes "parent.version AS parent_version".
QString Record::GetFieldsString(QString const& prefix) const
{
    QStringList names = data.keys();
    if (!prefix.isEmpty())
    {
        for (QString& name : names)
            name = QStringLiteral("%1.%2 AS %1_%2").arg(prefix, name);
    }
    return names.join(QLatin1Char(','));
}

// Looking up with constFind adds no field. A value that does not convert to a number also gives 0,
// which reads as no such row.
template <> unsigned long Record::Get<unsigned long>(QString const& name) const
{
    const auto it = data.constFind(name);
    return it == data.cend() ? 0UL : static_cast<unsigned long>(it.value().toULongLong());
}

template <> QString Record::Get<QString>(QString const& name) const
{
    const auto it = data.constFind(name);
    return it == data.cend() ? QString() : it.value().toString();
}

void Record::Set(QString const& name, QVariant const& value)
{
    data.insert(name, value);
}

// The loop runs over the record's own fields, not the row's columns, so each of several records
// can take its part from one joined row. With prefix "parent" the field version is read from
// "parent_version".
void Record::InitFromDatabaseRow(QMap<QString, QVariant> const& row, QString const& prefix)
{
    Debug(QStringLiteral("Initializing Record from DB record data."));
    for (auto it = data.begin(); it != data.end(); ++it)
    {
        const QString column =
            prefix.isEmpty() ? it.key() : QStringLiteral("%1_%2").arg(prefix, it.key());
        Debug(QStringLiteral("Checking record field '%1'").arg(column));
        const auto found = row.constFind(column);
        if (found == row.cend())
            continue;
        Debug(QStringLiteral("Initialize record field '%1' with value '%2'.")
                  .arg(it.key(), found.value().toString()));
        // A column that is present but NULL still replaces the default, so the field no longer
        // holds its initial "". Only the value changes and the keys stay, so the iteration remains
        // valid.
        it.value() = found.value();
    }
}

// The copy takes over the other record's record_id, so the map comparison decides on the remaining
// fields. Records with different field sets are unequal, while a Product equals a Component of
// type "product" with the same id, version and language.
bool Record::operator==(Record const& other) const
{
    QMap<QString, QVariant> copy = data;
    copy.insert(recordIdField, other.data.value(recordIdField));
    return copy == other.data;
}

Component::Component()
{
    Set(languageField, QString(""));
    Set(typeField, QString(""));
    Set(versionField, QString(""));
}

// Delegating to the default constructor comes first because InitFromDatabaseRow fills only fields
// that already exist.
Component::Component(QMap<QString, QVariant> const& row, QString const& prefix)
    : Component()
{
    Debug(QStringLiteral("Initializing component instance. Record to get component info from:"));
    InitFromDatabaseRow(row, prefix);
}

// The base constructor has already added id and record_id, and the values here replace those
// defaults.
Component::Component(QString const& id, QString const& version, QString const& language,
    QString const& type, unsigned long long recordId)
{
    Set(idField, id);
    Set(versionField, version);
    Set(languageField, language);
    Set(typeField, type);
    Set(recordIdField, RecordIdValue(recordId));
}

Component::Component(DataModel::Manifest const& manifest, unsigned long long recordId)
    : Component(manifest.GetId(), manifest.GetVersion().ToString(), manifest.GetLanguage(),
        DataModel::ManifestTypeMapper::ToString(manifest.GetType()), recordId)
{
}

QString Component::GetVersion() const
{
    return Get<QString>(versionField);
}

Product::Product()
{
    Set(typeField, productType);
}

Product::Product(QMap<QString, QVariant> const& row, QString const& prefix)
    : Product()
{
    Debug(QStringLiteral("Initializing Product instance. Record to get product info from:"));
    InitFromDatabaseRow(row, prefix);
    // The row may have replaced the type, for example with NULL from a join that found no product,
    // so it is set again after reading.
    Set(typeField, productType);
}

Product::Product(QString const& id, QString const& version, QString const& language,
    unsigned long long recordId)
    : Component(id, version, language, productType, recordId)
{
}

QString Product::GetVersion() const
{
    return Get<QString>(versionField);
}

QString Product::GetLanguage() const
{
    return Get<QString>(languageField);
}

InstallDir::InstallDir()
{
    Set(pathField, QString(""));
}

// The path field must exist before the row is read, hence the delegation.
InstallDir::InstallDir(QMap<QString, QVariant> const& row, QString const& prefix)
    : InstallDir()
{
    Debug(
        QStringLiteral("Initializing install dir instance. Record to get install dir info from:"));
    InitFromDatabaseRow(row, prefix);
}

InstallDir::InstallDir(QString const& id, QString const& path, unsigned long long recordId)
{
    Set(idField, id);
    Set(pathField, path);
    Set(recordIdField, RecordIdValue(recordId));
}

QString InstallDir::GetPath() const
{
    return Get<QString>(pathField);
}

// Together with id and record_id from the base these are the six columns queried for a package.
PackageRecord::PackageRecord()
{
    Set(downloadCachePathField, QString(""));
    Set(installerCachePathField, QString(""));
    Set(installerIdField, QString(""));
    Set(versionField, QString(""));
}

PackageRecord::PackageRecord(QMap<QString, QVariant> const& row, QString const& prefix)
    : PackageRecord()
{
    Debug(QStringLiteral("Initializing package instance. Record to get package info from:"));
    InitFromDatabaseRow(row, prefix);
}

// The two cache paths are both texts, so swapping them compiles: the installer cache path comes
// before the download cache path.
PackageRecord::PackageRecord(QString const& id, QString const& version, QString const& installerId,
    QString const& installerCachePath, QString const& downloadCachePath,
    unsigned long long recordId)
{
    Set(idField, id);
    Set(versionField, version);
    Set(installerIdField, installerId);
    Set(installerCachePathField, installerCachePath);
    Set(downloadCachePathField, downloadCachePath);
    Set(recordIdField, RecordIdValue(recordId));
}

QString PackageRecord::GetVersion() const
{
    return Get<QString>(versionField);
}

QString PackageRecord::GetInstallerCachePath() const
{
    return Get<QString>(installerCachePathField);
}

QString PackageRecord::GetDownloadCachePath() const
{
    return Get<QString>(downloadCachePathField);
}

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

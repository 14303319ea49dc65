#pragma once

// Rows of the installer cache database as small value objects: a map from column name to
// value, whose field set the constructors fix. The queries build their select lists from
// the field names and read result rows back into records; the writers insert the map.

#include <QMap>
#include <QString>
#include <QVariant>

#include <tuple>

namespace TarvoInstaller {
namespace DataModel {
class Manifest;
}

namespace PackageManagerCommon {
namespace DB {

class Record
{
public:
    // Fields id "" and record_id 0.
    Record();
    // Virtual only because the class has virtual operations; records are values.
    virtual ~Record();
    Record(Record const&) = default;
    Record(Record&&) = default;
    Record& operator=(Record const&) = default;
    Record& operator=(Record&&) = default;

    // 0 means that there is no such row.
    virtual unsigned long GetRecordId() const;
    virtual QString GetId() const;
    virtual void SetId(QString const& id);
    // The field names in map order joined by ","; with a prefix each name becomes
    // "prefix.name AS prefix_name".
    virtual QString GetFieldsString(QString const& prefix) const;

    QMap<QString, QVariant> const& GetData() const { return data; }

    // The named field converted; a missing field gives 0 or a null text. Defined for
    // unsigned long and QString.
    template <typename T> T Get(QString const& name) const;

    // Inserts the field or replaces its value.
    void Set(QString const& name, QVariant const& value);

    // Copies the values of the record's own fields from the row's columns (the field name,
    // or "prefix_name" with a prefix); other columns are ignored, missing ones leave the
    // field as it was.
    void InitFromDatabaseRow(QMap<QString, QVariant> const& row, QString const& prefix);

    // Equal in every field but record_id.
    bool operator==(Record const& other) const;
    bool operator!=(Record const& other) const { return !(*this == other); }

private:
    QMap<QString, QVariant> data;
};

template <> unsigned long Record::Get<unsigned long>(QString const& name) const;
template <> QString Record::Get<QString>(QString const& name) const;

// A row of table component.
class Component : public Record
{
public:
    Component();
    Component(QMap<QString, QVariant> const& row, QString const& prefix);
    Component(QString const& id, QString const& version, QString const& language,
        QString const& type, unsigned long long recordId);
    // From a component or product manifest's header: id, version text, language and the
    // name of its kind. Takes the header base so any manifest document converts.
    Component(DataModel::Manifest const& manifest, unsigned long long recordId);

    QString GetVersion() const;
};

// A component row that stands for a product: type is always "product".
class Product : public Component
{
public:
    Product();
    Product(QMap<QString, QVariant> const& row, QString const& prefix);
    Product(QString const& id, QString const& version, QString const& language,
        unsigned long long recordId);

    QString GetVersion() const;
    QString GetLanguage() const;
};

// A row of table install_dir.
class InstallDir : public Record
{
public:
    InstallDir();
    InstallDir(QMap<QString, QVariant> const& row, QString const& prefix);
    InstallDir(QString const& id, QString const& path, unsigned long long recordId);

    QString GetPath() const;
};

// A row of table package.
class PackageRecord : public Record
{
public:
    PackageRecord();
    PackageRecord(QMap<QString, QVariant> const& row, QString const& prefix);
    PackageRecord(QString const& id, QString const& version, QString const& installerId,
        QString const& installerCachePath, QString const& downloadCachePath,
        unsigned long long recordId);

    QString GetVersion() const;
    QString GetInstallerCachePath() const;
    QString GetDownloadCachePath() const;
};

// One placement of an installed component: the component, its owning product (built
// from NULL columns when it has none), the install directory and the package.
using ComponentState = std::tuple<Component, Product, InstallDir, PackageRecord>;

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

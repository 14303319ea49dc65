#pragma once

// One component as the front ends show it: texts of the current language, inclusive sizes
// and its visible dependencies by type. A snapshot: later changes in the session do not
// reach it.

#include "datamodel/Display.h"
#include "datamodel/Enumerations.h"
#include "installclient/package/Index.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class ComponentUIModel : public QObject
{
    Q_OBJECT

public:
    using Ptr = std::shared_ptr<ComponentUIModel>;

    explicit ComponentUIModel(QObject* parent = nullptr);
    ComponentUIModel(Index const& index, DataModel::Display const& display,
        QObject* parent = nullptr);

    Index GetIndex() const { return index; }

    Q_INVOKABLE QString GetName() const { return name; }
    Q_INVOKABLE QString GetVersion() const { return version; }
    Q_INVOKABLE QString GetInclusiveInstalledSize() const;
    Q_INVOKABLE QString GetInclusiveDownloadedSize() const;
    Q_INVOKABLE QString GetHtmlDescription() const { return description; }
    // The key as an object id: "id,v=version", then ",l=language" when there is one.
    Q_INVOKABLE QString StringIndex() const;

    void UpdateSize(int64_t downloadedSize, int64_t installedSize);

    // Appends without checking for duplicates; an unknown type is logged and ignored.
    void AddDependency(Ptr const& model, DataModel::DependencyType type);
    QList<Ptr> GetDependencyList(DataModel::DependencyType type) const;

    // Keys only; the other fields are not compared.
    bool operator==(ComponentUIModel const& other) const { return index == other.index; }
    bool operator!=(ComponentUIModel const& other) const { return !(*this == other); }

private:
    QList<Ptr>* ListOf(DataModel::DependencyType type);

    Index index;
    QString name;
    QString description;
    QString version;
    int64_t inclusiveInstalledSize = 0;
    int64_t inclusiveDownloadedSize = 0;
    QList<Ptr> requiredDependencies;
    QList<Ptr> recommendedDependencies;
    QList<Ptr> optionalDependencies;
};

// The object id of a key, as manifests make it.
QString ObjectIdOf(Index const& index);

} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

// One dashboard card per product id: the version the user chose, else the newest installed
// one. The product installed last in this run comes first, the others by display name.

#include "core/Version.h"
#include "installclient/package/Index.h"

#include <QMap>
#include <QSortFilterProxyModel>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class InstalledProductsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int installedProductsCount READ GetInstalledProductsCount NOTIFY
            installedProductsCountChanged)
public:
    explicit InstalledProductsFilterModel(QObject* parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setSourceModel(QAbstractItemModel* model) override;

    // Shows the installed version of that row's product whose display text is version.
    Q_INVOKABLE bool SetVersion(int rowIndex, QString version);
    void UpdateMostRecentProduct(const Index& product);
    int GetInstalledProductsCount() const { return rowCount(); }

signals:
    void installedProductsCountChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private slots:
    void onSourceModelReset();

private:
    QMap<QString, Core::Version> chosenVersions;
    Index mostRecentProduct;
    QMetaObject::Connection resetConnection;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

// One row per installed product version, newest version of an id first, with the product's
// link objects and, after an update check, its available update.

#include "app/gui/TextToken.h"
#include "core/Version.h"
#include "datamodel/Display.h"
#include "installclient/package/Index.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class IInstaller;
class ProductUIModel;

namespace UI {

class InstalledProductsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles : int
    {
        ProductDataRole = Qt::UserRole + 101, // 357
        ProductLinksRole = Qt::UserRole + 102,
        VersionsRole = Qt::UserRole + 103,
        RawVersionsRole = Qt::UserRole + 105,
        UpdateInfoRole = Qt::UserRole + 106
    };

    struct ProductRepresentation
    {
        std::shared_ptr<ProductUIModel> product;
        QList<std::shared_ptr<TextToken>> links;
    };

    explicit InstalledProductsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void Reset(const IInstaller* installer);
    // The rows in the reverse of the given order (the installer lists versions ascending).
    void Reset(const QList<std::shared_ptr<ProductUIModel>>& installedProducts);
    // Rows whose index is not a key keep what an earlier call attached.
    void SetUpdatesInfo(const QMap<Index, DataModel::Display>& updates);

    QStringList getVersionsOf(const QString& productId) const;
    QList<Core::Version> getRawVersionsOf(const QString& productId) const;
    static QList<std::shared_ptr<TextToken>> makeLinkObjects(ProductUIModel* product);

private:
    QList<ProductRepresentation> products;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

// The raw versions of a product id travel in a variant (role RawVersionsRole).
Q_DECLARE_METATYPE(QList<TarvoInstaller::Core::Version>)

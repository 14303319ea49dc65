/*
 * Holds the installed products as a flat list for views, one row per product entry passed in, so
 * several versions of a product take several rows. Reset replaces the rows and parses their links
 * once; data then answers from the stored rows and gathers the versions of a product id by
 * scanning them. SetUpdatesInfo attaches update details to existing rows, so it has to follow the
 * Reset that created them.
 */
#include "app/gui/InstalledProductsModel.h"

#include "app/gui/HtmlTextModel.h"
#include "installclient/IInstaller.h"
#include "installclient/ProductUIModel.h"
#include "metavariables/MetaVariablesManager.h"

#include <QUrl>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

namespace {

// The first source present wins: local file, then embedded data, then address. The file path
// becomes a file URL, so that all three results can serve as an image source.
QString IconText(const DataModel::MediaResource& icon)
{
    if (!icon.GetFileName().isEmpty())
        return QUrl::fromLocalFile(icon.GetFileName()).toString();
    if (!icon.GetBase64().isEmpty())
        return icon.GetBase64();
    return icon.GetUrl();
}

// An update is shown through the same type as an installed product, but with an empty index and no
// components, so it cannot be matched to a row by its index.
std::shared_ptr<ProductUIModel> MakeUpdateModel(const DataModel::Display& display)
{
    const DataModel::LocalizedResource resource = display.GetCurrentLocalizedResource();
    MetaVariables::MetaVariablesManager variables;
    return std::make_shared<ProductUIModel>(Index{ QString(), Core::Version(), QString() },
        resource.GetTitle(), resource.GetVersion(), IconText(display.GetIcon()),
        resource.GetDescription(), resource.GetLinks(), QList<std::shared_ptr<ComponentUIModel>>(),
        variables, nullptr);
}

} // namespace

InstalledProductsModel::InstalledProductsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int InstalledProductsModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children: a nonzero count under a valid parent would make it look like a tree.
    return parent.isValid() ? 0 : products.size();
}

QVariant InstalledProductsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, so this range test covers it as well.
    const int row = index.row();
    if (row < 0 || row >= products.size())
        return {};
    const ProductRepresentation& representation = products[row];
    switch (role)
    {
    case ProductDataRole:
        // Hands out a plain pointer while the row keeps shared ownership. It must not be kept
        // across a Reset, which may release the product.
        return QVariant::fromValue(representation.product.get());
    case ProductLinksRole:
    {
        // Converted to plain QObject pointers, a list type that QML can read; the row still owns
        // the tokens.
        QList<QObject*> links;
        for (const auto& link : representation.links)
            links.append(link.get());
        return QVariant::fromValue(links);
    }
    case VersionsRole:
        return getVersionsOf(representation.product->GetIndex().id);
    case RawVersionsRole:
        return QVariant::fromValue(getRawVersionsOf(representation.product->GetIndex().id));
    case UpdateInfoRole:
        return QVariant::fromValue(representation.product->GetAvailableUpdate());
    default:
        return {};
    }
}

// RawVersionsRole has no name here, so QML delegates cannot reach it; the filter model asks for it
// by number.
QHash<int, QByteArray> InstalledProductsModel::roleNames() const
{
    return { { ProductDataRole, "ProductData" }, { ProductLinksRole, "ProductLinks" },
        { VersionsRole, "Versions" }, { UpdateInfoRole, "UpdateInfo" } };
}

// A null installer empties the list.
void InstalledProductsModel::Reset(const IInstaller* installer)
{
    Reset(installer ? installer->GetInstalledProducts() : QList<std::shared_ptr<ProductUIModel>>());
}

void InstalledProductsModel::Reset(const QList<std::shared_ptr<ProductUIModel>>& installedProducts)
{
    beginResetModel();
    products.clear();
    for (const auto& product : installedProducts)
    {
        // Null entries are dropped, since the other methods use product without a test. Prepending
        // reverses the order: A, B, C is stored as C, B, A.
        if (product)
            products.prepend({ product, makeLinkObjects(product.get()) });
    }
    endResetModel();
}

void InstalledProductsModel::SetUpdatesInfo(const QMap<Index, DataModel::Display>& updates)
{
    for (int row = 0; row < products.size(); ++row)
    {
        // The whole index must match, not just the id. A row without a match keeps the update
        // information it had.
        const auto found = updates.constFind(products[row].product->GetIndex());
        if (found == updates.constEnd())
            continue;
        products[row].product->SetAvailableUpdate(MakeUpdateModel(found.value()));
        emit dataChanged(index(row), index(row), { UpdateInfoRole });
    }
}

// Must visit the rows in the same order and with the same id test as getRawVersionsOf: SetVersion
// in the filter model pairs the two lists by position.
QStringList InstalledProductsModel::getVersionsOf(const QString& productId) const
{
    QStringList versions;
    for (const auto& representation : products)
    {
        if (representation.product->GetIndex().id == productId)
            versions.append(representation.product->GetVersion());
    }
    return versions;
}

QList<Core::Version> InstalledProductsModel::getRawVersionsOf(const QString& productId) const
{
    QList<Core::Version> versions;
    for (const auto& representation : products)
    {
        const Index index = representation.product->GetIndex();
        if (index.id == productId)
            versions.append(index.version);
    }
    return versions;
}

QList<std::shared_ptr<TextToken>> InstalledProductsModel::makeLinkObjects(ProductUIModel* product)
{
    QList<std::shared_ptr<TextToken>> links;
    // Appending a list adds its elements, so the tokens of all anchors form one flat list; words
    // outside a link become tokens of their own.
    for (const QString& anchor : product->GetHtmlLinks())
        links.append(HtmlTextModel::Parse(anchor));
    return links;
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

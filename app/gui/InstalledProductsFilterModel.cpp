/*
 * Filters and orders the rows of the installed products model for the dashboard. The filter looks
 * first in chosenVersions, which SetVersion fills per product id, and falls back to comparing the
 * row with its sibling versions. The order depends on mostRecentProduct and the display name. Both
 * are state the base class cannot watch, so each method that changes them must also invalidate the
 * proxy. A reset of the source model discards the chosen versions but keeps the most recent
 * product.
 */
#include "app/gui/InstalledProductsFilterModel.h"

#include "app/gui/InstalledProductsModel.h"
#include "core/Log.h"
#include "installclient/ProductUIModel.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

namespace {

// Yields null for an invalid index or a row without product data, so callers test the result.
ProductUIModel* ProductAt(const QModelIndex& index)
{
    return index.data(InstalledProductsModel::ProductDataRole).value<ProductUIModel*>();
}

} // namespace

InstalledProductsFilterModel::InstalledProductsFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Changing the filter inserts or removes proxy rows without a reset, so all three signals are
    // needed to keep the count in QML current.
    connect(this, &QAbstractItemModel::rowsInserted, this,
        &InstalledProductsFilterModel::installedProductsCountChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this,
        &InstalledProductsFilterModel::installedProductsCountChanged);
    connect(this, &QAbstractItemModel::modelReset, this,
        &InstalledProductsFilterModel::installedProductsCountChanged);
}

Qt::ItemFlags InstalledProductsFilterModel::flags(const QModelIndex& index) const
{
    // The root (an invalid index) stays without flags, as views expect of it.
    if (!index.isValid())
        return QSortFilterProxyModel::flags(index);
    return QSortFilterProxyModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> InstalledProductsFilterModel::roleNames() const
{
    return sourceModel() ? sourceModel()->roleNames() : QHash<int, QByteArray>();
}

void InstalledProductsFilterModel::setSourceModel(QAbstractItemModel* model)
{
    // Without this, a reset of the replaced model would still clear the versions chosen for the
    // new one.
    disconnect(resetConnection);
    // The base class connects to the model first, so on a reset it drops its old row mapping
    // before onSourceModelReset runs.
    QSortFilterProxyModel::setSourceModel(model);
    if (model)
        resetConnection = connect(model, &QAbstractItemModel::modelReset, this,
            &InstalledProductsFilterModel::onSourceModelReset);
}

// The row is counted in the filtered and sorted view, not in the source. Returns false, with
// nothing changed, if the row has no product or the two version lists differ in length.
bool InstalledProductsFilterModel::SetVersion(int rowIndex, QString version)
{
    const QModelIndex proxyIndex = index(rowIndex, 0);
    ProductUIModel* product = ProductAt(proxyIndex);
    if (!product)
        return false;
    const QModelIndex sourceIndex = mapToSource(proxyIndex);
    const auto raw =
        sourceIndex.data(InstalledProductsModel::RawVersionsRole).value<QList<Core::Version>>();
    const QStringList texts = sourceIndex.data(InstalledProductsModel::VersionsRole).toStringList();
    if (raw.size() != texts.size())
    {
        Core::Log::LogWarning(
            QStringLiteral("Unable to set version %1 for product %2. Versions count mismatch.")
                .arg(version, product->GetName()));
        return false;
    }
    Core::Version chosen;
    // Both lists run in the same order, so the position of the text finds the version: with texts
    // 1.0 and 2.0, choosing 2.0 takes raw[1].
    for (int i = 0; i < texts.size(); ++i)
    {
        if (texts[i] == version)
            chosen = raw[i];
    }
    // Keyed by id alone, so a new choice for the product replaces the earlier one.
    chosenVersions.insert(product->GetIndex().id, chosen);
    invalidateFilter();
    return true;
}

void InstalledProductsFilterModel::UpdateMostRecentProduct(const Index& product)
{
    mostRecentProduct = product;
    // A new most recent product changes what lessThan answers without any change in the source
    // data, so the proxy must be told. The sort call also sets the sort column, without which
    // lessThan is not used.
    invalidate();
    sort(0, Qt::AscendingOrder);
}

bool InstalledProductsFilterModel::filterAcceptsRow(int sourceRow,
    const QModelIndex& sourceParent) const
{
    if (!sourceModel())
        return false;
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    ProductUIModel* product = ProductAt(row);
    if (!product)
        return false;
    const Index index = product->GetIndex();
    const auto chosen = chosenVersions.constFind(index.id);
    // A choice replaces the newest-version rule entirely, so an older version can stay visible.
    if (chosen != chosenVersions.constEnd())
        return chosen.value() == index.version;
    const auto versions =
        row.data(InstalledProductsModel::RawVersionsRole).value<QList<Core::Version>>();
    // With 1.0, 1.2 and 2.0 installed, the row for 1.2 is rejected on meeting 2.0, while 2.0
    // passes. The list includes the row's own version, which the strict comparison lets through.
    for (const Core::Version& other : versions)
    {
        if (index.version < other)
            return false;
    }
    return true;
}

// A strict weak order: a missing row is placed first only against a present one, and the
// most recent product first only against another row.
bool InstalledProductsFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    ProductUIModel* leftProduct = ProductAt(left);
    ProductUIModel* rightProduct = ProductAt(right);
    if (!leftProduct || !rightProduct)
    {
        const QModelIndex& missing = leftProduct ? right : left;
        Core::Log::LogWarning(QStringLiteral("Cannot get product data for index {}"),
            missing.row());
        return !leftProduct && rightProduct;
    }
    const bool leftRecent = leftProduct->GetIndex() == mostRecentProduct;
    const bool rightRecent = rightProduct->GetIndex() == mostRecentProduct;
    if (leftRecent != rightRecent)
        return leftRecent;
    if (leftRecent)
        return false;
    // QString compares by character code here, so case counts: Zeta sorts before alpha.
    return leftProduct->GetName() < rightProduct->GetName();
}

void InstalledProductsFilterModel::onSourceModelReset()
{
    // A chosen version may be gone after the reset, and the filter would then reject all rows of
    // that product id.
    chosenVersions.clear();
    invalidateFilter();
    sort(0, Qt::AscendingOrder);
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Reduces the component list to the rows whose IsTopLevelVisible role is true and looks up values
 * and components by row of the reduced list. Its row numbers can differ from those of the source,
 * so lookups start from an index of this model.
 */
#include "app/gui/ComponentsLevelFilterModel.h"

#include "app/gui/ComponentRoles.h"
#include "core/Log.h"
#include "installclient/ComponentUIModel.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

ComponentsLevelFilterModel::ComponentsLevelFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

QVariant ComponentsLevelFilterModel::GetData(int idx, int role) const
{
    return data(index(idx, 0), role);
}

ComponentUIModel* ComponentsLevelFilterModel::GetComponentByIndex(int row) const
{
    const QModelIndex viewIndex = index(row, 0);
    if (!viewIndex.isValid())
    {
        Core::Log::LogWarning(
            QStringLiteral("Access to ComponentsLevelFilterModel by index {} is out of bounds"),
            row);
        return nullptr;
    }
    return mapToSource(viewIndex).data(ComponentRoles::Component).value<ComponentUIModel*>();
}

bool ComponentsLevelFilterModel::filterAcceptsRow(int sourceRow,
    const QModelIndex& sourceParent) const
{
    // An invalid value, as ComponentsModel returns when the installer can't answer, converts to
    // false and hides the row.
    return sourceModel()
        ->index(sourceRow, 0, sourceParent)
        .data(ComponentRoles::IsTopLevelVisible)
        .toBool();
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

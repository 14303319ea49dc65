/*
 * Shows the selected, visible top-level components in the order of the running operations.
 * LoadOperationsList supplies that order and sets the operation counter back to -1;
 * IncrementOperation then advances it as operations start. The roles OperationPosition and
 * IsBeingInstalled are computed here from the list, the counter and the rows above, while other
 * roles come from the source model.
 */
#include "app/gui/ComponentsSelectionFilterModel.h"

#include "app/gui/ComponentRoles.h"
#include "core/Log.h"
#include "datamodel/Manifest.h"
#include "installclient/ComponentUIModel.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

ComponentsSelectionFilterModel::ComponentsSelectionFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setSortRole(ComponentRoles::OperationPosition);
}

QVariant ComponentsSelectionFilterModel::data(const QModelIndex& index, int role) const
{
    // The source model has no answer for this role or the next, so both must be caught before the
    // base class forwards the request.
    if (role == ComponentRoles::OperationPosition)
        return OperationPosition(index);
    if (role == ComponentRoles::IsBeingInstalled)
        return index.isValid() ? QVariant(IsBeingInstalled(index.row())) : QVariant();
    return QSortFilterProxyModel::data(index, role);
}

QHash<int, QByteArray> ComponentsSelectionFilterModel::roleNames() const
{
    if (!sourceModel())
        return {};
    QHash<int, QByteArray> names = sourceModel()->roleNames();
    names.insert(ComponentRoles::IsInstalled, "IsInstalled");
    names.insert(ComponentRoles::IsBeingInstalled, "IsBeingInstalled");
    return names;
}

void ComponentsSelectionFilterModel::IncrementOperation()
{
    ++currentOperationIndex;
    // Advancing the counter can change the state of row 0, and an installed row can pass the state
    // to the next one, so the full range is announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0),
            { ComponentRoles::IsBeingInstalled, ComponentRoles::IsInstalled });
}

void ComponentsSelectionFilterModel::LoadOperationsList(QStringList operationsList)
{
    operations = std::move(operationsList);
    currentOperationIndex = -1;
    // The new list changes the positions without any change in the source, so the old filtering
    // and sorting must be discarded explicitly.
    invalidate();
    // Row 0 onwards must follow the execution order for the "being installed" rule.
    sort(0, Qt::AscendingOrder);
}

bool ComponentsSelectionFilterModel::filterAcceptsRow(int sourceRow,
    const QModelIndex& sourceParent) const
{
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return row.data(ComponentRoles::IsSelected).toBool()
        && row.data(ComponentRoles::IsTopLevelVisible).toBool();
}

bool ComponentsSelectionFilterModel::lessThan(const QModelIndex& left,
    const QModelIndex& right) const
{
    const QVariant leftPosition = OperationPosition(left);
    const QVariant rightPosition = OperationPosition(right);
    // An unknown component counts as -1, as does one without an operation, and goes first:
    // positions 4, -1 and 2 are shown as -1, 2, 4.
    return (leftPosition.isValid() ? leftPosition.toInt() : -1)
        < (rightPosition.isValid() ? rightPosition.toInt() : -1);
}

// Works on a row of this view and on a row of the source alike.
QVariant ComponentsSelectionFilterModel::OperationPosition(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    auto* component = index.data(ComponentRoles::Component).value<ComponentUIModel*>();
    if (!component)
    {
        Core::Log::LogWarning(
            QStringLiteral("Cannot access component '%1' data from selection model.")
                .arg(index.data(ComponentRoles::Name).toString()));
        return {};
    }
    const Index key = component->GetIndex();
    // The last operation of a component decides: in the list a, b, a the position of a is 2 and
    // that of b is 1, so b is shown first.
    return operations.lastIndexOf(
        DataModel::Manifest::GenerateObjectId(key.id, key.version.ToString(), key.language));
}

// The row being installed is the first one not yet installed. With installed, installed, not, not,
// row 2 gives true and row 3 false, because row 2 above it isn't finished. Row 0 has nothing above
// it, so the counter decides whether work has begun.
bool ComponentsSelectionFilterModel::IsBeingInstalled(int row) const
{
    auto installed = [this](
                         int r) { return index(r, 0).data(ComponentRoles::IsInstalled).toBool(); };
    if (installed(row))
        return false;
    if (row == 0)
        return currentOperationIndex >= 0;
    for (int above = row - 1; above >= 0; --above)
    {
        if (!installed(above))
            return false;
    }
    return true;
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

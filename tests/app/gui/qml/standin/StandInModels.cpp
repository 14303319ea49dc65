/*
 * Implements two list models whose content is whatever a caller puts in them: one answers from
 * rows of role-to-value maps, the other walks a list of page numbers with a current position.
 * Replacing the content resets the whole model, while a single edit or a move emits a narrower
 * signal. Lookups outside the content give an empty QVariant or the failure page number.
 */
#include "StandInModels.h"

namespace TarvoInstaller {
namespace GuiStandIn {

namespace {
constexpr int stepRole = Qt::UserRole + 201;
constexpr int stepIndexRole = Qt::UserRole + 202;
// Returned by the Go methods when there is no page to give, so a page list that itself contains 12
// makes the two cases look alike.
constexpr int installationFailPage = 12;
} // namespace

StandInItem::StandInItem(const QString& name, const QString& version, const QString& description,
    QObject* parent)
    : QObject(parent)
    , name(name)
    , version(version)
    , description(description)
{
    setObjectName(name);
}

StandInRowsModel::StandInRowsModel(QHash<int, QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent)
    , roles(std::move(roles))
{
}

void StandInRowsModel::SetRows(const QList<QHash<int, QVariant>>& newRows)
{
    beginResetModel();
    rows = newRows;
    endResetModel();
}

void StandInRowsModel::setValue(int row, int role, const QVariant& value)
{
    // The row must already exist, but the role need not: operator[] of QHash adds a missing key.
    rows[row][role] = value;
    emit dataChanged(index(row), index(row), { role });
}

int StandInRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

QVariant StandInRowsModel::data(const QModelIndex& index, int role) const
{
    return index.isValid() ? GetData(index.row(), role) : QVariant();
}

QVariant StandInRowsModel::GetData(int row, int role) const
{
    return row >= 0 && row < rows.size() ? rows.at(row).value(role) : QVariant();
}

void StandInRowsModel::SetVersion(int row, const QString& version)
{
    versionsSet.append(QStringLiteral("%1:%2").arg(row).arg(version));
}

void StandInSteps::SetPages(const QList<int>& newPages, int position)
{
    beginResetModel();
    pages = newPages;
    current = position;
    endResetModel();
    // Comes after the reset has ended, so listeners see the new list and position together; it is
    // emitted even if the position is unchanged.
    emit currentStepChanged();
}

void StandInSteps::setPages(const QVariantList& newPages, int position)
{
    QList<int> list;
    for (const QVariant& page : newPages)
        list.append(page.toInt());
    SetPages(list, position);
}

int StandInSteps::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : pages.size();
}

QVariant StandInSteps::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= pages.size())
        return {};
    if (role == stepRole)
        return pages.at(index.row());
    if (role == stepIndexRole)
        return index.row();
    return {};
}

QHash<int, QByteArray> StandInSteps::roleNames() const
{
    return { { stepRole, "Step" }, { stepIndexRole, "StepIndex" } };
}

int StandInSteps::GoNext()
{
    // With pages {3, 7} at position 0, the first call returns 7; the next finds 1 + 1 >= 2 and
    // returns 12, leaving the position at 1 without a signal.
    if (current + 1 >= pages.size())
        return installationFailPage;
    ++current;
    emit currentStepChanged();
    return pages.at(current);
}

int StandInSteps::GoBack()
{
    if (current <= 0)
        return installationFailPage;
    --current;
    emit currentStepChanged();
    return pages.at(current);
}

int StandInSteps::GoCurrent()
{
    return current >= 0 && current < pages.size() ? pages.at(current) : installationFailPage;
}

} // namespace GuiStandIn
} // namespace TarvoInstaller

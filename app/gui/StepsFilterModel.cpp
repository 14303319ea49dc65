/*
 * Shows a sliding range of rows from a StepsModel and forwards navigation to it. A move or reset
 * of the source calls updateFilter, where ComputeWindow sets firstVisible and lastVisible, both
 * inclusive source rows, before the filter is invalidated and filterAcceptsRow is asked again.
 */
#include "app/gui/StepsFilterModel.h"

#include "app/gui/StepsModel.h"

#include <algorithm>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

StepsFilterModel::StepsFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

// StepsModel defines no role names, so QML delegates get Step and StepIndex from here.
QHash<int, QByteArray> StepsFilterModel::roleNames() const
{
    return { { StepsModel::StepRole, "Step" }, { StepsModel::StepIndexRole, "StepIndex" } };
}

void StepsFilterModel::setSourceModel(QAbstractItemModel* model)
{
    // Has to precede the base call, because Steps() reads the source about to be replaced;
    // otherwise the old model's moves would still reach this filter.
    if (Steps())
    {
        for (auto& connection : connections)
            disconnect(connection);
    }
    QSortFilterProxyModel::setSourceModel(model);
    auto* steps = qobject_cast<StepsModel*>(model);
    if (!steps)
        return;
    maximumVisibleSteps = steps->rowCount();
    // Qt calls slots in connection order, so listeners to the forwarded signal below find the
    // window already updated.
    connections[0] =
        connect(steps, &StepsModel::currentStepChanged, this, &StepsFilterModel::updateFilter);
    connections[1] = connect(steps, &StepsModel::currentStepChanged, this,
        &StepsFilterModel::currentStepChanged);
    connections[2] =
        connect(steps, &QAbstractItemModel::modelReset, this, &StepsFilterModel::updateFilter);
}

InstallerPage StepsFilterModel::GoNext()
{
    auto* steps = Steps();
    return steps ? steps->GoNext() : Undefined;
}

InstallerPage StepsFilterModel::GoBack()
{
    auto* steps = Steps();
    return steps ? steps->GoBack() : Undefined;
}

InstallerPage StepsFilterModel::GoCurrent()
{
    auto* steps = Steps();
    return steps ? steps->GoCurrent() : Undefined;
}

int StepsFilterModel::CountAllSteps() const
{
    return sourceModel() ? sourceModel()->rowCount() : rowCount();
}

void StepsFilterModel::SetMaximumVisibleSteps(int max)
{
    if (max == maximumVisibleSteps)
        return;
    maximumVisibleSteps = max;
    ComputeWindow();
    invalidateFilter();
}

int StepsFilterModel::GetCurrentStep() const
{
    auto* steps = Steps();
    return steps ? steps->GetCurrentStep() : -1;
}

bool StepsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const
{
    return sourceRow >= firstVisible && sourceRow <= lastVisible;
}

void StepsFilterModel::updateFilter()
{
    ComputeWindow();
    invalidateFilter();
}

StepsModel* StepsFilterModel::Steps() const
{
    return qobject_cast<StepsModel*>(sourceModel());
}

void StepsFilterModel::ComputeWindow()
{
    const int current = GetCurrentStep();
    if (maximumVisibleSteps <= 0)
    {
        firstVisible = lastVisible = -1;
    }
    else
    {
        // A maximum of 4 gives 1 step before the current one and 2 after; 5 gives 2 and 2.
        const int before = (maximumVisibleSteps - 1) / 2;
        const int after = maximumVisibleSteps - 1 - before;
        firstVisible = current - before;
        lastVisible = current + after;
    }
    if (!sourceModel())
        return;
    const int count = sourceModel()->rowCount();
    if (firstVisible < 0)
    {
        // With 8 rows, maximum 5 and current 0, the range -2 to 2 becomes 0 to 4. The width needs
        // the old firstVisible, so that is cleared afterwards.
        lastVisible = std::min(count - 1, lastVisible - firstVisible);
        firstVisible = 0;
    }
    else if (lastVisible >= count)
    {
        // With current 7 instead, 5 to 9 overshoots by 2 and becomes 3 to 7.
        firstVisible = std::max(0, firstVisible - (lastVisible - (count - 1)));
        lastVisible = count - 1;
    }
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

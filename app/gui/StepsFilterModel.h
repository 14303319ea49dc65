#pragma once

// The window of the page sequence that the step bar shows: at most a given number of steps
// with the current one in the middle, slid inwards at both ends.

#include "app/gui/InstallerPage.h"

#include <QMetaObject>
#include <QSortFilterProxyModel>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class StepsModel;

class StepsFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(int CurrentStep READ GetCurrentStep NOTIFY currentStepChanged)
public:
    explicit StepsFilterModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;
    void setSourceModel(QAbstractItemModel* model) override;

    // Forward to the source; Undefined (and -1) when the source is no StepsModel.
    Q_INVOKABLE TarvoInstaller::InstallClient::UI::InstallerPage GoNext();
    Q_INVOKABLE TarvoInstaller::InstallClient::UI::InstallerPage GoBack();
    Q_INVOKABLE TarvoInstaller::InstallClient::UI::InstallerPage GoCurrent();
    Q_INVOKABLE int GetFirstVisible() const { return firstVisible; }
    Q_INVOKABLE int CountAllSteps() const;
    Q_INVOKABLE void SetMaximumVisibleSteps(int max);
    int GetCurrentStep() const;
    int GetLastVisible() const { return lastVisible; }

signals:
    void currentStepChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private slots:
    void updateFilter();

private:
    StepsModel* Steps() const;
    void ComputeWindow();

    int maximumVisibleSteps = 0;
    int firstVisible = -1;
    int lastVisible = -1;
    QMetaObject::Connection connections[3];
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

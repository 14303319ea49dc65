#pragma once

// The selected visible top-level components, with the operations of the running
// installation: which component has been installed already and which is being installed.

#include <QSortFilterProxyModel>
#include <QStringList>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class ComponentsSelectionFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ComponentsSelectionFilterModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void IncrementOperation();
    int GetCurrentOperationIndex() const { return currentOperationIndex; }

public slots:
    // The object ids of the operations, in execution order; the view follows that order.
    void LoadOperationsList(QStringList operationsList);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QVariant OperationPosition(const QModelIndex& index) const;
    bool IsBeingInstalled(int row) const;

    QStringList operations;
    int currentOperationIndex = -1;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

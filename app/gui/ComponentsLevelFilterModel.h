#pragma once

// The visible top-level components of the product, in the order of the component list.

#include <QSortFilterProxyModel>

namespace TarvoInstaller {
namespace InstallClient {

class ComponentUIModel;

namespace UI {

class ComponentsLevelFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ComponentsLevelFilterModel(QObject* parent = nullptr);

    // The value of a role at a row of this view; invalid outside the view.
    Q_INVOKABLE QVariant GetData(int idx, int role) const;
    // Null, with a warning, for a row outside the view.
    TarvoInstaller::InstallClient::ComponentUIModel* GetComponentByIndex(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

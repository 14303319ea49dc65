#pragma once

// One row per component of the current product. Values are read live from the component's
// presentation model or asked of the installer; the model stores only the list.

#include "installclient/package/Index.h"

#include <QAbstractListModel>
#include <QList>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class ComponentUIModel;
class IInstaller;

namespace UI {

class ComponentsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ComponentsModel(const IInstaller* installer, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The list is read-only: logs the attempt and refuses it.
    Q_INVOKABLE bool setData(const QModelIndex& index, const QVariant& value,
        int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

    std::shared_ptr<ComponentUIModel> GetComponent(int row) const;
    int GetComponentIndex(const std::shared_ptr<ComponentUIModel>& component) const;
    ComponentUIModel* FindByInstallerIndex(const Index& index) const;

    bool operator==(const QList<std::shared_ptr<ComponentUIModel>>& other) const;
    bool operator!=(const QList<std::shared_ptr<ComponentUIModel>>& other) const
    {
        return !(*this == other);
    }

public slots:
    void Reset(QList<std::shared_ptr<TarvoInstaller::InstallClient::ComponentUIModel>> newSource);
    void OnSelectionChanged();
    void OnSizesChanged();

private:
    QVariant InstallerState(ComponentUIModel* component, int role) const;

    const IInstaller* installer;
    QList<std::shared_ptr<ComponentUIModel>> components;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

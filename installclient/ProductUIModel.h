#pragma once

// One product as the front ends show it: texts, icon, links with the getting-started page,
// its visible components and, when a front end attaches one, the model of an update. A
// snapshot made by the session.

#include "datamodel/LinkResource.h"
#include "installclient/ComponentUIModel.h"
#include "installclient/package/Index.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace MetaVariables {
class MetaVariablesManager;
}

namespace InstallClient {

class ProductUIModel : public QObject
{
    Q_OBJECT

public:
    explicit ProductUIModel(QObject* parent = nullptr);
    // The getting-started file name is resolved through variables (the session sets
    // "InstallDir" there to the product's installation directory).
    ProductUIModel(Index const& index, QString const& name, QString const& version,
        QString const& icon, QString const& description,
        QVector<DataModel::LinkResource> const& linkResources,
        QList<ComponentUIModel::Ptr> const& components,
        MetaVariables::MetaVariablesManager& variables, QObject* parent = nullptr);

    Index GetIndex() const { return index; }

    Q_INVOKABLE QString GetName() const { return name; }
    Q_INVOKABLE QString GetVersion() const { return version; }
    Q_INVOKABLE QString GetIcon() const { return icon; }
    Q_INVOKABLE QString GetDescription() const { return description; }
    // One line "title: url" per link, in title order; the getting-started link is not listed.
    Q_INVOKABLE QStringList GetCliLinks() const;
    // One HTML anchor per link, in title order.
    Q_INVOKABLE QStringList GetHtmlLinks() const;
    // "gettingstarted" gives the remote getting-started link; any other argument the link
    // of that title, or an empty URL.
    Q_INVOKABLE QUrl GetRemoteLinkById(QString const& linkId) const;
    Q_INVOKABLE QUrl GetLocalGetStartedLink() const { return localGetStartedLink; }
    // The remote link when there is one, else the local one.
    Q_INVOKABLE QUrl GetGetStartedLink() const;

    // An empty pointer clears it.
    void SetAvailableUpdate(std::shared_ptr<ProductUIModel> const& update)
    {
        availableUpdate = update;
    }
    // Owned by this model.
    ProductUIModel* GetAvailableUpdate() const { return availableUpdate.get(); }
    QList<ComponentUIModel::Ptr> GetComponents() const { return components; }

private:
    Index index;
    QString name;
    QString version;
    QString icon;
    QString description;
    std::shared_ptr<ProductUIModel> availableUpdate;
    QUrl localGetStartedLink;
    QUrl remoteGetStartedLink;
    QMap<QString, QUrl> links;
    QList<ComponentUIModel::Ptr> components;
};

} // namespace InstallClient
} // namespace TarvoInstaller

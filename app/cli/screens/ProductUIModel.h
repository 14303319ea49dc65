/*
 * Holds one product's display data, filled once through the constructor and then read through
 * getters that return copies.
 */
#pragma once

// What the text interface reads of a product's presentation model.

#include "app/cli/screens/ComponentUIModel.h"
#include "installclient/package/Index.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class ProductUIModel
{
public:
    struct Data
    {
        Index index;
        QString name;
        QString version;
        QString description;
        QUrl getStartedLink;
        QStringList cliLinks;
        QList<std::shared_ptr<ComponentUIModel>> components;
    };

    // The argument is taken by value and moved in; inside the initializer's parentheses, data
    // means the parameter, not the member.
    explicit ProductUIModel(Data data)
        : data(std::move(data))
    {
    }

    Index GetIndex() const { return data.index; }
    QString GetName() const { return data.name; }
    QString GetVersion() const { return data.version; }
    QString GetDescription() const { return data.description; }
    QUrl GetGetStartedLink() const { return data.getStartedLink; }
    QStringList GetCliLinks() const { return data.cliLinks; }
    // Copying the list copies shared pointers, so callers share the component objects with this
    // model.
    QList<std::shared_ptr<ComponentUIModel>> GetComponents() const { return data.components; }

private:
    Data data;
};

} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Wraps a prepared set of values for one component and offers them through getters that return
 * copies. No method changes the values after construction, so new data means a new model.
 * Dependencies are models themselves, which makes the whole a graph that can be walked through
 * GetDependencyList.
 */
#pragma once

// What the component screens read of a component's presentation model.

#include "installclient/package/Index.h"

#include <QList>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class ComponentUIModel
{
public:
    // Dependency kinds as the manifests name them.
    enum DependencyType : int
    {
        Recommended = 0,
        Required = 1,
        Optional = 2
    };

    struct Data
    {
        Index index;
        QString name;
        QString version;
        QString inclusiveInstalledSize; // display text
        QString inclusiveDownloadedSize; // display text
        QString htmlDescription;
        // These lists share ownership, so a component keeps its dependencies alive. Models that
        // listed each other would never be freed.
        QList<std::shared_ptr<ComponentUIModel>> required;
        QList<std::shared_ptr<ComponentUIModel>> recommended;
        QList<std::shared_ptr<ComponentUIModel>> optional;
    };

    // Inside the initializer's parentheses, data is the parameter, which hides the member of the
    // same name.
    explicit ComponentUIModel(Data data)
        : data(std::move(data))
    {
    }

    Index GetIndex() const { return data.index; }
    QString GetName() const { return data.name; }
    QString GetVersion() const { return data.version; }
    QString GetInclusiveInstalledSize() const { return data.inclusiveInstalledSize; }
    QString GetInclusiveDownloadedSize() const { return data.inclusiveDownloadedSize; }
    QString GetHtmlDescription() const { return data.htmlDescription; }
    // Takes a plain int, so a value outside the enum is possible and gives an empty list: 1
    // returns the required models, 7 returns none.
    QList<std::shared_ptr<ComponentUIModel>> GetDependencyList(int type) const
    {
        switch (type)
        {
        case Required:
            return data.required;
        case Recommended:
            return data.recommended;
        case Optional:
            return data.optional;
        default:
            return {};
        }
    }

private:
    Data data;
};

} // namespace InstallClient
} // namespace TarvoInstaller

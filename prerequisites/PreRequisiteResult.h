#pragma once

// The outcome of one prerequisite id: empty when it passed, filled when it failed, with
// the graph nodes whose manifests declared it.

#include "datamodel/PreRequisite.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {
template <class T> class GraphNode;
class ComponentData;
} // namespace InstallClient

namespace PreRequisiteManager {

struct PreRequisiteResult
{
    DataModel::PreRequisiteId preRequisiteId;
    QString title;
    QString description;
    // Not owned; valid while the graph lives.
    QVector<InstallClient::GraphNode<InstallClient::ComponentData>*> componentNodes;

    // Nothing was ever assigned: no id text, title or description, no nodes.
    bool IsEmpty() const;
    // Appends a non-null node to a filled result; duplicates are kept.
    void PushBackComponentNode(InstallClient::GraphNode<InstallClient::ComponentData>* node);
};

using ExecutedPrerequisites = QHash<QString, PreRequisiteResult>;

// Where two result hashes meet they are united: an id present in both keeps both values,
// and a lookup gives the one added last.
void Unite(ExecutedPrerequisites& target, const ExecutedPrerequisites& added);
// Each id once.
QList<QString> UniqueIds(const ExecutedPrerequisites& results);

} // namespace PreRequisiteManager

namespace InstallClient {

class PrerequisiteError
{
public:
    PrerequisiteError(const QString& title, const QString& description)
        : title(title)
        , description(description)
    {
    }
    const QString& GetTitle() const { return title; }
    const QString& GetDescription() const { return description; }

private:
    QString title;
    QString description;
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::PreRequisiteManager::ExecutedPrerequisites)

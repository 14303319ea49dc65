#pragma once

// The worker through which the installer session runs the prerequisites after component
// selection and right before installation. It lives on the session's worker thread and
// answers every request with exactly one PreRequisitesCheckFinished.

#include "core/GlobalVariables.h"
#include "datamodel/Enumerations.h"
#include "installclient/graph/GraphNode.h"
#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteResult.h"

#include <QHash>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>

namespace TarvoInstaller {
namespace InstallClient {

class PreRequisitesChecker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void PreRequisitesCheckFinished(
        const TarvoInstaller::PreRequisiteManager::ExecutedPrerequisites& prerequisitesResults,
        TarvoInstaller::DataModel::PreRequisiteSequence preRequisiteSequence);

public slots:
    // The prerequisites filter over the graph; metaVariablesManager may be null.
    void PreRequisitesCheckAfterComponentSelection(
        TarvoInstaller::MetaVariables::MetaVariablesManager* metaVariablesManager,
        ComponentGraph* componentGraph, TarvoInstaller::Core::InstallMode installMode);
    // Free disk space and permissions for the directories, then the prerequisites filter.
    void PreRequisitesCheckBeforeInstall(TarvoInstaller::MetaVariables::MetaVariablesManager*
                                             metaVariablesManager,
        ComponentGraph* componentGraph, TarvoInstaller::Core::InstallMode installMode,
        QHash<QString, int64_t> directorySizes);
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::MetaVariables::MetaVariablesManager*)
Q_DECLARE_METATYPE(TarvoInstaller::DataModel::PreRequisiteSequence)

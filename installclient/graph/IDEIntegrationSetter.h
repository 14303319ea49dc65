#pragma once

// The worker object that computes a product's IDE integration data again after the
// component selection changed.

#include "core/GlobalVariables.h"
#include "installclient/graph/GraphNode.h"

#include <QObject>

namespace TarvoInstaller {
namespace InstallClient {

class Package;

class IDEIntegrationSetter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Stores the data in the package; emits SetIDEIntegrationFinished unless quiet, also
    // when the computation failed (the failure is logged).
    void ComputeIDEIntegration(ComponentGraph* graph, Core::InstallMode installMode,
        Package* package, bool quiet);

signals:
    void SetIDEIntegrationFinished();

public slots:
    void
    SetIDEIntegrationAfterComponentSelection(TarvoInstaller::InstallClient::ComponentGraph* graph,
        TarvoInstaller::Core::InstallMode installMode,
        TarvoInstaller::InstallClient::Package* package);
};

} // namespace InstallClient
} // namespace TarvoInstaller

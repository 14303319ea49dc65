/*
 * Runs the IDE integration filter over a product graph for a worker slot, asking for Eclipse
 * alone. The slot is the non-quiet case of the computation, and the result goes into the package,
 * not into the signal.
 */
#include "installclient/graph/IDEIntegrationSetter.h"

#include "core/Log.h"
#include "installclient/graph/GraphTexts.h"
#include "installclient/graph/IDEIntegrationDataFilter.h"
#include "installclient/graph/WorkerGuard.h"
#include "installclient/package/Package.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

const int packageType = qRegisterMetaType<Package*>("Package*");

} // namespace

void IDEIntegrationSetter::SetIDEIntegrationAfterComponentSelection(ComponentGraph* graph,
    Core::InstallMode installMode, Package* package)
{
    Q_UNUSED(packageType);
    ComputeIDEIntegration(graph, installMode, package, false);
}

void IDEIntegrationSetter::ComputeIDEIntegration(ComponentGraph* graph,
    Core::InstallMode installMode, Package* package, bool quiet)
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::ideSetterStart));
    // The guard keeps a throwing filter from leaving this method, so the signal below is still
    // sent and a waiting session gets its answer.
    RunGuarded("SetIDEIntegrationAfterComponentSelection", [&] {
        IDEIntegrationDataFilter filter(graph, installMode, package, { IDEType::Eclipse });
        filter.Execute();
    });
    if (!quiet)
        emit SetIDEIntegrationFinished();
}

} // namespace InstallClient
} // namespace TarvoInstaller

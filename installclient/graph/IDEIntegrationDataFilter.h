#pragma once

// Turns a product graph into IDE integration data: which asked IDE types some component
// declares, the data of the current selection, and the filter that stores it in the
// package and restores the choices made before.

#include "core/GlobalVariables.h"
#include "installclient/graph/BaseFilter.h"
#include "installclient/package/IDEIntegrationData.h"

#include <QList>

namespace TarvoInstaller {
namespace InstallClient {

class Package;

QList<IDEType> SearchIDEsToIntegrate(ComponentGraph* graph, const QList<IDEType>& ideTypes);
IDEIntegrationData GetIDEIntegrationData(ComponentGraph* graph, const QList<IDEType>& ideTypes,
    QList<IDEType>& foundTypes);

class IDEIntegrationDataFilter : public BaseFilter
{
public:
    // package is not owned and may be null.
    IDEIntegrationDataFilter(ComponentGraph* graph, Core::InstallMode installMode, Package* package,
        const QList<IDEType>& ideTypes);
    void Execute() override;

private:
    void CheckVisualStudio(IDEIntegrationData& data) const;
    void RestoreCachedEclipse();
    void RestoreSettings();

    Core::InstallMode installMode;
    Package* package;
    QList<IDEType> requestedTypes;
    QList<IDEType> foundTypes;
};

} // namespace InstallClient
} // namespace TarvoInstaller

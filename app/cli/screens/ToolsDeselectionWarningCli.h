#pragma once

#include "BaseScreen.h"
#include "ComponentCliWidget.h"

#include <QList>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// Names the selected components that still require a component the user deselects, and
// asks whether to remove it anyway or keep it.
class ToolsDeselectionWarningCli : public BaseScreen
{
    Q_OBJECT

public:
    std::string MakeUpWarning(const Index& index, const QList<Index>& requiredParents,
        const QList<Index>& recommendedAndOptionalParents);
    ComponentStruct GetComponentByIndex(Index index);

    // Written by the owner before it shows the screen.
    BaseScreen* returnScreen = nullptr;
    QList<ComponentStruct> components;
    Index componentIndex;
    QList<Index> requiredParents;
    QList<Index> recommendedAndOptionalParents;

signals:
    void Remove(Index index);
    void Keep(Index index);

public slots:
    void ShowScreen() override;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

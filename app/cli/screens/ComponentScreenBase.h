#pragma once

#include "BaseScreen.h"
#include "ComponentCliWidget.h"

#include "core/cliwidgets/BasicWidgets.h"

#include <QList>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// What the two component screens share: the records the owner hands in, the focused component
// and the two size lines. Every member is guarded by the terminal lock.
class ComponentScreenBase : public BaseScreen
{
    Q_OBJECT

public:
    void SetComponentList(const QList<ComponentStruct>& list);
    QList<ComponentStruct> GetComponentList();
    ComponentStruct GetComponentByIndex(Index index);
    void SetFocusIndex(const Index& index);
    void UpdateAvailableSize(QString sizeString);

public slots:
    void UpdateRequiredSize(QString sizeString);

protected:
    ComponentScreenBase();

    Index focusIndex;
    QList<ComponentStruct> components;
    Core::CliWidgets::TextCliWidget requiredSizeText;
    Core::CliWidgets::TextCliWidget availableSizeText;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

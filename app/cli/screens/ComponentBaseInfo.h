#pragma once

// What the screens' owners read of a plain listing entry of a component.

#include "installclient/package/Index.h"

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

struct ComponentBaseInfo
{
    Index index;
    QString componentName;
    bool componentInstalled = false;

    Index GetIndex() const { return index; }
    QString GetComponentName() const { return componentName; }
    bool IsComponentInstalled() const { return componentInstalled; }
};

} // namespace InstallClient
} // namespace TarvoInstaller

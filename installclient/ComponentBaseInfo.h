#pragma once

// A plain listing entry of a product or component: key, name and whether it was installed
// when the entry was made.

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

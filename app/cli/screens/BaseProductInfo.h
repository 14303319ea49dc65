#pragma once

#include "installclient/package/Index.h"

#include <QMetaType>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// One installed product as the dashboard screens show it.
struct BaseProductInfo
{
    QString name;
    QString version;
    QString description;
    Index index;
    bool updateAvailable = false;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::CLI::BaseProductInfo)

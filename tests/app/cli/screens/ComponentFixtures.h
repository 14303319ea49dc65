#pragma once

// Component records for the component screens' tests and the gallery.

#include "app/cli/screens/ComponentCliWidget.h"

namespace TarvoInstaller {
namespace Test {

inline InstallClient::CLI::ComponentStruct MakeComponent(const QString& name, bool selected,
    bool installed = false)
{
    InstallClient::ComponentUIModel::Data data;
    data.index.id = name.toLower();
    data.name = name;
    data.version = QStringLiteral("2.1");
    data.inclusiveInstalledSize = QStringLiteral("1.5 GB");
    data.inclusiveDownloadedSize = QStringLiteral("700 MB");
    InstallClient::CLI::ComponentStruct record;
    record.model = std::make_shared<InstallClient::ComponentUIModel>(data);
    record.selected = selected;
    record.installed = installed;
    record.topLevelVisible = true;
    return record;
}

} // namespace Test
} // namespace TarvoInstaller

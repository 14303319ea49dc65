#pragma once

// Component records for the component screens' tests and the gallery.

#include "app/cli/screens/ComponentCliWidget.h"

#include "datamodel/Display.h"
#include "datamodel/LocalizedResource.h"

#include <cstdint>
#include <memory>

namespace TarvoInstaller {
namespace Test {

// A component model with its texts and inclusive sizes, as the session makes one.
inline std::shared_ptr<InstallClient::ComponentUIModel> MakeComponentModel(const QString& id,
    const QString& name, const QString& version, int64_t installedBytes = 0,
    int64_t downloadedBytes = 0, const QString& description = QString())
{
    DataModel::LocalizedResource texts;
    texts.SetTitle(name);
    texts.SetVersion(version);
    texts.SetDescription(description);
    DataModel::Display display;
    display.PushBackLocalizedResource(texts);
    InstallClient::Index index;
    index.id = id;
    auto model = std::make_shared<InstallClient::ComponentUIModel>(index, display);
    model->UpdateSize(downloadedBytes, installedBytes);
    return model;
}

inline InstallClient::CLI::ComponentStruct MakeComponent(const QString& name, bool selected,
    bool installed = false)
{
    InstallClient::CLI::ComponentStruct record;
    // 1.5 GB to install, 700 MB to download.
    record.model = MakeComponentModel(name.toLower(), name, QStringLiteral("2.1"),
        int64_t(1536) * 1024 * 1024, int64_t(700) * 1024 * 1024);
    record.selected = selected;
    record.installed = installed;
    record.topLevelVisible = true;
    return record;
}

} // namespace Test
} // namespace TarvoInstaller

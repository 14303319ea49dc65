#pragma once

// Role numbers by which the component pages read the component list models. The pages pass
// them as literal numbers, so the values are fixed.

#include <Qt>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {
namespace ComponentRoles {

enum : int
{
    Name = Qt::UserRole + 1, // 257
    HtmlDescription = Qt::UserRole + 3, // 259
    RequiredDependencies = Qt::UserRole + 4, // 260
    RecommendedDependencies = Qt::UserRole + 5, // 261
    OptionalDependencies = Qt::UserRole + 6, // 262
    IsSelected = Qt::UserRole + 7, // 263
    Component = Qt::UserRole + 8, // 264
    IsInstalled = Qt::UserRole + 9, // 265
    IsDisabled = Qt::UserRole + 10, // 266
    IsTopLevelVisible = Qt::UserRole + 11, // 267
    IsTopLevelRequired = Qt::UserRole + 12, // 268
    ComponentVersion = Qt::UserRole + 13, // 269
    InclusiveInstalledSize = Qt::UserRole + 14, // 270
    OperationPosition = Qt::UserRole + 15, // 271
    IsBeingInstalled = Qt::UserRole + 16, // 272
    InclusiveDownloadedSize = Qt::UserRole + 17 // 273
};

} // namespace ComponentRoles
} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

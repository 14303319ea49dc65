#pragma once

#include "core/utils/OsMarker.h"

#include <QPair>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The rows of the release-file table in table order, each with the absolute path of the
// release file it looks into. Within one file, later rows are tried first.
QVector<QPair<QString, OsMarker>> ReleaseFileMarkers();

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

#include "app/gui/UtilitiesHelper.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

QString UtilitiesHelper::GetPath(QString filePath) const
{
    return QFileInfo(filePath).path();
}

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

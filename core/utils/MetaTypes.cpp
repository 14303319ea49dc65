/*
 * Hands the return code type to Qt's meta-type registry through a static local, initialised once
 * even under concurrent calls.
 */
#include "core/utils/MetaTypes.h"

#include "core/GlobalVariables.h"

#include <QMetaType>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

void RegisterReturnCodeMetaType()
{
    static const int id = qRegisterMetaType<Core::ReturnCode>("TarvoInstaller::Core::ReturnCode");
    Q_UNUSED(id);
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Stat {

// One string member, "name":"value", written by the project's JSON writer, so that both
// texts are escaped whatever they hold.
QString JsonMember(const QString& name, const QString& value);

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

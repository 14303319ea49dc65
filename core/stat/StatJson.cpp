#include "core/stat/StatJson_p.h"

#include "core/JsonValue.h"

namespace TarvoInstaller {
namespace Core {
namespace Stat {

QString JsonMember(const QString& name, const QString& value)
{
    Json::JsonObject object;
    object.InsertMember(name, value);
    const QString text = object.Stringify(false);
    // Drop the braces of the one-member object.
    return text.mid(1, text.size() - 2);
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

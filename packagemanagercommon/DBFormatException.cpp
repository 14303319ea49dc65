/*
 * Supplies the raise and clone overrides through which Qt can carry this exception to another
 * thread with its own type, not sliced to a base.
 */
#include "packagemanagercommon/DBFormatException.h"

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

DBFormatException::DBFormatException(QString const& reason)
    : Core::CoreException(reason)
{
}

DBFormatException::~DBFormatException() = default;

void DBFormatException::raise() const
{
    throw *this;
}

QException* DBFormatException::clone() const
{
    return new DBFormatException(*this);
}

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

#pragma once

#include "core/CoreException.h"

namespace TarvoInstaller {
namespace PackageManagerCommon {
namespace DB {

// The cache database's stored schema version is missing or matches no migration step.
class DBFormatException : public Core::CoreException
{
public:
    explicit DBFormatException(QString const& reason);
    DBFormatException(DBFormatException const& other) = default;
    ~DBFormatException() override;
    void raise() const override;
    QException* clone() const override;
};

} // namespace DB
} // namespace PackageManagerCommon
} // namespace TarvoInstaller

#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {

// An object that can describe itself for the log (see Log::DumpObjectToLog).
class IObjectDumper
{
public:
    virtual ~IObjectDumper() = default;
    virtual QString Dump() const = 0;
};

} // namespace Core
} // namespace TarvoInstaller

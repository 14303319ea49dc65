#pragma once

// Values that the installer's option readers produce.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace TarvoInstaller {
namespace Core {
namespace CommandLine {

enum class EulaAcceptCode : std::int32_t
{
    None = 0,
    Accept = 1,
    Decline = 2
};

enum class YesNoParameter : std::int32_t
{
    None = 0,
    Yes = 1,
    No = 2
};

struct ComponentsSelection
{
    enum SelectionType : std::int32_t
    {
        All = 0,
        Default = 1,
        List = 2,
        Invalid = 3
    };

    SelectionType type = Invalid;
    // The ids in the order given; empty unless type is List.
    QStringList ids;
};

// A proxy given as [scheme://][user[:password]@]host[:port]; the scheme is not kept.
struct Proxy
{
    QString host;
    // 0 when not given.
    std::uint16_t port = 0;
    QString user;
    QString password;
};

} // namespace CommandLine
} // namespace Core
} // namespace TarvoInstaller

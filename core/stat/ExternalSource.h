#pragma once

#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Stat {

enum class DataSource : int
{
    Internal = 1,
    External = 2
};

// True when the machine counts as outside the maker's network; false, without any lookup,
// while network access is suppressed.
bool ExternalSource();

// Internal when the local DNS domain holds the maker's domain pattern (any case), otherwise
// the answer of GetSourceByService.
DataSource GetDataSource();
DataSource GetDataSource(const QString& localDomain);

// Internal when the maker's internal host resolves (blocking) to its internal IPv4 address;
// External otherwise, also when the lookup fails.
DataSource GetSourceByService();
DataSource GetSourceByService(const QString& host);

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

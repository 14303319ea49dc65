#include "core/utils/AdminRights.h"

#include <atomic>
#include <unistd.h>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

namespace {

enum UserPrivilege : int
{
    Administrator = 0,
    OrdinaryUser = 1,
    NotKnown = 2
};

std::atomic<int> userPrivilege{ NotKnown };

} // namespace

bool HasAdminRights()
{
    if (userPrivilege.load() == NotKnown)
    {
        // Concurrent first callers store the same answer; a flag set meanwhile wins.
        int expected = NotKnown;
        userPrivilege.compare_exchange_strong(expected,
            geteuid() == 0 ? Administrator : OrdinaryUser);
    }
    return userPrivilege.load() == Administrator;
}

void SetUserPrivilegeFlag()
{
    userPrivilege.store(Administrator);
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

#include "core/utils/AdminRights.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace TarvoInstaller::Core::Utils;

// Changes the process-wide cached answer, so it has an executable of its own.
TEST(AdminRightsFlagTest, FlagMakesLaterAnswersTrue)
{
    EXPECT_EQ(HasAdminRights(), geteuid() == 0);
    SetUserPrivilegeFlag();
    EXPECT_TRUE(HasAdminRights());
    EXPECT_TRUE(HasAdminRights());
}

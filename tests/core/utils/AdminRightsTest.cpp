#include "core/utils/AdminRights.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace TarvoInstaller::Core::Utils;

// The unprivileged run passes --unprivileged: it must really run as an ordinary user.
TEST(AdminRightsTest, AnswerFollowsEffectiveUser)
{
    const bool unprivilegedRun =
        QCoreApplication::arguments().contains(QStringLiteral("--unprivileged"));
    if (unprivilegedRun)
    {
        ASSERT_NE(geteuid(), 0u);
    }
    EXPECT_EQ(HasAdminRights(), geteuid() == 0);
}

TEST(AdminRightsTest, FirstAnswerHoldsForTheRun)
{
    const bool first = HasAdminRights();
    if (geteuid() == 0)
    {
        // Dropping the effective user id later does not change the cached answer.
        ASSERT_EQ(seteuid(65534), 0);
        const bool later = HasAdminRights();
        ASSERT_EQ(seteuid(0), 0);
        EXPECT_EQ(later, first);
        EXPECT_TRUE(later);
    }
    else
    {
        EXPECT_FALSE(first);
        EXPECT_FALSE(HasAdminRights());
    }
}

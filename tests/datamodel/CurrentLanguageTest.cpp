// Runs with LC_ALL=de_AT.UTF-8 (set by CTest): the current language follows the system
// locale, the neutral one does not.

#include "datamodel/Helpers.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;

TEST(CurrentLanguage, IsTheSystemLocaleLowerCasedWithHyphen)
{
    ASSERT_EQ(qgetenv("LC_ALL"), QByteArray("de_AT.UTF-8")) << "run this test through CTest";
    EXPECT_EQ(DataModel::CurrentLanguage(), QStringLiteral("de-at"));
    EXPECT_EQ(DataModel::NeutralLanguage(), QStringLiteral("en-us"));
    EXPECT_EQ(DataModel::GetLanguage(QString()), QStringLiteral("en-us"));
}

// The language choice of prerequisite messages. The current language is read from the
// system locale once per process, so this executable fixes the locale before main runs
// and before anything asks for it.

#include "datamodel/Helpers.h"
#include "datamodel/PreRequisite.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::DataModel;

namespace {

bool const localeFixed = qputenv("LC_ALL", "fr_CA.UTF-8");

LocalizedResource Resource(char const* language, char const* title)
{
    LocalizedResource resource;
    resource.SetLanguage(QString::fromLatin1(language));
    resource.SetTitle(QString::fromLatin1(title));
    return resource;
}

} // namespace

TEST(PreRequisiteMessageLanguage, CurrentThenNeutralThenEmpty)
{
    ASSERT_TRUE(localeFixed);
    ASSERT_EQ(CurrentLanguage(), QStringLiteral("fr-ca"));

    PreRequisiteMessage message;
    LocalizedResource const none = message.GetCurrentLocalizedResource();
    EXPECT_TRUE(none.GetTitle().isEmpty());
    EXPECT_EQ(none.GetLanguage(), QStringLiteral("en-us"));

    // Neither the current nor the neutral language, and no match on the language alone.
    message.PushBackLocalizedResource(Resource("de_DE", "de"));
    message.PushBackLocalizedResource(Resource("fr_FR", "fr-fr"));
    EXPECT_TRUE(message.GetCurrentLocalizedResource().GetTitle().isEmpty());

    message.PushBackLocalizedResource(Resource("en_US", "en"));
    EXPECT_EQ(message.GetCurrentLocalizedResource().GetTitle(), QStringLiteral("en"));

    message.PushBackLocalizedResource(Resource("fr-CA", "fr-ca"));
    EXPECT_EQ(message.GetCurrentLocalizedResource().GetTitle(), QStringLiteral("fr-ca"));
}

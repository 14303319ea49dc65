// Runs with LC_ALL=de_AT.UTF-8 (set by CTest): the display picks the de-at texts, else
// the en-us ones, else empty texts; no match on the language part alone.

#include "datamodel/Display.h"
#include "datamodel/Helpers.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using DataModel::Display;
using DataModel::LocalizedResource;

namespace {

LocalizedResource Resource(char const* language)
{
    LocalizedResource resource;
    resource.SetLanguage(QString::fromLatin1(language));
    resource.SetTitle(QString::fromLatin1(language));
    return resource;
}

Display DisplayOf(std::initializer_list<char const*> languages)
{
    Display display;
    for (char const* language : languages)
        display.PushBackLocalizedResource(Resource(language));
    return display;
}

} // namespace

TEST(DisplayCurrentLanguage, CurrentThenNeutralThenEmpty)
{
    ASSERT_EQ(qgetenv("LC_ALL"), QByteArray("de_AT.UTF-8")) << "run this test through CTest";
    ASSERT_EQ(DataModel::CurrentLanguage(), QStringLiteral("de-at"));

    struct Row
    {
        std::initializer_list<char const*> languages;
        char const* title; // of the resource chosen; empty for the empty one
    };
    Row const rows[] = {
        { { "de_AT", "en_US" }, "de_AT" },
        { { "en_US", "de_AT" }, "de_AT" },
        { { "de_DE", "en_US" }, "en_US" },
        { { "de_AT" }, "de_AT" },
        { { "en_US" }, "en_US" },
        // de-de is no match for de-at, and there is no neutral resource.
        { { "de_DE" }, "" },
        { { "de_DE", "fr_FR" }, "" },
        { {}, "" },
    };
    int index = 0;
    for (Row const& row : rows)
    {
        LocalizedResource const chosen = DisplayOf(row.languages).GetCurrentLocalizedResource();
        EXPECT_EQ(chosen.GetTitle(), QString::fromLatin1(row.title)) << "row " << index;
        if (row.title[0] == '\0')
        {
            EXPECT_TRUE(chosen == LocalizedResource()) << "row " << index;
            EXPECT_EQ(chosen.GetLanguage(), QStringLiteral("en-us")) << "row " << index;
        }
        ++index;
    }
}

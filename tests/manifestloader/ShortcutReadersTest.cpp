// The shortcut readers: required keys, parameters and localized lists, the icon and the
// install condition.

#include "manifestloader/ShortcutReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// "<language>|<directory>|<title>|<description>".
std::string Describe(DataModel::LocalizedConfig const& config)
{
    // The bars are written even around empty fields, so a configuration with nothing but its
    // language gives "en-us|||".
    return (config.GetLanguage() + "|" + config.GetDirectory() + "|" + config.GetTitle() + "|"
        + config.GetDescription())
        .toStdString();
}

} // namespace

TEST(JsonObjectToShortcut, ReadsEveryKey)
{
    // The input mixes normal and awkward values: a repeated parameter, language names in three
    // spellings, a second entry for a language already present, and an unknown key that the reader
    // must skip.
    ParsedJson const json(R"j({
        "id":"tarvo ide","fileName":"[InstallDir]/bin/ide","parameters":["--new","--new","-v"],
        "icon":{"fileName":"ide.png","mimeType":"image/png"},"workingDirectory":"[InstallDir]",
        "localized":[{"language":"en_US","directory":"Tarvo","title":"IDE","description":"Tarvo IDE"},
                     {"language":"de","directory":"Tarvo","title":"Entwicklungsumgebung"},
                     {"language":"en-us","directory":"Other","title":"Second"}],
        "installCondition":{"expression":"[HasDesktop] == 1"},"unknown":[1]})j");
    ASSERT_TRUE(json.Parsed());
    DataModel::Shortcut const shortcut = JsonObjectToShortcut(json.Object());
    // A shortcut id may contain a space, unlike the id of a deferred custom action, where "bad id"
    // is refused.
    EXPECT_EQ(shortcut.GetId(), QStringLiteral("tarvo ide"));
    EXPECT_EQ(shortcut.GetFileName(), QStringLiteral("[InstallDir]/bin/ide"));
    // Parameters keep their order and their repeats, since "--new" given twice may matter to the
    // program that is started.
    EXPECT_EQ(shortcut.GetParameters(), (QVector<QString>{ "--new", "--new", "-v" }));
    EXPECT_EQ(shortcut.GetIcon().GetFileName(), QStringLiteral("ide.png"));
    EXPECT_EQ(shortcut.GetIcon().GetMimeType(), QStringLiteral("image/png"));
    // Bracketed names such as [InstallDir] stay as written; the reader doesn't replace them.
    EXPECT_EQ(shortcut.GetWorkingDirectory(), QStringLiteral("[InstallDir]"));
    // The first configuration of a language wins.
    EXPECT_EQ(Describe(shortcut.GetLocalizedConfig("en-us")), "en-us|Tarvo|IDE|Tarvo IDE");
    // "de" was stored as "de-de". Its missing description is read as empty, which leaves the bar
    // at the end.
    EXPECT_EQ(Describe(shortcut.GetLocalizedConfig("de-de")), "de-de|Tarvo|Entwicklungsumgebung|");
    // The condition is kept as text and is not evaluated while reading.
    EXPECT_EQ(shortcut.GetInstallCondition().GetExpression(), QStringLiteral("[HasDesktop] == 1"));
}

TEST(JsonObjectToShortcut, OnlyIdAndFileNameAreRequired)
{
    struct Row
    {
        std::string json;
        int parameters;
        // The Describe text of the "en-us" configuration, which exists in empty form even when the
        // JSON gives no localized entry.
        std::string neutral;
    };
    // "parameters" may be one string and "localized" one object; each is read like an array with a
    // single element. The language "en" is stored as "en-us". Empty arrays give the same result as
    // missing keys.
    Row const rows[] = {
        { R"j({"id":"s","fileName":"f"})j", 0, "en-us|||" },
        { R"j({"id":"s","fileName":"f","parameters":"--one","localized":{"language":"en","directory":"d","title":"t"}})j",
            1, "en-us|d|t|" },
        { R"j({"id":"s","fileName":"f","parameters":[],"localized":[]})j", 0, "en-us|||" },
        // An unusable language becomes the neutral one and collides with it: first wins.
        { R"j({"id":"s","fileName":"f","localized":[{"language":"xx-unknown-yy","directory":"d1","title":"t1"},
                                                  {"language":"en-us","directory":"d2","title":"t2"}]})j",
            0, "en-us|d1|t1|" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        DataModel::Shortcut const shortcut = JsonObjectToShortcut(json.Object());
        EXPECT_EQ(shortcut.GetParameters().size(), row.parameters) << row.json;
        EXPECT_EQ(Describe(shortcut.GetLocalizedConfig("en-us")), row.neutral) << row.json;
        // A missing icon has to equal a default MediaResource, so callers get an empty value and
        // not an error.
        EXPECT_EQ(shortcut.GetIcon(), DataModel::MediaResource()) << row.json;
        EXPECT_TRUE(shortcut.GetWorkingDirectory().isEmpty()) << row.json;
        EXPECT_TRUE(shortcut.GetInstallCondition().GetExpression().isEmpty()) << row.json;
    }
}

TEST(JsonObjectToShortcut, Refuses)
{
    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // The empty object reports "id", so that key is looked up before "fileName". A localized entry
    // needs language, directory and title; description may be missing but must be a string when
    // present. A wrong kind of value is a "logic" error that names the key, or '' for an array
    // element, while a missing key is a "schema" error that names the mangled type.
    Row const rows[] = {
        { R"j({"fileName":"f"})j",
            "schema: 'N14TarvoInstaller9DataModel8ShortcutE' field 'id' not found" },
        { R"j({})j", "schema: 'N14TarvoInstaller9DataModel8ShortcutE' field 'id' not found" },
        { R"j({"id":"s"})j",
            "schema: 'N14TarvoInstaller9DataModel8ShortcutE' field 'fileName' not found" },
        { R"j({"id":"s","fileName":"f","localized":[{"language":"de","title":"t"}]})j",
            "schema: 'N14TarvoInstaller9DataModel15LocalizedConfigE' field 'directory' not found" },
        { R"j({"id":"s","fileName":"f","localized":[{"directory":"d","title":"t"}]})j",
            "schema: 'N14TarvoInstaller9DataModel15LocalizedConfigE' field 'language' not found" },
        { R"j({"id":"s","fileName":"f","localized":{"language":"de","directory":"d"}})j",
            "schema: 'N14TarvoInstaller9DataModel15LocalizedConfigE' field 'title' not found" },
        { R"j({"id":"s","fileName":"f","icon":{"mimeType":"image/not-a-type"}})j",
            "logic: Incorrect MIME type: image/not-a-type" },
        { R"j({"id":"s","fileName":"f","installCondition":{}})j",
            "schema: 'N14TarvoInstaller9DataModel9ConditionE' field 'expression' not found" },
        { R"j({"id":"s","fileName":"f","installCondition":"[x] == 1"})j",
            "logic: JSON value 'installCondition' is not object" },
        { R"j({"id":"s","fileName":"f","icon":[]})j", "logic: JSON value 'icon' is not object" },
        { R"j({"id":7,"fileName":"f"})j", "logic: JSON value 'id' is not string" },
        { R"j({"id":"s","fileName":"f","parameters":[1]})j", "logic: JSON value '' is not string" },
        { R"j({"id":"s","fileName":"f","workingDirectory":false})j",
            "logic: JSON value 'workingDirectory' is not string" },
        { R"j({"id":"s","fileName":"f","localized":["de"]})j",
            "logic: JSON value '' is not object" },
        { R"j({"id":"s","fileName":"f","localized":[{"language":"de","directory":"d","title":"t","description":1}]})j",
            "logic: JSON value 'description' is not string" },
    };
    for (Row const& row : rows)
    {
        // The text must be valid JSON, so that a failure below comes from the shortcut reader and
        // not from the parser.
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // The returned shortcut is dropped, as the thrown text is what counts. The whole text is
        // compared, so a change of wording in the reader breaks these rows.
        EXPECT_EQ(Thrown([&] { JsonObjectToShortcut(json.Object()); }), row.thrown) << row.json;
    }
}

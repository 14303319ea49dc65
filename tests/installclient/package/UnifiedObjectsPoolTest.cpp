// The pool files objects by id, version and language; lookups by key and by range.
#include "installclient/package/UnifiedObjectsPool.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;

namespace {

// Carries its own key, which NewObject asks for through GetIndex, and a tag that tells which of
// several construction attempts produced the object.
struct Item
{
    // The pool passes its arguments on to this constructor. NewObject(key, 1) builds Item(key, 1),
    // while NewIndexed takes the filing key first and builds the item from the arguments after it.
    explicit Item(Index key, int tag = 0)
        : key(std::move(key))
        , tag(tag)
    {
    }
    Index GetIndex() const { return key; }
    Index key;
    int tag;
};

// Leaving out the language gives an empty one. The pool treats that as a key of its own, not as a
// match for all languages.
Index Key(const char* id, const char* version, const char* language = "")
{
    return Index{ QLatin1String(id), Core::Version(QLatin1String(version)),
        QLatin1String(language) };
}

std::vector<std::string> Names(const QList<Index>& indexes)
{
    std::vector<std::string> names;
    for (const Index& index : indexes)
        names.push_back(
            (index.id + "/" + index.version.ToString() + "/" + index.language).toStdString());
    return names;
}

} // namespace

// Covers how keys are filed: the first object of a key stays, and id, then version, then language
// set the order.
TEST(UnifiedObjectsPoolTest, KeepsTheFirstObjectOfAKeyInKeyOrder)
{
    UnifiedObjectsPool<Item> pool;
    Item* first = pool.NewObject(Key("b", "2.0", "en-us"), 1);
    TarvoInstaller::Test::LogCapture capture;
    // The key is taken, so the existing object comes back and the new arguments are dropped. The
    // tag is still 1 afterwards, not 2 or 3.
    EXPECT_EQ(pool.NewObject(Key("b", "2.0", "en-us"), 2), first);
    EXPECT_EQ(pool.NewIndexed(Key("b", "2.0", "en-us"), Key("x", "9"), 3), first);
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(first->tag, 1);
    pool.NewObject(Key("b", "10.0"));
    pool.NewObject(Key("a", "1.0", "de-de"));
    // Filed under b/2.0/de-de although the item itself holds the key ignored/1. The list of
    // indexes below shows the filing key, so NewIndexed does not consult the object.
    pool.NewIndexed(Key("b", "2.0", "de-de"), Key("ignored", "1"));
    EXPECT_EQ(pool.GetCount(), 4);
    // Versions are ordered by number, not as text: 10.0 comes after 2.0, where a text comparison
    // would put it first. Within b/2.0 the languages follow alphabetically.
    EXPECT_EQ(Names(pool.GetIndexes()),
        (std::vector<std::string>{ "a/1.0/de-de", "b/2.0/de-de", "b/2.0/en-us", "b/10.0/" }));
    // Two languages are filed for b/2.0, but none under the empty language. The exact lookup does
    // not fall back to one of them.
    EXPECT_EQ(pool.FindObject(QStringLiteral("b"), Core::Version(QStringLiteral("2.0")), QString()),
        nullptr);
    std::vector<int> visited;
    // Naming id and version visits each language of that version in key order: de-de with tag 0,
    // then en-us with tag 1. Version 10.0 is left out.
    pool.Traverse(QStringLiteral("b"), Core::Version(QStringLiteral("2.0")),
        [&visited](Item* item) { visited.push_back(item->tag); });
    EXPECT_EQ(visited, (std::vector<int>{ 0, 1 }));
}

TEST(UnifiedObjectsPoolTest, RangeLookupFindsTheNewestMatch)
{
    struct Case
    {
        const char* range;
        const char* found; // version/language, empty for none
    };
    const Case cases[] = {
        { "[1.0,3.0)", "2.0/de-de" },
        { "[3.0,4.0]", "3.0/" },
        { "[0.0,0.5]", "0.0.0.0/" },
        { "(0.0,0.9]", "" },
        { "[5.0,6.0)", "" },
    };
    UnifiedObjectsPool<Item> pool;
    // For 2.0, en-us is added before de-de, yet the lookup returns de-de. Among the languages of
    // the newest version the key order decides, not the order of insertion.
    for (const Index& key : { Key("c", "0.0.0.0"), Key("c", "1.0"), Key("c", "2.0", "en-us"),
             Key("c", "2.0", "de-de"), Key("c", "3.0") })
        pool.NewObject(key);
    for (const Case& c : cases)
    {
        const Item* item = pool.FindObject(QStringLiteral("c"), Core::VersionRange(c.range));
        const std::string found = item
            ? (item->key.version.ToString() + "/" + item->key.language).toStdString()
            : std::string();
        EXPECT_EQ(found, c.found) << c.range;
    }
    // Capturing starts after the table, so the list holds the messages of the two failing lookups
    // and nothing from the rows above.
    TarvoInstaller::Test::LogCapture capture;
    EXPECT_EQ(pool.FindObject(QStringLiteral("none"), Core::VersionRange("[1.0,2.0]")), nullptr);
    EXPECT_EQ(pool.FindObject(QStringLiteral("c"), Core::VersionRange("[7.0,8.0]")), nullptr);
    // An unknown id ends the search at once. A known id logs its versions in ascending order, and
    // 2.0 appears once although it is filed in two languages.
    EXPECT_EQ(capture.Texts(),
        (std::vector<std::string>{ "Getting latest object 'none' from pool by version range "
                                   "'[1.0,2.0]'.",
            "No unified package with ID 'none' found.",
            "Getting latest object 'c' from pool by version range '[7.0,8.0]'.",
            "Search for latest version in '[7.0,8.0]'.", "Found version '0.0.0.0'.",
            "Found version '1.0'.", "Found version '2.0'.", "Found version '3.0'.",
            "No unified package with ID 'c' found that satisfies range '[7.0,8.0]'" }));
}

TEST(UnifiedObjectsPoolTest, AThrowingConstructorLeavesThePoolUnchanged)
{
    // Has no GetIndex, so it can be filed through NewIndexed, where the caller gives the key, but
    // not through NewObject.
    struct Throwing
    {
        explicit Throwing(bool fail)
        {
            if (fail)
                throw std::runtime_error("construction failed");
        }
    };
    UnifiedObjectsPool<Throwing> pool;
    // The constructor throws while the object is being added. The key must not stay behind, since
    // a later request for it would then find an entry without an object.
    EXPECT_THROW(pool.NewIndexed(Key("t", "1.0"), true), std::runtime_error);
    EXPECT_TRUE(pool.GetIndexes().isEmpty());
    int visits = 0;
    // Indexes and traversal are both checked, because a leftover empty entry could show up in one
    // and not in the other.
    pool.Traverse([&visits](Throwing*) { ++visits; });
    EXPECT_EQ(visits, 0);
    // The same key works once construction succeeds, so the failed attempt did not occupy it.
    EXPECT_NE(pool.NewIndexed(Key("t", "1.0"), false), nullptr);
    EXPECT_EQ(pool.GetCount(), 1);
}

// Media, link, per-language and uninstall-entry records; the choice of the current
// language is tested under a fixed locale in DisplayLanguageTest.

#include "datamodel/Arp.h"
#include "datamodel/Display.h"
#include "datamodel/LinkResource.h"
#include "datamodel/LocalizedResource.h"
#include "datamodel/MediaResource.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QMimeDatabase>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace TarvoInstaller;
using DataModel::ARP;
using DataModel::Display;
using DataModel::LinkResource;
using DataModel::LocalizedResource;
using DataModel::MediaResource;
using Test::Thrown;

namespace {

// Checks the media, link, localized and uninstall-entry records and how Display collects the
// localized ones. A tag given to LocalizedResource is normalised there, and Display files the
// record under the normalised tag, so lookups and duplicates depend on that earlier step. Helpers
// mark records by title, which lets a test tell which of several candidates survived. The MIME
// checks rely on the database of the machine that runs the tests.
LocalizedResource Resource(char const* language, char const* title)
{
    LocalizedResource resource;
    resource.SetLanguage(QString::fromLatin1(language));
    resource.SetTitle(QString::fromLatin1(title));
    return resource;
}

LinkResource Link(char const* title)
{
    LinkResource link;
    link.SetTitle(QString::fromLatin1(title));
    return link;
}

} // namespace

TEST(MediaResource, MimeTypeIsCheckedAgainstTheDatabaseAndStoredLowerCased)
{
    // Without a usable database even the preset image/png would be refused and the rows would fail
    // for the wrong reason, so the test stops here.
    ASSERT_TRUE(QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).isValid())
        << "the system MIME database must know image/png";
    struct Row
    {
        char const* value;
        char const* stored; // what the record holds afterwards
        std::string thrown;
    };
    // Case is ignored but nothing is trimmed: Image/PNG is stored as image/png, while a trailing
    // blank or newline is refused. The error quotes the text as it was given, not the lower-cased
    // form.
    Row const rows[] = {
        { "Image/PNG", "image/png", "" },
        { "text/plain", "text/plain", "" },
        // An alias (of application/pdf) is accepted and stored as written.
        { "Application/X-PDF", "application/x-pdf", "" },
        { "", "image/png", "logic: Incorrect MIME type: " },
        { "Image/Unknown-Thing", "image/png", "logic: Incorrect MIME type: Image/Unknown-Thing" },
        { "image/png ", "image/png", "logic: Incorrect MIME type: image/png " },
        { "image/png\n", "image/png", "logic: Incorrect MIME type: image/png\n" },
        { "image", "image/png", "logic: Incorrect MIME type: image" },
    };
    for (Row const& row : rows)
    {
        MediaResource media;
        // Presetting a valid type lets the refused rows prove that the old value stays; their
        // stored column is this preset.
        media.SetMimeType(QStringLiteral("image/png"));
        EXPECT_EQ(Thrown([&] { media.SetMimeType(QString::fromLatin1(row.value)); }), row.thrown)
            << row.value;
        EXPECT_EQ(media.GetMimeType(), QString::fromLatin1(row.stored)) << row.value;
    }
}

TEST(MediaResource, AnAliasSpelledWithCapitalsNeverMatches)
{
    // The accepted list keeps aliases as the database spells them while the value is
    // lower-cased, so an alias with capitals is refused unless it is also a type name.
    QMimeDatabase const database;
    QString capitalAlias;
    for (QMimeType const& type : database.allMimeTypes())
    {
        for (QString const& alias : type.aliases())
        {
            // The second half leaves out aliases whose lower-cased form the database knows, since
            // SetMimeType could accept those and the expected error would not come. When several
            // qualify, the last one found is used.
            if (alias != alias.toLower() && !database.mimeTypeForName(alias.toLower()).isValid())
                capitalAlias = alias;
        }
    }
    // Which aliases exist depends on the installed database, so finding none is a skip and not a
    // failure.
    if (capitalAlias.isEmpty())
        GTEST_SKIP() << "this MIME database has no alias with capital letters";
    MediaResource media;
    EXPECT_EQ(Thrown([&] { media.SetMimeType(capitalAlias); }),
        "logic: Incorrect MIME type: " + capitalAlias.toStdString());
}

TEST(MediaResource, EqualityComparesAllFourFieldsExactly)
{
    MediaResource a;
    a.SetFileName(QStringLiteral("icon.png"));
    a.SetUrl(QStringLiteral("https://example.test/icon.png"));
    a.SetMimeType(QStringLiteral("image/png"));
    a.SetBase64(QStringLiteral("iVBO"));
    MediaResource b = a;
    EXPECT_TRUE(a == b);
    // b is made equal to a again before each later change, so every inequality rests on one field.
    // Base64 is case-sensitive data, so iVBO and ivbo have to count as different.
    b.SetBase64(QStringLiteral("ivbo"));
    EXPECT_FALSE(a == b);
    b = a;
    b.SetFileName(QStringLiteral("Icon.png"));
    EXPECT_TRUE(a != b);
    b = a;
    b.SetUrl(QString());
    EXPECT_FALSE(a == b);
    b = a;
    b.SetMimeType(QStringLiteral("text/plain"));
    EXPECT_FALSE(a == b);
}

TEST(LinkResource, IdIsNotCheckedAndEqualityTakesEveryField)
{
    LinkResource link;
    // Unlike the ids of actions, upgrades and ARP entries, a link id is stored without a check:
    // the empty text and ../x come back unchanged.
    for (char const* id : { "", "a b", "../x", "{weird}/id" })
    {
        link.SetId(QString::fromLatin1(id));
        EXPECT_EQ(link.GetId(), QString::fromLatin1(id));
    }
    link.SetTitle(QStringLiteral("Docs"));
    link.SetUrl(QStringLiteral("https://example.test"));
    link.SetFileName(QStringLiteral("docs.html"));
    LinkResource other = link;
    EXPECT_TRUE(link == other);
    other.SetFileName(QStringLiteral("DOCS.html"));
    EXPECT_FALSE(link == other);
    other = link;
    other.SetTitle(QString());
    EXPECT_TRUE(link != other);
}

TEST(LocalizedResource, DefaultsToTheNeutralLanguageAndEmptyTexts)
{
    LocalizedResource const resource;
    // A new record already carries en-us, so one whose language was not set reads as neutral. A
    // licence or splash screen that was not given compares equal to an empty MediaResource.
    EXPECT_EQ(resource.GetLanguage(), QStringLiteral("en-us"));
    EXPECT_TRUE(resource.GetTitle().isEmpty());
    EXPECT_TRUE(resource.GetInstallDescription().isEmpty());
    EXPECT_TRUE(resource.GetLicenseText() == MediaResource());
    EXPECT_TRUE(resource.GetSplashScreen() == MediaResource());
    EXPECT_TRUE(resource.GetLinks().isEmpty());
}

TEST(LocalizedResource, LanguageIsNormalisedAndAnUnusableTagBecomesEnUs)
{
    struct Row
    {
        char const* tag;
        char const* stored;
        bool logged;
    };
    // A bare language gets a region, fr becoming fr-fr, and an empty tag gives en-us silently.
    // Only the text that cannot be read as a tag is logged as well as replaced.
    Row const rows[] = {
        { "de_DE", "de-de", false },
        { "fr", "fr-fr", false },
        { "", "en-us", false },
        { "not a tag", "en-us", true },
    };
    for (Row const& row : rows)
    {
        TarvoInstaller::Test::LogCapture capture;
        LocalizedResource resource;
        resource.SetLanguage(QString::fromLatin1(row.tag));
        EXPECT_EQ(resource.GetLanguage(), QString::fromLatin1(row.stored)) << row.tag;
        EXPECT_EQ(capture.Entries().size(), row.logged ? 1u : 0u) << row.tag;
    }
}

TEST(LocalizedResource, EachActionDescriptionFallsBackToTheDescriptionAlone)
{
    using Getter = QString (LocalizedResource::*)() const;
    using Setter = void (LocalizedResource::*)(QString const&);
    struct Row
    {
        char const* name;
        Setter set;
        Getter get;
    };
    Row const rows[] = {
        { "install", &LocalizedResource::SetInstallDescription,
            &LocalizedResource::GetInstallDescription },
        { "remove", &LocalizedResource::SetRemoveDescription,
            &LocalizedResource::GetRemoveDescription },
        { "modify", &LocalizedResource::SetModifyDescription,
            &LocalizedResource::GetModifyDescription },
        { "repair", &LocalizedResource::SetRepairDescription,
            &LocalizedResource::GetRepairDescription },
        { "console", &LocalizedResource::SetConsoleDescription,
            &LocalizedResource::GetConsoleDescription },
    };
    for (Row const& row : rows)
    {
        LocalizedResource resource;
        // The getter is checked in three stages: empty with nothing set, Text when only the
        // general description exists, Own once its own field is filled. The console text follows
        // the same rule as the four actions.
        EXPECT_TRUE((resource.*row.get)().isEmpty()) << row.name;
        resource.SetDescription(QStringLiteral("Text"));
        EXPECT_EQ((resource.*row.get)(), QStringLiteral("Text")) << row.name;
        (resource.*row.set)(QStringLiteral("Own"));
        EXPECT_EQ((resource.*row.get)(), QStringLiteral("Own")) << row.name;
        // Only the own field counts: another action's text is no fallback.
        LocalizedResource other;
        other.SetDescription(QStringLiteral("Text"));
        // Fills the other four descriptions and leaves out the tested one. For install the result
        // must be Text and not Sibling, so the fallback goes straight to the general description.
        for (Row const& sibling : rows)
        {
            if (sibling.set != row.set)
                (other.*sibling.set)(QStringLiteral("Sibling"));
        }
        EXPECT_EQ((other.*row.get)(), QStringLiteral("Text")) << row.name;
    }
}

TEST(LocalizedResource, LinksKeepOrderAndDuplicates)
{
    LocalizedResource resource;
    resource.PushBackLink(Link("b"));
    resource.PushBackLink(Link("a"));
    resource.PushBackLink(Link("b"));
    QVector<LinkResource> const links = resource.GetLinks();
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].GetTitle(), QStringLiteral("b"));
    EXPECT_EQ(links[1].GetTitle(), QStringLiteral("a"));
    EXPECT_TRUE(links[2] == links[0]);
}

TEST(LocalizedResource, EqualityTakesEveryStoredField)
{
    // The tag de is stored as de-de. The first change below sets fr, stored as fr-fr, so the two
    // still differ after normalisation.
    LocalizedResource const base = Resource("de", "Titel");
    using Change = void (*)(LocalizedResource&);
    // Each entry alters one field of a copy of base. A field added to LocalizedResource needs its
    // own entry, as the loop cannot notice one that operator== leaves out. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers. Pushing an empty link
    // counts as a change because the list then has one element instead of none.
    Change const changes[] = {
        [](LocalizedResource& r) { r.SetLanguage(QStringLiteral("fr")); },
        [](LocalizedResource& r) { r.SetTitle(QStringLiteral("titel")); },
        [](LocalizedResource& r) { r.SetDescription(QStringLiteral("d")); },
        [](LocalizedResource& r) { r.SetInstallDescription(QStringLiteral("d")); },
        [](LocalizedResource& r) { r.SetRemoveDescription(QStringLiteral("d")); },
        [](LocalizedResource& r) { r.SetModifyDescription(QStringLiteral("d")); },
        [](LocalizedResource& r) { r.SetRepairDescription(QStringLiteral("d")); },
        [](LocalizedResource& r) { r.SetConsoleDescription(QStringLiteral("d")); },
        [](LocalizedResource& r) { r.SetVersion(QStringLiteral("1")); },
        [](LocalizedResource& r) {
            MediaResource media;
            media.SetFileName(QStringLiteral("eula.txt"));
            r.SetLicenseText(media);
        },
        [](LocalizedResource& r) {
            MediaResource media;
            media.SetBase64(QStringLiteral("AA=="));
            r.SetSplashScreen(media);
        },
        [](LocalizedResource& r) { r.SetArpName(QStringLiteral("a")); },
        [](LocalizedResource& r) { r.PushBackLink(LinkResource()); },
    };
    EXPECT_TRUE(base == Resource("de", "Titel"));
    int index = 0;
    for (Change const change : changes)
    {
        LocalizedResource changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << "change " << index;
        ++index;
    }
}

TEST(Display, FirstResourceOfALanguageWinsSilently)
{
    TarvoInstaller::Test::LogCapture capture;
    Display display;
    display.PushBackLocalizedResource(Resource("de_DE", "first"));
    display.PushBackLocalizedResource(Resource("en", "english"));
    // This tag and the earlier de_DE normalise to the same key, so the record is discarded and the
    // title stays "first".
    display.PushBackLocalizedResource(Resource("de-de", "second"));
    // An unusable tag falls to the neutral language and collides with the genuine one.
    display.PushBackLocalizedResource(Resource("no such tag", "collides"));
    QMap<QString, LocalizedResource> const all = display.GetAllLocalizedResources();
    EXPECT_EQ(all.keys(), (QList<QString>{ QStringLiteral("de-de"), QStringLiteral("en-us") }));
    EXPECT_EQ(all.value(QStringLiteral("de-de")).GetTitle(), QStringLiteral("first"));
    EXPECT_EQ(all.value(QStringLiteral("en-us")).GetTitle(), QStringLiteral("english"));
    // Only the language normalisation logs; the dropped duplicates do not.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "ERROR : Incorrect language format: no such tag" }));
}

TEST(Display, LocalizedResourceIsLookedUpByTheExactTag)
{
    Display display;
    display.PushBackLocalizedResource(Resource("de", "Titel"));
    EXPECT_EQ(display.GetLocalizedResource(QStringLiteral("de-de")).GetTitle(),
        QStringLiteral("Titel"));
    // The lookup does not normalise its argument. The resource was set with de but is filed under
    // de-de, so only that spelling finds it; de_DE, which SetLanguage would turn into de-de,
    // misses.
    for (char const* tag : { "de_DE", "DE-DE", "de", "fr-fr", "" })
    {
        LocalizedResource const found = display.GetLocalizedResource(QString::fromLatin1(tag));
        // A miss returns a default record and not an error. Its language reads en-us, so the
        // language alone does not tell the caller that nothing was found.
        EXPECT_TRUE(found == LocalizedResource()) << tag;
        EXPECT_EQ(found.GetLanguage(), QStringLiteral("en-us")) << tag;
    }
}

TEST(Display, AllResourcesOutliveTheDisplayAndComeInTagOrder)
{
    // Declared outside the block so that the map can be read after the Display is destroyed at the
    // end of it.
    QMap<QString, LocalizedResource> all;
    {
        auto display = std::make_unique<Display>();
        display->PushBackLocalizedResource(Resource("fr", "fr"));
        display->PushBackLocalizedResource(Resource("de", "de"));
        display->PushBackLocalizedResource(Resource("en", "en"));
        all = display->GetAllLocalizedResources();
        // A copy: changing the display afterwards does not reach it.
        display->PushBackLocalizedResource(Resource("it", "it"));
    }
    // Sorted by key, although pushed as fr, de, en. The later it entry would add a fourth key if
    // the map still followed the display.
    EXPECT_EQ(all.keys(),
        (QList<QString>{ QStringLiteral("de-de"), QStringLiteral("en-us"),
            QStringLiteral("fr-fr") }));
    EXPECT_EQ(all.first().GetTitle(), QStringLiteral("de"));
}

TEST(Display, IconIsCopiedAsGiven)
{
    MediaResource icon;
    icon.SetFileName(QStringLiteral("i.svg"));
    // MediaResource lower-cases this on setting, so the display receives image/svg+xml and copies
    // it as it is. The MIME database must know the type, or this call throws.
    icon.SetMimeType(QStringLiteral("IMAGE/SVG+XML"));
    Display display;
    EXPECT_TRUE(display.GetIcon() == MediaResource());
    display.SetIcon(icon);
    EXPECT_TRUE(display.GetIcon() == icon);
    EXPECT_EQ(display.GetIcon().GetMimeType(), QStringLiteral("image/svg+xml"));
}

TEST(ARP, DefaultsAndIdCheck)
{
    ARP arp;
    // The publisher starts with a preset text, whereas the id, help link and icon start empty.
    EXPECT_EQ(arp.GetPublisher(), QStringLiteral("Tarvo Corporation"));
    EXPECT_TRUE(arp.GetId().isEmpty());
    EXPECT_TRUE(arp.GetHelpLink().isEmpty());
    EXPECT_TRUE(arp.GetIcon() == MediaResource());

    struct Row
    {
        QString id;
        std::string thrown;
    };
    Row const rows[] = {
        { QStringLiteral("{1A2B}-x_y.z"), "" },
        { QStringLiteral("a b"), "logic: Incorrect id format: a b" },
        { QStringLiteral(""), "logic: Incorrect id format: " },
        { QStringLiteral("a/b"), "logic: Incorrect id format: a/b" },
        { QStringLiteral("abc\n"), "logic: Incorrect id format: abc\n" },
    };
    // Each row works on a copy of this record, so a refused id must leave "kept" in place while
    // {1A2B}-x_y.z replaces it.
    arp.SetId(QStringLiteral("kept"));
    for (Row const& row : rows)
    {
        ARP checked = arp;
        EXPECT_EQ(Thrown([&] { checked.SetId(row.id); }), row.thrown) << row.id.toStdString();
        EXPECT_EQ(checked.GetId(), row.thrown.empty() ? row.id : QStringLiteral("kept"))
            << row.id.toStdString();
    }
}

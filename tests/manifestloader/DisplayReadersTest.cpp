// The media, link, localized-resource, display and uninstall-entry readers.

#include "manifestloader/DisplayReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Runs five record readers over tables of JSON text and compares one string per row, which is
// either the record rendered as text or the error that came out of the reader. CheckRows parses a
// row, calls the reader under Thrown, and the reader's return type picks the matching Describe
// overload. Nested media and link records go through the same overloads, so a separator changed in
// one of them shifts the expected text in several tables. Failures are compared in full, which
// also pins the order in which a reader looks at its keys.
std::string S(QString const& text)
{
    return text.toStdString();
}

// "file|url|mime|base64"
std::string Describe(DataModel::MediaResource const& media)
{
    // Three bars are written whatever the fields hold, so an empty record gives "|||" and one with
    // just a file name gives "icon.png|||". The position of a value between the bars shows which
    // getter it came from.
    return S(media.GetFileName()) + "|" + S(media.GetUrl()) + "|" + S(media.GetMimeType()) + "|"
        + S(media.GetBase64());
}

// "id|title|url|file"
std::string Describe(DataModel::LinkResource const& link)
{
    return S(link.GetId()) + "|" + S(link.GetTitle()) + "|" + S(link.GetUrl()) + "|"
        + S(link.GetFileName());
}

// Labels each field, so a value that a reader stores under the wrong name shows up in the
// comparison. The license, splash screen and links rely on the two overloads above, which must
// stay declared before this one.
std::string Describe(DataModel::LocalizedResource const& resource)
{
    // Each link gets its own brackets, so both count and order can be read from the result: two
    // links give "[|A|ua|][b|B|ub|b.html]", and no links add nothing after "links=".
    std::string links;
    for (DataModel::LinkResource const& link : resource.GetLinks())
        links += "[" + Describe(link) + "]";
    return "lang=" + S(resource.GetLanguage()) + " title=" + S(resource.GetTitle())
        + " arp=" + S(resource.GetArpName()) + " desc=" + S(resource.GetDescription()) + " install="
        + S(resource.GetInstallDescription()) + " modify=" + S(resource.GetModifyDescription())
        + " remove=" + S(resource.GetRemoveDescription()) + " repair="
        + S(resource.GetRepairDescription()) + " console=" + S(resource.GetConsoleDescription())
        + " version=" + S(resource.GetVersion()) + " license=" + Describe(resource.GetLicenseText())
        + " splash=" + Describe(resource.GetSplashScreen()) + " links=" + links;
}

// "icon=<media>" then " <lang>:<title>" per resource in tag order.
std::string Describe(DataModel::Display const& display)
{
    std::string described = "icon=" + Describe(display.GetIcon());
    // Held in one local so that both iterators belong to the same map. QMap iterates in key order,
    // not insertion order: French listed before German in the JSON still comes out as "de-de:De
    // fr-fr:Fr".
    QMap<QString, DataModel::LocalizedResource> const all = display.GetAllLocalizedResources();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        described += " " + S(it.key()) + ":" + S(it.value().GetTitle());
    return described;
}

// The order is id, publisher, help link, about link, update link, then the icon. With all of them
// empty this gives "|||||icon=|||", five bars before the icon and three inside it.
std::string Describe(DataModel::ARP const& arp)
{
    return S(arp.GetId()) + "|" + S(arp.GetPublisher()) + "|" + S(arp.GetHelpLink()) + "|"
        + S(arp.GetUrlInfoAbout()) + "|" + S(arp.GetUrlUpdateInfo())
        + "|icon=" + Describe(arp.GetIcon());
}

// What a reader gives for each JSON text: the record described, or what it throws.
struct Row
{
    std::string json;
    // A failure is written as a kind, a colon and the message, for example "logic: Incorrect MIME
    // type: nope". The whole text has to match, not just the kind.
    std::string expected;
};

// The array is taken by reference so that N is deduced and the loop covers the full table. The
// Describe overloads must be declared above this template: they live in this unnamed namespace,
// where argument-dependent lookup on the DataModel types would not find later ones.
template <typename Reader, std::size_t N> void CheckRows(Row const (&rows)[N], Reader reader)
{
    for (Row const& row : rows)
    {
        // The parsed document stays in scope for the whole iteration, so it outlives the reader's
        // work on the object taken from it.
        ParsedJson const json(row.json);
        // A fatal assertion returns from CheckRows, so a row whose text does not parse also ends
        // the checks for the rows after it. Expected reader failures must therefore still be
        // well-formed JSON.
        ASSERT_TRUE(json.Parsed()) << row.json;
        std::string described;
        // An empty result from Thrown is taken to mean that nothing was thrown. If the reader
        // throws, the assignment does not happen and the description stays empty.
        std::string const thrown = Thrown([&] { described = Describe(reader(json.Object())); });
        // Both outcomes go through one comparison, so a row that expects a record fails with the
        // error text in view, and a row that expects an error shows the record that was read
        // instead.
        EXPECT_EQ(thrown.empty() ? described : thrown, row.expected) << row.json;
    }
}

// This is the Itanium C++ ABI spelling of the qualified type name, where each part is preceded by
// its length: 17 for LocalizedResource. Renaming the type or a namespace around it changes the
// spelling, so the number has to be updated as well as the name.
std::string const kLocalizedType = "N14TarvoInstaller9DataModel17LocalizedResourceE";
std::string const kLinkType = "N14TarvoInstaller9DataModel12LinkResourceE";
// The part of the description after the title when nothing but language and title was given. It
// starts with a space because rows append it straight to the title value.
std::string const kEmptyDefaults =
    " arp= desc= install= modify= remove= repair= console= version= license=||| splash=||| links=";

} // namespace

// No key is required here, so an empty object reads as an empty record. Unknown keys are ignored,
// key names are case-sensitive, and the first of two equal keys is used.
TEST(JsonObjectToMediaResource, ReadsEveryKeyAndChecksTheMimeType)
{
    // The MIME type is lower-cased and checked whenever its key is present. An empty string is
    // therefore refused, while leaving the key out is accepted and gives an empty type.
    Row const rows[] = {
        { R"({"fileName":"eula.txt","url":"https://example.test/eula","mimeType":"Text/Plain","base64":"QUJD"})",
            "eula.txt|https://example.test/eula|text/plain|QUJD" },
        { R"({"fileName":"icon.png"})", "icon.png|||" },
        { R"({})", "|||" },
        { R"({"fileName":"a","fileName":"b","ignored":{}})", "a|||" },
        { R"({"mimeType":"IMAGE/SVG+XML"})", "||image/svg+xml|" },
        { R"({"mimeType":"image/none-such"})", "logic: Incorrect MIME type: image/none-such" },
        { R"({"mimeType":""})", "logic: Incorrect MIME type: " },
        { R"({"mimeType":null})", "logic: JSON value 'mimeType' is not string" },
        { R"({"fileName":1})", "logic: JSON value 'fileName' is not string" },
        { R"({"url":true})", "logic: JSON value 'url' is not string" },
        { R"({"base64":["QUJD"]})", "logic: JSON value 'base64' is not string" },
        { R"({"FileName":"ignored"})", "|||" },
    };
    CheckRows(rows, &JsonObjectToMediaResource);
}

// A missing title is reported before a missing url, which is why the empty object names the title.
// Presence is what counts: empty strings satisfy both requirements.
TEST(JsonObjectToLinkResource, TitleAndUrlAreRequiredInThatOrder)
{
    // A null title counts as present, so it fails as a wrong type and not as a missing field. The
    // id is free text in this record, spaces included, unlike the id of an uninstall entry.
    Row const rows[] = {
        { R"({"id":"any id at all","title":"Docs","url":"https://example.test","fileName":"docs.html"})",
            "any id at all|Docs|https://example.test|docs.html" },
        { R"({"title":"Docs","url":"u"})", "|Docs|u|" },
        { R"({"title":"","url":""})", "|||" },
        { R"({"title":"first","url":"u","title":"second"})", "|first|u|" },
        { R"({"url":"u"})", "schema: '" + kLinkType + "' field 'title' not found" },
        { R"({"title":"Docs"})", "schema: '" + kLinkType + "' field 'url' not found" },
        { R"({})", "schema: '" + kLinkType + "' field 'title' not found" },
        { R"({"Title":"Docs","url":"u"})", "schema: '" + kLinkType + "' field 'title' not found" },
        { R"({"title":null,"url":"u"})", "logic: JSON value 'title' is not string" },
        { R"({"id":7,"title":"Docs","url":"u"})", "logic: JSON value 'id' is not string" },
        { R"({"title":"Docs","url":"u","fileName":false})",
            "logic: JSON value 'fileName' is not string" },
    };
    CheckRows(rows, &JsonObjectToLinkResource);
}

// Languages are normalised on the way in: "de_DE" and "de" both become "de-de", "en" becomes
// "en-us" and "fr" becomes "fr-fr".
TEST(JsonObjectToLocalizedResource, ReadsEveryKeyIntoItsGetter)
{
    // A links value may be an array or a single object, which then reads as a list of one. The
    // version is kept as plain text without a format check, so "not a version" passes through
    // unchanged.
    Row const rows[] = {
        { R"({"language":"de_DE","title":"Titel","arpName":"Arp","description":"Desc",
             "links":[{"title":"A","url":"ua"},{"id":"b","title":"B","url":"ub","fileName":"b.html"}],
             "version":"2023 Update 1","licenseText":{"fileName":"eula.txt","mimeType":"text/plain"},
             "splashScreen":{"base64":"AAAA","url":"s"},"descriptionInstall":"I","descriptionModify":"M",
             "descriptionRemove":"R","descriptionRepair":"P","consoleDescription":"C"})",
            "lang=de-de title=Titel arp=Arp desc=Desc install=I modify=M remove=R repair=P "
            "console=C "
            "version=2023 Update 1 license=eula.txt||text/plain| splash=|s||AAAA "
            "links=[|A|ua|][b|B|ub|b.html]" },
        { R"({"language":"en","title":"T"})", "lang=en-us title=T" + kEmptyDefaults },
        // The per-action descriptions fall back to the description.
        { R"({"language":"fr","title":"T","description":"D","descriptionRemove":"R"})",
            "lang=fr-fr title=T arp= desc=D install=D modify=D remove=R repair=D console=D "
            "version= "
            "license=||| splash=||| links=" },
        // An empty language is present: it becomes the neutral language.
        { R"({"language":"","title":""})", "lang=en-us title=" + kEmptyDefaults },
        { R"({"language":"de","title":"first","title":"second"})",
            "lang=de-de title=first" + kEmptyDefaults },
        { R"({"language":"de","title":"T","links":{"title":"Only","url":"u"}})",
            "lang=de-de title=T arp= desc= install= modify= remove= repair= console= version= "
            "license=||| "
            "splash=||| links=[|Only|u|]" },
        { R"({"language":"de","title":"T","links":[]})", "lang=de-de title=T" + kEmptyDefaults },
        { R"({"language":"de","title":"T","version":"not a version"})",
            "lang=de-de title=T arp= desc= install= modify= remove= repair= console= version=not a "
            "version "
            "license=||| splash=||| links=" },
    };
    CheckRows(rows, &JsonObjectToLocalizedResource);
}

// An error inside a nested record reaches the caller unchanged. A link without a url is reported
// against the link type, not the localized resource that holds it.
TEST(JsonObjectToLocalizedResource, RefusesMissingKeysWrongTypesAndBadNestedRecords)
{
    // The name in a type error comes from the key, and an array element has none. So a string
    // given directly for links names 'links', while a string inside the array gives the empty name
    // ''.
    Row const rows[] = {
        { R"({"title":"T"})", "schema: '" + kLocalizedType + "' field 'language' not found" },
        { R"({"language":"de"})", "schema: '" + kLocalizedType + "' field 'title' not found" },
        { R"({})", "schema: '" + kLocalizedType + "' field 'language' not found" },
        { R"({"Language":"de","title":"T"})",
            "schema: '" + kLocalizedType + "' field 'language' not found" },
        { R"({"language":null,"title":"T"})", "logic: JSON value 'language' is not string" },
        { R"({"language":"de","title":5})", "logic: JSON value 'title' is not string" },
        { R"({"language":"de","title":"T","arpName":[]})",
            "logic: JSON value 'arpName' is not string" },
        { R"({"language":"de","title":"T","description":{}})",
            "logic: JSON value 'description' is not string" },
        { R"({"language":"de","title":"T","links":"u"})",
            "logic: JSON value 'links' is not object" },
        { R"({"language":"de","title":"T","links":["u"]})", "logic: JSON value '' is not object" },
        { R"({"language":"de","title":"T","links":[{"title":"A"}]})",
            "schema: '" + kLinkType + "' field 'url' not found" },
        { R"({"language":"de","title":"T","version":2})",
            "logic: JSON value 'version' is not string" },
        { R"({"language":"de","title":"T","licenseText":"eula.txt"})",
            "logic: JSON value 'licenseText' is not object" },
        { R"({"language":"de","title":"T","splashScreen":{"mimeType":"nope"}})",
            "logic: Incorrect MIME type: nope" },
        { R"({"language":"de","title":"T","descriptionInstall":1})",
            "logic: JSON value 'descriptionInstall' is not string" },
        { R"({"language":"de","title":"T","descriptionModify":true})",
            "logic: JSON value 'descriptionModify' is not string" },
        { R"({"language":"de","title":"T","descriptionRemove":null})",
            "logic: JSON value 'descriptionRemove' is not string" },
        { R"({"language":"de","title":"T","descriptionRepair":[]})",
            "logic: JSON value 'descriptionRepair' is not string" },
        { R"({"language":"de","title":"T","consoleDescription":0})",
            "logic: JSON value 'consoleDescription' is not string" },
    };
    CheckRows(rows, &JsonObjectToLocalizedResource);
}

// Resources are keyed by the normalised language, so "de" and "de_DE" collide on "de-de" and the
// later one is dropped without an error.
TEST(JsonObjectToDisplay, ReadsIconAndLocalizedResourcesFirstOfEachLanguageWinning)
{
    // One bad element fails the whole display: a valid German resource followed by the number 7
    // gives an error, not a display with one resource.
    Row const rows[] = {
        { R"({})", "icon=|||" },
        { R"({"icon":{"fileName":"i.png"}})", "icon=i.png|||" },
        { R"({"icon":{"fileName":"i.svg","mimeType":"Image/SVG+XML","base64":"PHN2Zz4="},
             "localized":[{"language":"fr","title":"Fr"},{"language":"de","title":"De"}]})",
            "icon=i.svg||image/svg+xml|PHN2Zz4= de-de:De fr-fr:Fr" },
        { R"({"localized":[{"language":"de","title":"first"},{"language":"de_DE","title":"second"},
                          {"language":"en","title":"En"}]})",
            "icon=||| de-de:first en-us:En" },
        // An unusable tag becomes en-us and loses to an earlier genuine en-us resource.
        { R"({"localized":[{"language":"en-US","title":"genuine"},{"language":"no such","title":"odd"}]})",
            "icon=||| en-us:genuine" },
        { R"({"localized":{"language":"de","title":"Only"}})", "icon=||| de-de:Only" },
        { R"({"localized":[]})", "icon=|||" },
        { R"({"localized":[{"title":"T"}]})",
            "schema: '" + kLocalizedType + "' field 'language' not found" },
        { R"({"localized":[{"language":"de","title":"T"},7]})",
            "logic: JSON value '' is not object" },
        { R"({"localized":"de"})", "logic: JSON value 'localized' is not object" },
        { R"({"icon":"i.png"})", "logic: JSON value 'icon' is not object" },
        { R"({"icon":{"mimeType":"bad"}})", "logic: Incorrect MIME type: bad" },
    };
    CheckRows(rows, &JsonObjectToDisplay);
}

// The default publisher stands in for a missing key, not for an empty value: an explicit empty
// string is kept as it is.
TEST(JsonObjectToArp, ReadsEveryKeyWithTheDefaultPublisher)
{
    // The id has a format check, which accepts "{A1}.b_c-d" but refuses a space or an empty
    // string. With a repeated id the first is used and the second is not checked, so "second bad"
    // raises nothing despite its space.
    Row const rows[] = {
        { R"({})", "|Tarvo Corporation||||icon=|||" },
        { R"({"id":"{A1}.b_c-d","publisher":"Someone","helpLink":"h","urlInfoAbout":"a","urlUpdateInfo":"u",
             "icon":{"fileName":"arp.png","mimeType":"image/png"}})",
            "{A1}.b_c-d|Someone|h|a|u|icon=arp.png||image/png|" },
        { R"({"publisher":""})", "|||||icon=|||" },
        { R"({"id":"first","id":"second bad"})", "first|Tarvo Corporation||||icon=|||" },
        { R"({"id":"a b"})", "logic: Incorrect id format: a b" },
        { R"({"id":""})", "logic: Incorrect id format: " },
        { R"({"id":1})", "logic: JSON value 'id' is not string" },
        { R"({"publisher":null})", "logic: JSON value 'publisher' is not string" },
        { R"({"helpLink":1})", "logic: JSON value 'helpLink' is not string" },
        { R"({"urlInfoAbout":{}})", "logic: JSON value 'urlInfoAbout' is not string" },
        { R"({"urlUpdateInfo":[]})", "logic: JSON value 'urlUpdateInfo' is not string" },
        { R"({"icon":[]})", "logic: JSON value 'icon' is not object" },
        { R"({"icon":{"mimeType":"x"}})", "logic: Incorrect MIME type: x" },
    };
    CheckRows(rows, &JsonObjectToArp);
}

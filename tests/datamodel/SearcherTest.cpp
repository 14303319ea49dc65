// The searcher record: its kind, its checked names and codes, ranges and languages.

#include "datamodel/Searcher.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace TarvoInstaller;
using DataModel::Searcher;
using DataModel::SearcherType;
using Test::Thrown;

namespace {

// The braces and the 8-4-4-4-12 grouping let this pass the code checks. It mixes upper-case and
// lower-case hex digits, so comparing it with what a getter returns also shows that the setter
// leaves the letter case alone.
QString const productCode = QStringLiteral("{12345678-9abc-DEF0-1234-56789abcdef0}");

} // namespace

// In the rows that set two deciding fields, the lower-ranked one is set first, so the result can't
// simply be the group that was filled first. Taken together the pairs give file before rpm, rpm
// before deb, deb before installed package, installed package before graph package, and graph
// package before the fixed default value.
TEST(Searcher, KindIsTheFirstFilledGroupInDetectionOrder)
{
    struct Row
    {
        char const* what;
        std::function<void(Searcher&)> fill;
        SearcherType kind;
    };
    Row const rows[] = {
        { "nothing", [](Searcher&) {}, SearcherType::None },
        { "default value only", [](Searcher& s) { s.SetDefaultValue("x"); },
            SearcherType::FixedValue },
        { "default value and environment",
            [](Searcher& s) {
                s.SetDefaultValue("x");
                s.SetEnvironmentVar("HOME");
            },
            SearcherType::Environment },
        { "file before rpm",
            [](Searcher& s) {
                s.SetRpmName("bash");
                s.SetFileName("/bin/sh");
            },
            SearcherType::File },
        { "custom before registry",
            [](Searcher& s) {
                s.SetRegistryKey("HKLM");
                s.SetCustomFileName("probe");
            },
            SearcherType::Custom },
        { "registry before environment",
            [](Searcher& s) {
                s.SetEnvironmentVar("HOME");
                s.SetRegistryKey("HKLM");
            },
            SearcherType::Registry },
        { "MSI component codes only", [](Searcher& s) { s.PushBackMsiComponentCode(productCode); },
            SearcherType::Msi },
        { "MSI upgrade code before deb",
            [](Searcher& s) {
                s.SetDebName("bash");
                s.SetMsiUpgradeCode(productCode);
            },
            SearcherType::Msi },
        { "MSI product code", [](Searcher& s) { s.SetMsiProductCode(productCode); },
            SearcherType::Msi },
        { "rpm before deb",
            [](Searcher& s) {
                s.SetDebName("bash");
                s.SetRpmName("bash");
            },
            SearcherType::Rpm },
        { "deb before installed package",
            [](Searcher& s) {
                s.SetUpName("tool");
                s.SetDebName("bash");
            },
            SearcherType::Deb },
        { "installed package before graph package",
            [](Searcher& s) {
                s.SetGraphUpName("tool");
                s.SetUpName("tool");
            },
            SearcherType::Up },
        { "graph package before default value",
            [](Searcher& s) {
                s.SetDefaultValue("x");
                s.SetGraphUpName("tool");
            },
            SearcherType::GraphUp },
        // Only the deciding field counts: ranges, the install path and the product name
        // of a group leave its kind unset.
        { "ranges without names",
            [](Searcher& s) {
                // These setters must accept their values, so that detection really runs with five
                // fields filled. An rpm version range, for example, names no package to look for.
                s.SetFileVersion("[1.0,2.0)");
                s.SetRpmVersion("[1.0,2.0)");
                s.SetMsiInstallPath("/opt");
                s.SetUpProductName("product");
                s.SetCustomFunction("Find");
            },
            SearcherType::None },
    };
    for (Row const& row : rows)
    {
        // Made anew for each row, since a field left over from an earlier row could outrank the
        // one under test.
        Searcher searcher;
        row.fill(searcher);
        EXPECT_EQ(searcher.DetectSearcherType(), row.kind) << row.what;
    }
}

// Shares one loop among checked and unchecked setters. A refused value must both produce the exact
// message and leave the field empty, which shows that the check comes before the store.
TEST(Searcher, ChecksNamesAndCodesBeforeStoring)
{
    struct Row
    {
        void (Searcher::*set)(QString const&);
        QString (Searcher::*get)() const;
        char const* value;
        // Empty when the value must be accepted. Otherwise the full text that Thrown returns for
        // the exception, with the "logic: " prefix before the message.
        std::string thrown;
    };
    // The refused product codes each break one rule: no braces, one four-digit group missing, a
    // leading space, a g among the hex digits, or a line feed after the closing brace. The message
    // repeats the value untrimmed, so the row with the leading space expects two spaces after the
    // colon. Character sets differ by field: an underscore passes in the rpm name
    // lib_foo-devel+1.x86_64 but not in the deb name lib_foo, while package ids take braces and
    // refuse spaces and slashes.
    Row const rows[] = {
        { &Searcher::SetMsiProductCode, &Searcher::GetMsiProductCode,
            "{12345678-9abc-def0-1234-56789abcdef0}", "" },
        { &Searcher::SetMsiProductCode, &Searcher::GetMsiProductCode,
            "12345678-9abc-def0-1234-56789abcdef0",
            "logic: Incorrect MSI product code format: 12345678-9abc-def0-1234-56789abcdef0" },
        { &Searcher::SetMsiProductCode, &Searcher::GetMsiProductCode,
            "{12345678-9abc-def0-56789abcdef0}",
            "logic: Incorrect MSI product code format: {12345678-9abc-def0-56789abcdef0}" },
        { &Searcher::SetMsiProductCode, &Searcher::GetMsiProductCode,
            " {12345678-9abc-def0-1234-56789abcdef0}",
            "logic: Incorrect MSI product code format:  {12345678-9abc-def0-1234-56789abcdef0}" },
        { &Searcher::SetMsiProductCode, &Searcher::GetMsiProductCode,
            "{12345678-9abg-def0-1234-56789abcdef0}",
            "logic: Incorrect MSI product code format: {12345678-9abg-def0-1234-56789abcdef0}" },
        // A trailing line feed is refused like any other stray character.
        { &Searcher::SetMsiProductCode, &Searcher::GetMsiProductCode,
            "{12345678-9abc-def0-1234-56789abcdef0}\n",
            "logic: Incorrect MSI product code format: {12345678-9abc-def0-1234-56789abcdef0}\n" },
        { &Searcher::SetMsiUpgradeCode, &Searcher::GetMsiUpgradeCode,
            "{ABCDEF01-2345-6789-ABCD-EF0123456789}", "" },
        { &Searcher::SetMsiUpgradeCode, &Searcher::GetMsiUpgradeCode, "",
            "logic: Incorrect MSI upgrade code format: " },
        { &Searcher::SetRpmName, &Searcher::GetRpmName, "lib_foo-devel+1.x86_64", "" },
        { &Searcher::SetRpmName, &Searcher::GetRpmName, "lib foo",
            "logic: Incorrect RPM name format: lib foo" },
        { &Searcher::SetRpmName, &Searcher::GetRpmName, "", "logic: Incorrect RPM name format: " },
        { &Searcher::SetDebName, &Searcher::GetDebName, "libc6-dev+1.0", "" },
        { &Searcher::SetDebName, &Searcher::GetDebName, "lib_foo",
            "logic: Incorrect DEB name format: lib_foo" },
        { &Searcher::SetDebName, &Searcher::GetDebName, "a;rm -rf /",
            "logic: Incorrect DEB name format: a;rm -rf /" },
        { &Searcher::SetUpName, &Searcher::GetUpName, "{1A2B}-tool_x.y", "" },
        { &Searcher::SetUpName, &Searcher::GetUpName, "my tool",
            "logic: Incorrect id format: my tool" },
        { &Searcher::SetGraphUpName, &Searcher::GetGraphUpName, "tool.core", "" },
        { &Searcher::SetGraphUpName, &Searcher::GetGraphUpName, "tool/core",
            "logic: Incorrect id format: tool/core" },
        // Unchecked fields take anything.
        { &Searcher::SetUpProductName, &Searcher::GetUpProductName, "any product name", "" },
        { &Searcher::SetMsiInstallPath, &Searcher::GetMsiInstallPath, "C:\\Program Files", "" },
    };
    for (Row const& row : rows)
    {
        QString const value = QString::fromUtf8(row.value);
        Searcher searcher;
        EXPECT_EQ(Thrown([&] { (searcher.*row.set)(value); }), row.thrown) << row.value;
        // The searcher is new, so after a refusal the getter must still return the empty default.
        EXPECT_EQ((searcher.*row.get)(), row.thrown.empty() ? value : QString()) << row.value;
    }
}

TEST(Searcher, RefusedValuesKeepWhatWasHeld)
{
    Searcher searcher;
    searcher.SetMsiProductCode(productCode);
    searcher.SetRpmName("bash");
    searcher.SetRpmVersion("[5.0,6.0)");
    searcher.PushBackMsiComponentCode(productCode);
    EXPECT_FALSE(Thrown([&] { searcher.SetMsiProductCode("{bad}"); }).empty());
    EXPECT_FALSE(Thrown([&] { searcher.SetRpmName("b a s h"); }).empty());
    // A bare version has no brackets to say whether its bounds are included, so it isn't accepted
    // as a range.
    EXPECT_EQ(Thrown([&] { searcher.SetRpmVersion("5.0"); }),
        "logic: Incorrect version range format: 5.0");
    EXPECT_EQ(Thrown([&] { searcher.PushBackMsiComponentCode("{bad}"); }),
        "logic: Incorrect MSI component code format: {bad}");
    EXPECT_EQ(searcher.GetMsiProductCode(), productCode);
    EXPECT_EQ(searcher.GetRpmName(), QStringLiteral("bash"));
    EXPECT_EQ(searcher.GetRpmVersion(), Core::VersionRange(QStringLiteral("[5.0,6.0)")));
    EXPECT_EQ(searcher.GetMsiComponentCodes(), QVector<QString>{ productCode });
}

TEST(Searcher, DefaultsAreEmptyWithMatchAnyRanges)
{
    Searcher const searcher;
    EXPECT_EQ(searcher.DetectSearcherType(), SearcherType::None);
    // With no id pushed GetId must return an empty string; once ids exist it returns one from the
    // list, as the list test shows with A.
    EXPECT_TRUE(searcher.GetId().isEmpty());
    EXPECT_TRUE(searcher.GetIds().isEmpty());
    EXPECT_FALSE(searcher.GetGlobal());
    // The braced list copies the seven ranges into an array that lives until the loop ends, so the
    // reference stays valid on each pass.
    for (Core::VersionRange const& range :
        { searcher.GetFileVersion(), searcher.GetMsiProductVersion(), searcher.GetRpmVersion(),
            searcher.GetDebVersion(), searcher.GetUpVersion(), searcher.GetUpProductVersion(),
            searcher.GetGraphUpVersion() })
        EXPECT_TRUE(range.IsMatchAnyVersion());
    // A language never set stays empty; an empty one set becomes the neutral language.
    EXPECT_TRUE(searcher.GetUpLanguage().isEmpty());
    EXPECT_TRUE(searcher.GetUpProductLanguage().isEmpty());
    EXPECT_TRUE(searcher.GetGraphUpLanguage().isEmpty());
}

TEST(Searcher, LanguagesAreNormalised)
{
    Searcher searcher;
    // Three ways a tag is brought to the lower-case language-region form: an empty one becomes
    // en-us, de_DE has its underscore and capitals replaced to give de-de, and a bare fr gets a
    // region to give fr-fr.
    searcher.SetUpLanguage(QString());
    searcher.SetUpProductLanguage(QStringLiteral("de_DE"));
    searcher.SetGraphUpLanguage(QStringLiteral("fr"));
    EXPECT_EQ(searcher.GetUpLanguage(), QStringLiteral("en-us"));
    EXPECT_EQ(searcher.GetUpProductLanguage(), QStringLiteral("de-de"));
    EXPECT_EQ(searcher.GetGraphUpLanguage(), QStringLiteral("fr-fr"));
}

TEST(Searcher, ListsKeepOrderAndDuplicatesAndCopiesCarryEverything)
{
    Searcher searcher;
    searcher.PushBackId("A");
    searcher.PushBackId("B");
    searcher.PushBackId("A");
    searcher.PushBackMsiComponentCode(productCode);
    searcher.PushBackMsiComponentCode(productCode);
    searcher.PushBackCustomParameter("-v");
    searcher.PushBackCustomParameter("-v");
    searcher.PushBackCertificateFileName("a.pem");
    searcher.SetCustomFileName("probe");
    searcher.SetUpVersion("[1.0,2.0]");
    EXPECT_EQ(searcher.GetId(), QStringLiteral("A"));
    EXPECT_EQ(searcher.GetIds(), (QVector<QString>{ "A", "B", "A" }));
    EXPECT_EQ(searcher.GetMsiComponentCodes(), (QVector<QString>{ productCode, productCode }));
    EXPECT_EQ(searcher.GetCustomParameters(), (QVector<QString>{ "-v", "-v" }));

    // Held through a pointer to the base class, so the copy is destroyed through Certificate when
    // the test ends, which the language allows only if that destructor is virtual.
    std::unique_ptr<DataModel::Certificate> const copy(new Searcher(searcher));
    // Changes the source after the copy was made; the copy must go on listing a.pem alone.
    searcher.PushBackCertificateFileName("b.pem");
    Searcher const& copied = static_cast<Searcher const&>(*copy);
    EXPECT_EQ(copied.GetCertificateFileNames(), QVector<QString>{ "a.pem" });
    EXPECT_EQ(copied.GetIds(), searcher.GetIds());
    EXPECT_EQ(copied.GetUpVersion(), Core::VersionRange(QStringLiteral("[1.0,2.0]")));
    // The copy carries both MSI component codes and a custom file name, and the custom group comes
    // first in detection. The version range set for the installed package plays no part.
    EXPECT_EQ(copied.DetectSearcherType(), SearcherType::Custom);
}

TEST(Searcher, MovesTakeTheFieldsAndCopyTheCertificateFileNames)
{
    Searcher source;
    source.PushBackId("A");
    source.SetCustomFileName("probe");
    source.PushBackCertificateFileName("a.pem");

    // The ids and the custom file name may be gone from source after this, so the test reads just
    // its certificate file names again.
    Searcher constructed(std::move(source));
    EXPECT_EQ(constructed.GetIds(), QVector<QString>{ "A" });
    EXPECT_EQ(constructed.GetCustomFileName(), QStringLiteral("probe"));
    EXPECT_EQ(constructed.GetCertificateFileNames(), QVector<QString>{ "a.pem" });
    // Certificate file names are copied even in a move, so a moved-from searcher still lists them.
    // Code that moves a searcher can't count on its source having become empty.
    EXPECT_EQ(source.GetCertificateFileNames(), QVector<QString>{ "a.pem" });

    Searcher assigned;
    // A name already present, to show that assignment replaces the target's certificate list and
    // doesn't append to it.
    assigned.PushBackCertificateFileName("old.pem");
    assigned = std::move(constructed);
    EXPECT_EQ(assigned.GetIds(), QVector<QString>{ "A" });
    EXPECT_EQ(assigned.GetCertificateFileNames(), QVector<QString>{ "a.pem" });
    EXPECT_EQ(constructed.GetCertificateFileNames(), QVector<QString>{ "a.pem" });
}

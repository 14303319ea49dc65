/*
 * Checks of a version made of up to four numbers, a pre-release part and metadata: how it is
 * parsed from text or built from numbers, printed, ordered and converted from Eclipse's form. Two
 * things recur throughout: the count of numbers given is remembered for printing but ignored in
 * comparison, and metadata is printed but never compared. Equality alone would therefore miss lost
 * details, so many checks compare the printed text as well. Bad input is expected to throw, and
 * the exact reason is compared.
 */
#include "core/Version.h"
#include "core/CoreException.h"
#include "tests/support/ExceptionReason.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

#include <functional>

using namespace TarvoInstaller::Core;

namespace {

// The callable delays construction until the helper can catch the LogicErrorException and return
// its reason text.
QString LogicErrorOf(std::function<void()> const& make)
{
    return TarvoInstaller::Test::ReasonOf<LogicErrorException>(make);
}

// Every ordering operator agrees that lower < higher.
void ExpectOrdered(Version const& lower, Version const& higher)
{
    // The helper runs many times from nested loops, so without the trace a failure would not tell
    // which pair broke the order.
    SCOPED_TRACE(lower.ToString().toStdString() + " < " + higher.ToString().toStdString());
    // Five checks must hold and five must not, so an operator that gives the same answer for every
    // pair cannot pass.
    EXPECT_TRUE(lower < higher);
    EXPECT_TRUE(higher > lower);
    EXPECT_TRUE(lower <= higher);
    EXPECT_TRUE(higher >= lower);
    EXPECT_TRUE(lower != higher);
    EXPECT_FALSE(lower == higher);
    EXPECT_FALSE(lower > higher);
    EXPECT_FALSE(higher < lower);
    EXPECT_FALSE(lower >= higher);
    EXPECT_FALSE(higher <= lower);
}

// Compares each text with all later ones and not just its neighbour, so the order must also hold
// across the chain. Eight texts give 28 pairs.
void ExpectChainAscending(QStringList const& texts)
{
    for (int i = 0; i < texts.size(); ++i)
    {
        for (int j = i + 1; j < texts.size(); ++j)
            ExpectOrdered(Version(texts.at(i)), Version(texts.at(j)));
    }
}

} // namespace

// Numbers that are not given read as zero but are not printed: "1.2" has build 0 and still prints
// as "1.2". The first dash after the numbers starts the release and later dashes belong to it, so
// "1-x-y" has the release "x-y". Whitespace is removed even inside an identifier, which turns "be
// ta" into "beta". A leading zero is fine in "0a", as that identifier is not a number.
TEST(VersionTest, ParsesTheTextForm)
{
    struct
    {
        char const* text;
        int major, minor, update, build;
        char const* release;
        char const* metadata;
        char const* toString;
    } const rows[] = {
        { "1.2", 1, 2, 0, 0, "", "", "1.2" },
        { "1.2.3.4", 1, 2, 3, 4, "", "", "1.2.3.4" },
        { "0", 0, 0, 0, 0, "", "", "0" },
        { "10.20", 10, 20, 0, 0, "", "", "10.20" },
        { " \t1 . 2\t. 3  \n", 1, 2, 3, 0, "", "", "1.2.3" },
        { "1.0.0-alpha.1+build.5", 1, 0, 0, 0, "alpha.1", "build.5", "1.0.0-alpha.1+build.5" },
        { "1.0.0+meta", 1, 0, 0, 0, "", "meta", "1.0.0+meta" },
        { "1.0-0", 1, 0, 0, 0, "0", "", "1.0-0" },
        { "1-x-y", 1, 0, 0, 0, "x-y", "", "1-x-y" },
        { "1.0.0-0a.-1", 1, 0, 0, 0, "0a.-1", "", "1.0.0-0a.-1" },
        { "1.2.3-rc.1+0.-", 1, 2, 3, 0, "rc.1", "0.-", "1.2.3-rc.1+0.-" },
        { "1.0.0-be ta", 1, 0, 0, 0, "beta", "", "1.0.0-beta" },
        { "2147483647.2147483647.2147483647.2147483647", 2147483647, 2147483647, 2147483647,
            2147483647, "", "", "2147483647.2147483647.2147483647.2147483647" },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.text);
        Version const v{ QString::fromLatin1(row.text) };
        EXPECT_EQ(v.GetMajor(), row.major);
        EXPECT_EQ(v.GetMinor(), row.minor);
        EXPECT_EQ(v.GetUpdate(), row.update);
        EXPECT_EQ(v.GetBuild(), row.build);
        EXPECT_EQ(v.GetRelease(), QLatin1String(row.release));
        EXPECT_EQ(v.GetMetaData(), QLatin1String(row.metadata));
        EXPECT_EQ(v.ToString(), QLatin1String(row.toString));
        // The text form parses back to an equal version with the same text.
        Version const again(v.ToString());
        EXPECT_EQ(again, v);
        // Needed beside the equality check, which would not notice lost metadata or a changed
        // count of numbers.
        EXPECT_EQ(again.ToString(), v.ToString());
    }
    // The table cannot tell a null string from an empty one, since QString treats them as equal; a
    // part that is absent from the text must be null.
    EXPECT_TRUE(Version(QStringLiteral("1.2")).GetRelease().isNull());
    EXPECT_TRUE(Version(QStringLiteral("1.2")).GetMetaData().isNull());
}

// Whitespace goes first, so "1. 2 .x" is quoted as "1.2.x", and blank input gives the same reason
// as empty input. Other control characters are kept and refused. Numbers too large for int pass
// the format check and fail later in conversion, where only the number is quoted: 2147483648 is
// one above the limit.
TEST(VersionTest, RejectsMalformedTextsQuotingTheCleanedText)
{
    struct
    {
        char const* text;
        char const* reason;
    } const rows[] = {
        { "01.2", "Incorrect version format: 01.2" },
        { "1.2.3.4.5", "Incorrect version format: 1.2.3.4.5" },
        { "r1.2", "Incorrect version format: r1.2" },
        { "1.0.0-01", "Incorrect version format: 1.0.0-01" },
        { "1.0.0-beta..1", "Incorrect version format: 1.0.0-beta..1" },
        { "1.0.0+", "Incorrect version format: 1.0.0+" },
        { "1.0.0-", "Incorrect version format: 1.0.0-" },
        { "1.0.0+a..b", "Incorrect version format: 1.0.0+a..b" },
        { "1.0.0-rc+a+b", "Incorrect version format: 1.0.0-rc+a+b" },
        { "", "Incorrect version format: " },
        { " \t ", "Incorrect version format: " },
        { "1. 2 .x", "Incorrect version format: 1.2.x" },
        { "-1.0", "Incorrect version format: -1.0" },
        { "1,2", "Incorrect version format: 1,2" },
        { "1.2.", "Incorrect version format: 1.2." },
        { "1.0\n-rc\x01", "Incorrect version format: 1.0-rc\x01" },
        { "99999999999.0", "Failed to convert '99999999999' to integer." },
        { "1.2147483648", "Failed to convert '2147483648' to integer." },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(LogicErrorOf([&] { Version v{ QString::fromLatin1(row.text) }; }),
            QLatin1String(row.reason));
    }
    // Kept out of the table because the rows are read as Latin-1, which would turn these two UTF-8
    // bytes into two characters. A letter outside ASCII is refused in a release.
    EXPECT_EQ(LogicErrorOf([] { Version v{ QString::fromUtf8("1.0.0-\xc3\xa4") }; }),
        QString::fromUtf8("Incorrect version format: 1.0.0-\xc3\xa4"));
}

// A release that is a prefix of another ranks lower, so alpha comes before alpha.1. Numeric
// identifiers compare by value, which puts beta.2 before beta.11, and the plain 1.0.0 closes the
// chain.
TEST(VersionTest, ReleasesOrderAsPreReleases)
{
    ExpectChainAscending({ "1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
        "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1", "1.0.0" });
}

// In "1.0--5" the first dash is the separator and the release is "-5". The pair 99999999999 and
// 100000000000 shows that large identifiers are not compared as text, which would put the second
// one first.
TEST(VersionTest, ReleaseIdentifiersOrderNumericBeforeAlphanumeric)
{
    // Negative numbers and numbers beyond int still compare as numbers; capitals sort
    // before lower case; more identifiers rank higher; no release ranks highest.
    ExpectChainAscending({ "1.0--5", "1.0--3", "1.0-0", "1.0-1", "1.0-2147483647", "1.0-2147483648",
        "1.0-99999999999", "1.0-100000000000", "1.0-Beta", "1.0-Z", "1.0-a", "1.0-a.0", "1.0-a.a",
        "1.0" });
}

TEST(VersionTest, NumbersOrderAsIntegers)
{
    // The default version carries the release "0", so it is a pre-release of zero and ranks below
    // zero itself, however many numbers that is written with.
    ExpectOrdered(Version(), Version(QStringLiteral("0")));
    ExpectOrdered(Version(), Version(QStringLiteral("0.0.0.0")));
    ExpectChainAscending({ "0", "0.0.0.1", "1.0.0.2", "1.0.0.10", "1.9.9.9", "1.10", "2.0-alpha",
        "2", "2147483647.2147483647.2147483647.2147483647" });
}

TEST(VersionTest, EqualityIgnoresNumberTextsAndMetadata)
{
    struct
    {
        char const* a;
        char const* b;
        bool equal;
    } const rows[] = {
        { "1.2", "1.2.0.0", true },
        { "1.2", "1.2.0.0+meta", true },
        { "1.0-rc+x", "1.0.0.0-rc+y", true },
        { "0-0", "0.0.0.0-0", true },
        { "1.0-rc", "1.0", false },
        { "1.0-a", "1.0-A", false },
        { "1.0-1", "1.0-1.0", false },
        { "1.0.0.1", "1.0.0", false },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        Version const a{ QLatin1String(row.a) };
        Version const b{ QLatin1String(row.b) };
        EXPECT_EQ(a == b, row.equal);
        EXPECT_EQ(a != b, !row.equal);
        // Both inclusive operators hold together exactly when the versions are equal, which ties
        // the ordering to operator==.
        EXPECT_EQ(a >= b && a <= b, row.equal);
        if (row.equal)
        {
            EXPECT_FALSE(a < b);
            EXPECT_FALSE(a > b);
        }
    }
    EXPECT_EQ(Version(), Version(QStringLiteral("0-0")));
}

// Null means four zero numbers with no release or the release "0". Minimal is stricter and needs
// that release "0", so 0 is null but not minimal. Maximal looks at the four numbers only, so a
// release does not matter, but three maximal numbers are not enough because the build then counts
// as zero.
TEST(VersionTest, MinimalMaximalAndNull)
{
    struct
    {
        char const* name;
        Version version;
        bool minimal, null, maximal;
    } const rows[] = {
        { "default", Version(), true, true, false },
        { "0", Version(QStringLiteral("0")), false, true, false },
        { "0.0.0.0", Version(QStringLiteral("0.0.0.0")), false, true, false },
        { "0-0", Version(QStringLiteral("0-0")), true, true, false },
        { "0.0.0.0-0+m", Version(QStringLiteral("0.0.0.0-0+m")), true, true, false },
        { "0-1", Version(QStringLiteral("0-1")), false, false, false },
        { "0.0.0.1", Version(QStringLiteral("0.0.0.1")), false, false, false },
        { "max with release",
            Version(QStringLiteral("2147483647.2147483647.2147483647.2147483647-rc+m")), false,
            false, true },
        { "three max numbers", Version(QStringLiteral("2147483647.2147483647.2147483647")), false,
            false, false },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.version.IsMinimal(), row.minimal);
        EXPECT_EQ(row.version.IsNull(), row.null);
        EXPECT_EQ(row.version.IsMaximal(), row.maximal);
    }
    EXPECT_EQ(Version().ToString(), QStringLiteral("0.0.0.0-0"));
}

TEST(VersionTest, NumberConstructorsKeepTheGivenNumbers)
{
    struct
    {
        char const* name;
        Version version;
        char const* toString;
        char const* shortString;
    } const rows[] = {
        { "major", Version(1, QString(), QString()), "1", "1" },
        { "major minor", Version(1, 2, QString(), QString()), "1.2", "1.2" },
        { "three with release", Version(1, 2, 3, QStringLiteral("rc.1"), QString()), "1.2.3-rc.1",
            "1.2" },
        { "four, whitespace cleaned",
            Version(1, 2, 3, 4, QStringLiteral(" rc . 1 "), QStringLiteral("b 5")),
            "1.2.3.4-rc.1+b5", "1.2" },
        { "zeros", Version(0, 0, 0, 0, QString(), QString()), "0.0.0.0", "0.0" },
        { "metadata only", Version(7, QString(), QStringLiteral("m")), "7+m", "7" },
        { "default", Version(), "0.0.0.0-0", "0.0" },
        { "parsed", Version(QStringLiteral("3.4.5-rc")), "3.4.5-rc", "3.4" },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.version.ToString(), QLatin1String(row.toString));
        EXPECT_EQ(row.version.ToShortString(), QLatin1String(row.shortString));
    }
    EXPECT_TRUE(Version(1, 2, QString(), QString()).GetRelease().isNull());
    // All numbers are zero, but without the release "0" this is zero itself, one step above the
    // default version.
    EXPECT_FALSE(Version(0, 0, 0, 0, QString(), QString()).IsMinimal());
}

// The parts are checked one by one, so the reason names the release or the metadata and quotes
// only that part, after whitespace removal: "a b!" is reported as "ab!". The rules match those for
// parsed text, including no empty identifiers and no leading zero in a number.
TEST(VersionTest, NumberConstructorsRejectBadParts)
{
    QString const negative =
        QStringLiteral("Incorrect version format, version component can not be negative");
    struct
    {
        char const* name;
        // Stored as a callable because a version built right in the table would throw before the
        // loop could check it.
        std::function<void()> make;
        // A null string marks a row that must not throw. The release "-rc" is such a case, since a
        // dash is an ordinary character in an identifier.
        QString reason;
    } const rows[] = {
        { "negative major", [] { Version(-1, QString(), QString()); }, negative },
        { "negative minor", [] { Version(1, -2, QString(), QString()); }, negative },
        { "negative update", [] { Version(1, 2, -3, QString(), QString()); }, negative },
        { "negative build", [] { Version(1, 2, 3, -4, QString(), QString()); }, negative },
        { "bang in release", [] { Version(1, 2, QStringLiteral("be!ta"), QString()); },
            QStringLiteral("Incorrect release version component format: be!ta") },
        { "empty release identifier", [] { Version(1, 2, QStringLiteral("a..b"), QString()); },
            QStringLiteral("Incorrect release version component format: a..b") },
        { "leading zero in release", [] { Version(1, QStringLiteral("01"), QString()); },
            QStringLiteral("Incorrect release version component format: 01") },
        { "release with leading dash sign", [] { Version(1, QStringLiteral("-rc"), QString()); },
            QString() },
        { "plus in metadata", [] { Version(1, QString(), QStringLiteral("m+x")); },
            QStringLiteral("Incorrect metadata version component format: m+x") },
        { "metadata cleaned before quoting", [] { Version(1, QString(), QStringLiteral("a b!")); },
            QStringLiteral("Incorrect metadata version component format: ab!") },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.reason.isNull())
            EXPECT_NO_THROW(row.make());
        else
            EXPECT_EQ(LogicErrorOf(row.make), row.reason);
    }
}

// The setters ignore null and empty input, so they can replace a release or metadata but not
// remove it.
TEST(VersionTest, EmptyReleaseOrMetadataLeavesTheValue)
{
    Version v(QStringLiteral("1.0-rc+m"));
    v.SetRelease(QString());
    v.SetMetadata(QStringLiteral(""));
    EXPECT_EQ(v.ToString(), QStringLiteral("1.0-rc+m"));
    v.SetRelease(QStringLiteral("beta.2"));
    v.SetMetadata(QStringLiteral("x"));
    EXPECT_EQ(v.ToString(), QStringLiteral("1.0-beta.2+x"));
    // A rejected value leaves the old one.
    EXPECT_EQ(LogicErrorOf([&] { v.SetRelease(QStringLiteral("no!")); }),
        QStringLiteral("Incorrect release version component format: no!"));
    // The check comes before the assignment, so a caller that catches the exception still holds
    // the last valid release.
    EXPECT_EQ(v.GetRelease(), QStringLiteral("beta.2"));
}

// Only whole decimal numbers that fit an int are converted. Empty text throws instead of giving
// zero, and the prefix in "0x10" is not taken as a sign of hexadecimal.
TEST(VersionTest, StringToInt)
{
    EXPECT_EQ(Version::StringToInt(QStringLiteral("12")), 12);
    EXPECT_EQ(Version::StringToInt(QStringLiteral("2147483647")), 2147483647);
    for (char const* bad : { "x", "", "2147483648", "1.5", "0x10" })
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(LogicErrorOf([&] { Version::StringToInt(QLatin1String(bad)); }),
            QStringLiteral("Failed to convert '%1' to integer.").arg(QLatin1String(bad)));
    }
}

// Dots and underscores split the text and empty pieces are dropped, so "4..7." gives 4.7. Up to
// three leading whole numbers become the version numbers, and the rest is joined with dots as the
// release: "4.7.3a" stops at "3a" and gives 4.7-3a. Leading zeros are accepted here, unlike in the
// text constructor. If the first piece is no number, the text is quoted as given, with its spaces.
TEST(VersionTest, ConvertsEclipseVersions)
{
    struct
    {
        char const* text;
        char const* toString; // nullptr: expect the reason instead
        char const* reason;
    } const rows[] = {
        { "4.18.0.I20201202-1800", "4.18.0-I20201202-1800", nullptr },
        { "1.2.3.4.5", "1.2.3-4.5", nullptr },
        { "4.7.3a", "4.7-3a", nullptr },
        { "3.8.2_I20200101", "3.8-2.I20200101", nullptr },
        { "08.1", "8.1", nullptr },
        { "4", "4", nullptr },
        { "4..7.", "4.7", nullptr },
        { "R4_7", nullptr, "Incorrect version format: R4_7" },
        { "", nullptr, "Incorrect version format: " },
        { " x.1", nullptr, "Incorrect version format:  x.1" },
        { "-1.2", nullptr, "Incorrect version format, version component can not be negative" },
        { "4.7.x!y", nullptr, "Incorrect release version component format: x!y" },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Exactly one of the two expectations is set in a row, so the null pointer selects the
        // branch.
        if (row.toString)
        {
            EXPECT_EQ(Version::ConvertFromEclipseVersion(QLatin1String(row.text)).ToString(),
                QLatin1String(row.toString));
        }
        else
        {
            EXPECT_EQ(LogicErrorOf(
                          [&] { Version::ConvertFromEclipseVersion(QLatin1String(row.text)); }),
                QLatin1String(row.reason));
        }
    }
    // The printed form alone does not show where the parts were cut. The getters confirm that the
    // dash inside the build stamp stays in the release and that nothing ends up in the metadata.
    Version const v = Version::ConvertFromEclipseVersion(QStringLiteral("4.18.0.I20201202-1800"));
    EXPECT_EQ(v.GetMajor(), 4);
    EXPECT_EQ(v.GetMinor(), 18);
    EXPECT_EQ(v.GetUpdate(), 0);
    EXPECT_EQ(v.GetRelease(), QStringLiteral("I20201202-1800"));
    EXPECT_TRUE(v.GetMetaData().isNull());
}

QString ParseAndPrint(QString const& text)
{
    return Version(text).ToString();
}

// Parses on several pool threads at once, so any mutable state shared between parses, such as a
// common matcher, has to stand up to parallel use.
TEST(VersionTest, ParsesConcurrently)
{
    QStringList texts;
    // The first arg call fills both %1 markers. For i = 12 the text is "12.5.0-rc.1+b12". The
    // leading number makes each text unique, so a result mixed up between threads cannot pass as
    // the right one.
    for (int i = 0; i < 2000; ++i)
        texts << QStringLiteral("%1.%2.%3-rc.%4+b%1").arg(i).arg(i % 7).arg(i % 3).arg(i % 11);
    // blockingMapped waits for all results and keeps the input order, which allows a direct
    // comparison with the list of texts.
    QStringList const results = QtConcurrent::blockingMapped<QStringList>(texts, ParseAndPrint);
    EXPECT_EQ(results, texts);
}

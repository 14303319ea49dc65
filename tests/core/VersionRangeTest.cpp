/*
 * Table-driven checks of how a range text turns into two bounding versions and two inclusion
 * flags, and of what those four values then decide: the printed form, matching, equality, the
 * readable sentence and the null state. Table rows run through one shared loop body per test,
 * under a trace that names the failing row. The tables mostly build their ranges from text, so a
 * parsing fault also shows up in the tests on matching and sentences. The tests share nothing but
 * one constant and the small helpers.
 */
#include "core/VersionRange.h"
#include "core/CoreException.h"
#include "tests/support/ExceptionReason.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TarvoInstaller::Core;

namespace {

// Four times the largest 32-bit int. A range with no upper end reports this text as its maximal
// version, so the expectations for open ends compare against it.
QString const kMaximal = QStringLiteral("2147483647.2147483647.2147483647.2147483647");

// Throws on malformed text, so a bad literal in a table that stores ready ranges ends the test
// before its loop starts.
VersionRange Range(char const* text)
{
    return VersionRange(QString::fromLatin1(text));
}

Version V(char const* text)
{
    return Version(QString::fromLatin1(text));
}

// Takes a callable rather than a value so that the throwing constructor runs inside the helper,
// which hands back the reason text of the LogicErrorException.
QString LogicErrorOf(std::function<void()> const& make)
{
    return TarvoInstaller::Test::ReasonOf<LogicErrorException>(make);
}

} // namespace

TEST(VersionRangeTest, ParsesTheTextForm)
{
    struct
    {
        char const* text;
        char const* toString;
        bool minimalIncluded;
        bool maximalIncluded;
        char const* minimal;
        QString maximal;
    } const rows[] = {
        { "[1.0]", "[1.0]", true, true, "1.0", "1.0" },
        { "[1.0,1.0]", "[1.0]", true, true, "1.0", "1.0" },
        { "[1.0,2.0)", "[1.0,2.0)", true, false, "1.0", "2.0" },
        { "(1.0,2.0)", "(1.0,2.0)", false, false, "1.0", "2.0" },
        { "(,2.0]", "(,2.0]", false, true, "0.0.0.0-0", "2.0" },
        { "[1.0,)", "[1.0,)", true, false, "1.0", kMaximal },
        { " ( 1.0 ,\t2.0 ) ", "(1.0,2.0)", false, false, "1.0", "2.0" },
        { "(1.0,1.0]", "(1.0,1.0]", false, true, "1.0", "1.0" },
        { "[1.0-rc+m,2]", "[1.0-rc+m,2]", true, true, "1.0-rc+m", "2" },
        { "(0-0,1)", "(,1)", false, false, "0-0", "1" },
        { "(1,2147483647.2147483647.2147483647.2147483647)", "(1,)", false, false, "1", kMaximal },
        { "(,0.0.0.0-0)", "(,0.0.0.0-0)", false, false, "0.0.0.0-0", "0.0.0.0-0" },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.text);
        // Whitespace is dropped anywhere in the text, so " ( 1.0 ,\t2.0 ) " must give the same
        // range as "(1.0,2.0)".
        VersionRange const range = Range(row.text);
        EXPECT_EQ(range.ToString(), QLatin1String(row.toString));
        EXPECT_EQ(range.IsMinimalVersionIncluded(), row.minimalIncluded);
        EXPECT_EQ(range.IsMaximalVersionIncluded(), row.maximalIncluded);
        // The bounds are compared as text because version equality ignores metadata and the count
        // of numbers; "2" and "2.0" would pass as equal versions.
        EXPECT_EQ(range.GetMinimalVersion().ToString(), QLatin1String(row.minimal));
        EXPECT_EQ(range.GetMaximalVersion().ToString(), row.maximal);
        // The text form reads back as the same range.
        EXPECT_EQ(VersionRange(range.ToString()), range);
    }
}

// The reasons show how far the text got. Text that does not look like a range is quoted whole,
// brackets included and whitespace removed. A well-formed range with a bad shape or reversed ends
// is quoted without its brackets. "[1.02.0]" and "[99999999999]" pass the range check and fail in
// the version parser, so its reasons come through unchanged.
TEST(VersionRangeTest, RejectsMalformedRanges)
{
    struct
    {
        char const* text;
        char const* reason;
    } const rows[] = {
        { "[,2.0]",
            "Invalid version range format, minimal version included, but not defined: ,2.0" },
        { "[1.0,]",
            "Invalid version range format, maximal version included, but not defined: 1.0," },
        { "[]", "Invalid version range format, minimal version included, but not defined: " },
        { "(1.0)", "Invalid version range format, version range specified incorrectly: 1.0" },
        { "[1.0)", "Invalid version range format, version range specified incorrectly: 1.0" },
        { "(1.0]", "Invalid version range format, version range specified incorrectly: 1.0" },
        { "(,)", "Invalid version range format, version range specified incorrectly: ," },
        { "[,]", "Invalid version range format, version range specified incorrectly: ," },
        { "()", "Invalid version range format, version range specified incorrectly: " },
        { "[2.0,1.0]",
            "Invalid version range format, minimal version is greater than maximal version: "
            "2.0,1.0" },
        { "(1.0-rc,1.0-beta)",
            "Invalid version range format, minimal version is greater than maximal version: "
            "1.0-rc,1.0-beta" },
        { "1.0", "Incorrect version range format: 1.0" },
        { "[1.0", "Incorrect version range format: [1.0" },
        { "[1.0,2.0,3.0]", "Incorrect version range format: [1.0,2.0,3.0]" },
        { "[a]", "Incorrect version range format: [a]" },
        { "", "Incorrect version range format: " },
        { "{1.0}", "Incorrect version range format: {1.0}" },
        { "[1.0,2.0]x", "Incorrect version range format: [1.0,2.0]x" },
        { " [ 1.0 , 01 ] ", "Incorrect version range format: [1.0,01]" },
        { "[1.0;DROP]", "Incorrect version range format: [1.0;DROP]" },
        { "[1.02.0]", "Incorrect version format: 1.02.0" },
        { "[99999999999]", "Failed to convert '99999999999' to integer." },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.text);
        // The built range is dropped, as only the exception thrown on the way matters.
        EXPECT_EQ(LogicErrorOf([&] { Range(row.text); }), QLatin1String(row.reason));
    }
}

// Matching follows version order, so metadata is ignored, missing numbers count as zero and a
// pre-release lies below its release. That is why "(1.0,2.0)" holds 2.0-rc but "[1.0,2.0)" does
// not hold 1.0-rc. An open upper end has no limit: "[1.0,)" holds even the maximal version,
// although its upper flag says excluded. "(1.0,1.0]" holds nothing, since its lower end shuts out
// the one candidate.
TEST(VersionRangeTest, MatchesVersions)
{
    struct
    {
        char const* range;
        char const* version;
        bool match;
    } const rows[] = {
        { "[1.0]", "1.0", true },
        { "[1.0]", "1.0.0.0", true },
        { "[1.0]", "1.0+meta", true },
        { "[1.0]", "1.0.1", false },
        { "[1.0]", "1.0-beta", false },
        { "(1.0,2.0)", "1.0", false },
        { "(1.0,2.0)", "2.0", false },
        { "(1.0,2.0)", "1.0.0.1", true },
        { "(1.0,2.0)", "2.0-rc", true },
        { "[1.0,2.0)", "1.0", true },
        { "[1.0,2.0)", "1.9.9.9", true },
        { "[1.0,2.0)", "2.0", false },
        { "[1.0,2.0)", "2.0-beta", true },
        { "[1.0,2.0)", "1.0-rc", false },
        { "(,2.0]", "0-0", true },
        { "(,2.0]", "0", true },
        { "(,2.0]", "2.0", true },
        { "(,2.0]", "2.0.0.1", false },
        { "(,2.0)", "2.0", false },
        { "(,2.0)", "2.0-rc", true },
        { "[1.0,)", "1.0", true },
        { "[1.0,)", "2147483647.2147483647.2147483647.2147483647", true },
        { "[1.0,)", "1.0-rc", false },
        { "(1.0,)", "1.0", false },
        { "(1.0,)", "1.0.0.1", true },
        { "(1.0,1.0]", "1.0", false },
        { "(1.0,1.0]", "0.9", false },
        { "(1.0,1.0]", "1.1", false },
    };
    for (auto const& row : rows)
    {
        // The first operand must be a std::string; adding two char pointers would not compile.
        SCOPED_TRACE(std::string(row.range) + " " + row.version);
        EXPECT_EQ(Range(row.range).MatchRange(V(row.version)), row.match);
    }
    // The default version lies below every release of 0, so only an open lower end holds it.
    EXPECT_TRUE(Range("(,2.0]").MatchRange(Version()));
    EXPECT_FALSE(Range("(0,2.0]").MatchRange(Version()));
}

// The key depends on which ends are present and which are included. Equal ends give the
// exact-version key when both are included and an empty sentence when either is excluded, as such
// a range holds no version.
TEST(VersionRangeTest, HumanReadableSentenceUsesTheKeyOfTheShape)
{
    // No translation is loaded, so each key comes back as itself with its markers filled.
    struct
    {
        char const* range;
        char const* sentence;
    } const rows[] = {
        { "[1.0]", "[VersionRangeExactVersion|Version[1.0]]" },
        { "[1.0,1.0]", "[VersionRangeExactVersion|Version[1.0]]" },
        { "(,2.0]", "[VersionRangeMaximalVersionInclusive|MaximalVersion[2.0]]" },
        { "(,2.0)", "[VersionRangeMaximalVersionExclusive|MaximalVersion[2.0]]" },
        { "[1.0,)", "[VersionRangeMinimalVersionInclusive|MinimalVersion[1.0]]" },
        { "(1.0,)", "[VersionRangeMinimalVersionExclusive|MinimalVersion[1.0]]" },
        { "[1.0,2.0]",
            "[VersionRangeExactRangeInclusive|MinimalVersion[1.0]|MaximalVersion[2.0]]" },
        { "(1.0,2.0)",
            "[VersionRangeExactRangeExclusive|MinimalVersion[1.0]|MaximalVersion[2.0]]" },
        { "[1.0-rc,2.0)",
            "[VersionRangeExactRangeMinimalVersionInclusiveMaximalVersionExclusive|MinimalVersion["
            "1.0-rc]|"
            "MaximalVersion[2.0]]" },
        { "(1.0,2.0+m]",
            "[VersionRangeExactRangeMinimalVersionExclusiveMaximalVersionInclusive|MinimalVersion["
            "1.0]|"
            "MaximalVersion[2.0+m]]" },
        { "(1.0,1.0]", "" },
        { "[1.0,1.0)", "" },
        { "(1.0,1.0)", "" },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.range);
        EXPECT_EQ(Range(row.range).ToHumanReadableString(), QLatin1String(row.sentence));
    }
    // A null and an empty QString compare equal, so this pins only that there is no text, not
    // which of the two comes back.
    EXPECT_EQ(VersionRange::GetNull().ToHumanReadableString(), QString());
    // Bounds passed as versions lead to the same key as parsed ones, and the markers keep the
    // versions' own text, "1" and not "1.0".
    EXPECT_EQ(VersionRange(V("1"), V("2"), false, true).ToHumanReadableString(),
        QStringLiteral("[VersionRangeExactRangeMinimalVersionExclusiveMaximalVersionInclusive|"
                       "MinimalVersion[1]|MaximalVersion[2]]"));
}

TEST(VersionRangeTest, ConstructsFromVersions)
{
    VersionRange const range(V("1.0"), V("2.0"), true, false);
    EXPECT_EQ(range, Range("[1.0,2.0)"));
    // These two ranges differ from the first in one flag each, so both flags must count in
    // equality when the bounds are the same.
    EXPECT_NE(range, Range("[1.0,2.0]"));
    EXPECT_NE(range, Range("(1.0,2.0)"));
    EXPECT_EQ(range, Range("[1.0.0,2.0.0.0+m)"));
    // Equal bounds are accepted even with both ends excluded, though nothing can match; only a
    // lower bound above the upper one is refused.
    EXPECT_EQ(VersionRange(V("1.0"), V("1.0"), false, false).ToString(),
        QStringLiteral("(1.0,1.0)"));

    // There is no range text to quote here, so the reason stops without the colon and text that
    // the parsing constructor adds.
    EXPECT_EQ(LogicErrorOf([] { VersionRange(V("2"), V("1"), true, true); }),
        QStringLiteral(
            "Invalid version range format, minimal version is greater than maximal version"));
    // The numbers are the same, but 1.0-rc ranks below 1.0, so these bounds are reversed.
    EXPECT_EQ(LogicErrorOf([] { VersionRange(V("1.0"), V("1.0-rc"), false, false); }),
        QStringLiteral(
            "Invalid version range format, minimal version is greater than maximal version"));
}

// True needs all four values at once: the minimal version below, the maximal one above, and both
// ends included. Excluding either end, or starting at 0 instead of 0-0, already gives false. Open
// ends do not qualify either, because they are stored as excluded.
TEST(VersionRangeTest, MatchAnyVersion)
{
    Version const maximal(kMaximal);
    struct
    {
        char const* name;
        VersionRange range;
        bool any;
    } const rows[] = {
        { "default to maximal, both included", VersionRange(Version(), maximal, true, true), true },
        { "explicit bounds parsed", VersionRange(QStringLiteral("[0-0,%1]").arg(kMaximal)), true },
        { "maximal excluded", VersionRange(Version(), maximal, true, false), false },
        { "minimal excluded", VersionRange(Version(), maximal, false, true), false },
        { "0 is not minimal", VersionRange(V("0"), maximal, true, true), false },
        { "open upper end", Range("[1.0,)"), false },
        { "open lower end", Range("(,2.0]"), false },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.range.IsMatchAnyVersion(), row.any);
    }
}

TEST(VersionRangeTest, NullRangeMatchesNothing)
{
    VersionRange const null = VersionRange::GetNull();
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(null.IsMinimalVersionIncluded());
    EXPECT_FALSE(null.IsMaximalVersionIncluded());
    EXPECT_TRUE(null.GetMinimalVersion().IsMinimal());
    EXPECT_TRUE(null.GetMaximalVersion().IsMinimal());
    EXPECT_EQ(null.ToString(), QStringLiteral("(,0.0.0.0-0)"));
    // The list includes the default version, which equals both bounds, and the maximal version, so
    // neither edge of the version order may slip through.
    for (Version const& v : { Version(), V("0"), V("1.0"), Version(kMaximal) })
        EXPECT_FALSE(null.MatchRange(v)) << v.ToString().toStdString();

    // Open flags take no part in equality.
    VersionRange const parsed = Range("(,0.0.0.0-0)");
    EXPECT_EQ(parsed, null);
    // Text can produce a null range too, so IsNull does not prove that a range came from GetNull
    // or SetToNull.
    EXPECT_TRUE(parsed.IsNull());
    EXPECT_FALSE(parsed.MatchRange(Version()));

    VersionRange cleared = Range("[1.0,2.0]");
    EXPECT_FALSE(cleared.IsNull());
    cleared.SetToNull();
    EXPECT_TRUE(cleared.IsNull());
    EXPECT_EQ(cleared, null);
    // 1.5 lay inside [1.0,2.0] before the reset, so a leftover bound or flag would show here.
    EXPECT_FALSE(cleared.MatchRange(V("1.5")));
}

// One matching range in the list is enough. 3.5 lies in both the second and the third range, while
// 2 is shut out by the excluded end of the first and lies below the start of the second.
TEST(VersionRangeTest, MatchVersionRangeOverAList)
{
    QList<VersionRange> const ranges{ Range("[1,2)"), Range("[3,4)"), Range("[3.5]") };
    struct
    {
        char const* version;
        bool match;
    } const rows[] = {
        { "1", true },
        { "1.5", true },
        { "2", false },
        { "2.5", false },
        { "3.5", true },
        { "4", false },
    };
    for (auto const& row : rows)
    {
        SCOPED_TRACE(row.version);
        EXPECT_EQ(VersionRange::MatchVersionRange(V(row.version), ranges), row.match);
    }
    // With an empty list there is nothing to match, so the answer is false rather than "no
    // restriction".
    EXPECT_FALSE(VersionRange::MatchVersionRange(V("1"), {}));
    EXPECT_FALSE(VersionRange::MatchVersionRange(Version(), {}));
}

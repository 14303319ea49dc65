/*
 * Checks the time helpers and the bounded string copy against the C library and against fixed
 * numbers. Calendar dates go through Broken(), which fills a tm without normalising it, so
 * out-of-range months and days reach mktime_utc() as written. Ordinary dates must agree with
 * timegm(), while the boundary table records where the function goes its own way, by wrapping,
 * clamping or ignoring fields. The later tests cover length limits and the exceptions for null or
 * unusable arguments.
 */
#include "blocks/SignClient/TimeUtils.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Takes calendar numbers and applies the tm offsets: 2024 becomes 124 and January becomes 0.
// Nothing is checked, so month 13 gives tm_mon 12, which the boundary cases use.
tm Broken(int year, int month, int day, int hour, int minute, int second)
{
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

} // namespace

TEST(TimeUtilsTest, LeapYears)
{
    // 1900 and 2100 divide by 100 but not by 400 and are common years; 1600 and 2000 divide by 400
    // and are leap years.
    EXPECT_FALSE(is_leap_year(1900));
    EXPECT_FALSE(is_leap_year(2023));
    EXPECT_FALSE(is_leap_year(2100));
    EXPECT_TRUE(is_leap_year(2000));
    EXPECT_TRUE(is_leap_year(2024));
    EXPECT_TRUE(is_leap_year(1600));
    EXPECT_EQ(leap_seconds(2016), 0);
}

TEST(TimeUtilsTest, MktimeUtcAgreesWithTheStandardConversion)
{
    // Every month start and end of a leap and a common year, and some awkward moments.
    for (int year : { 1970, 1999, 2000, 2023, 2024, 2100 })
    {
        for (int month = 1; month <= 12; ++month)
        {
            // Day 28 exists in every month, so the date needs no normalising and both functions
            // must agree.
            for (int day : { 1, 28 })
            {
                tm t = Broken(year, month, day, 23, 59, 58);
                // timegm() may rewrite the structure it is given, so it works on a copy.
                tm copy = t;
                EXPECT_EQ(mktime_utc(&t), timegm(&copy)) << year << "-" << month << "-" << day;
            }
        }
    }
    tm leapDay = Broken(2024, 2, 29, 12, 0, 0);
    // 29 February 2024 is day 19782 after the epoch: 19782 * 86400 + 43200 seconds for noon =
    // 1709208000.
    EXPECT_EQ(mktime_utc(&leapDay), 1709208000);
    tm y2k = Broken(2000, 3, 1, 0, 0, 0);
    EXPECT_EQ(mktime_utc(&y2k), 951868800);
}

TEST(TimeUtilsTest, MktimeUtcBoundaries)
{
    struct Case
    {
        tm time;
        time_t expected;
    };
    // The result is kept to 32 bits, so the second after 4294967295 is 0. A year before 1970 is
    // replaced by 1970 but its month and day still count: 31 January 1969 gives 30 days. Months 13
    // and 14 of 2023 both give 1 January 2024, the point after twelve full months.
    const Case cases[] = {
        { Broken(1970, 1, 1, 0, 0, 0), 0 },
        { Broken(2038, 1, 19, 3, 14, 8), 2147483648LL }, // past the signed 32-bit limit
        { Broken(2106, 2, 7, 6, 28, 15), 4294967295LL }, // last exact second
        { Broken(2106, 2, 7, 6, 28, 16), 0 }, // wraps modulo 2^32
        { Broken(1969, 1, 31, 0, 0, 0), 30 * 86400 }, // earlier years count as 1970
        { Broken(2024, 1, 1, 0, 0, 60), 1704067260 }, // fields are not normalised
        { Broken(2024, 1, 0, 0, 0, 0), 1704067200 - 86400 }, // day 0 subtracts a day
        { Broken(2023, 13, 1, 0, 0, 0), 1704067200 }, // months past December add nothing
        { Broken(2023, 14, 1, 0, 0, 0), 1704067200 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(mktime_utc(&c.time), c.expected)
            << c.time.tm_year + 1900 << "-" << c.time.tm_mon + 1;
    // A hostile year costs no loop and gives some value without failing.
    tm hostile = Broken(2000, 1, 1, 0, 0, 0);
    hostile.tm_year = INT_MAX;
    EXPECT_GE(mktime_utc(&hostile), 0);
    hostile.tm_year = INT_MIN;
    // The year counts as 1970, and with 1 January at midnight that leaves 0.
    EXPECT_EQ(mktime_utc(&hostile), 0);
    // Null also gives 0, so a caller cannot tell it from the epoch by the result.
    EXPECT_EQ(mktime_utc(nullptr), 0);
}

TEST(TimeUtilsTest, UtcTime)
{
    const std::string year = utc_time("%Y");
    ASSERT_EQ(year.size(), 4u);
    EXPECT_GE(std::stoi(year), 2024);
    EXPECT_EQ(utc_time("fixed"), "fixed");
    // 127 characters are the longest result; one more gives an empty string and not a shortened
    // one.
    EXPECT_EQ(utc_time(std::string(127, 'x')), std::string(127, 'x'));
    EXPECT_EQ(utc_time(std::string(128, 'x')), "");
}

TEST(TimeUtilsTest, LocaltimeSafe)
{
    const time_t now = time(nullptr);
    tm expected{};
    // Both conversions use the same moment and the same time zone, so the fields can be compared
    // without a race against the clock.
    localtime_r(&now, &expected);
    const tm got = localtime_safe(&now);
    EXPECT_EQ(got.tm_year, expected.tm_year);
    EXPECT_EQ(got.tm_yday, expected.tm_yday);
    EXPECT_EQ(got.tm_sec, expected.tm_sec);
    // The year of this moment does not fit the int in tm, so the conversion fails and must surface
    // as an exception.
    const time_t huge = static_cast<time_t>(LLONG_MAX);
    EXPECT_TRUE(ThrowsWithMessage<ArgumentException>([&] { localtime_safe(&huge); },
        "Invalid argument: Incorrect time value."));
    EXPECT_TRUE(ThrowsWithMessage<ArgumentException>([] { localtime_safe(nullptr); },
        "Invalid argument: Incorrect time value."));
}

TEST(TimeUtilsTest, StrcpySafe)
{
    char buffer[4];
    std::memset(buffer, 'z', sizeof buffer);
    // The size includes the terminator: four bytes hold "abc" and its zero. The return value is
    // the destination.
    EXPECT_EQ(strcpy_safe(buffer, sizeof buffer, "abc"), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(strcpy_safe(buffer, 1, ""), buffer);
    EXPECT_EQ(buffer[0], '\0');

    // Refilled so that the bytes the failing copy leaves untouched can be recognised: the last one
    // must still be z.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_TRUE(
        ThrowsWithMessage<OutOfRangeException>([&] { strcpy_safe(buffer, sizeof buffer, "abcd"); },
            "Out of range: Destination buffer is too small"));
    EXPECT_EQ(std::string(buffer, 4), "abcz") << "size - 1 characters copied, no terminator";
    // With size 0 not even the terminator fits, so an empty source fails too.
    EXPECT_TRUE(ThrowsWithMessage<OutOfRangeException>([&] { strcpy_safe(buffer, 0, ""); },
        "Out of range: Destination buffer is too small"));
    EXPECT_TRUE(ThrowsWithMessage<ArgumentException>([] { strcpy_safe(nullptr, 4, "a"); },
        "Invalid argument: strcpy_safe: NULL pointer to destination buffer"));
    EXPECT_TRUE(ThrowsWithMessage<ArgumentException>([&] { strcpy_safe(buffer, 4, nullptr); },
        "Invalid argument: strcpy_safe: NULL pointer to source string"));
}

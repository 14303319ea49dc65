/*
 * Turns broken-down UTC time into seconds by pure arithmetic, formats the current time, and wraps
 * C library calls so that their failures become exceptions. The functions hold no shared state of
 * their own; the calendar sum uses the leap-year rule and the month table below.
 */
#include "blocks/SignClient/TimeUtils.h"

#include "blocks/SignClient/Exceptions.h"

#include <cstdint>

namespace {
// February's 28 is not used by mktime_utc, which adds that month itself according to the leap
// year.
const unsigned int kDaysPerMonth[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
const std::uint32_t kSecondsPerDay = 86400;
}

bool is_leap_year(int year)
{
    if (year % 400 == 0)
        return true;
    if (year % 100 == 0)
        return false;
    return year % 4 == 0;
}

time_t mktime_utc(const tm* time)
{
    if (!time)
        return 0;
    // Unsigned 32-bit throughout: the sum wraps modulo 2^32 and is never negative.
    // Whole years are counted by formula (same result modulo 2^32 as adding them one by
    // one), so a hostile year costs no loop.
    const long long year = 1900LL + time->tm_year;
    // The leap rule repeats every 400 years, so the remainder is enough. Adding 400 keeps it
    // positive and within int: 1900 becomes 700, not a leap year, and 2000 becomes 400, a leap
    // year.
    const bool leapYear = is_leap_year(static_cast<int>(year % 400 + 400));
    std::uint32_t seconds = 0;
    if (year > 1970)
    {
        // Counts the leap days in years 1 to y. For 1973 the difference is 478 - 477 = 1, giving 3
        // * 365 + 1 = 1096 days.
        auto leapsUpTo = [](long long y) { return y / 4 - y / 100 + y / 400; };
        const long long days = 365LL * (year - 1970) + leapsUpTo(year - 1) - leapsUpTo(1969);
        seconds =
            static_cast<std::uint32_t>(static_cast<unsigned long long>(days) * kSecondsPerDay);
    }
    // Adds the months already completed, with tm_mon counting from 0: March 2024 has tm_mon 2 and
    // gets 31 + 29 days.
    const int month = time->tm_mon;
    if (month >= 1)
        seconds += 31u * kSecondsPerDay;
    if (month >= 2)
        seconds += (leapYear ? 29u : 28u) * kSecondsPerDay;
    for (int m = 2; m < month && m < 12; ++m)
        seconds += kDaysPerMonth[m] * kSecondsPerDay;
    // tm_mday counts from 1, so the first of a month adds nothing.
    seconds += static_cast<std::uint32_t>(time->tm_mday - 1) * kSecondsPerDay;
    seconds += static_cast<std::uint32_t>(time->tm_hour) * 3600u;
    seconds += static_cast<std::uint32_t>(time->tm_min) * 60u;
    seconds += static_cast<std::uint32_t>(time->tm_sec);
    return static_cast<time_t>(seconds);
}

int leap_seconds(int /*year*/)
{
    return 0;
}

std::string utc_time(const std::string& pattern)
{
    const time_t now = ::time(nullptr);
    tm broken{};
    if (now == static_cast<time_t>(-1) || !gmtime_r(&now, &broken))
        throw InternalErrorException("Failed to obtain UTC time");
    char buffer[128];
    const size_t length = strftime(buffer, sizeof buffer, pattern.c_str(), &broken);
    return std::string(buffer, length);
}

tm localtime_safe(const time_t* time)
{
    tm broken{};
    if (!time || !localtime_r(time, &broken))
        throw ArgumentException("Incorrect time value.");
    return broken;
}

char* strcpy_safe(char* destination, unsigned long size, const char* source)
{
    if (!destination)
        throw ArgumentException("strcpy_safe: NULL pointer to destination buffer");
    if (!source)
        throw ArgumentException("strcpy_safe: NULL pointer to source string");
    unsigned long i = 0;
    for (; source[i] != '\0'; ++i)
    {
        // Keeps one byte free for the terminator: with size 4, three characters fit and a fourth
        // throws.
        if (i + 1 >= size)
            throw OutOfRangeException("Destination buffer is too small");
        destination[i] = source[i];
    }
    // Reached with i >= size only for an empty source and size 0, where even the terminator has no
    // room.
    if (i >= size)
        throw OutOfRangeException("Destination buffer is too small");
    destination[i] = '\0';
    return destination;
}

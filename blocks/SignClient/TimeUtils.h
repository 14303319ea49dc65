#pragma once

// Time and string helpers of the signing library. The calendar arithmetic avoids the C
// library's time-zone machinery: signing times are UTC.

#include <ctime>
#include <string>

// Gregorian leap-year rule on a full year (2024).
bool is_leap_year(int year);
// Seconds since 1970-01-01 00:00:00 UTC of a broken-down UTC time (only seconds to
// years are read). Counted in unsigned 32-bit arithmetic: exact up to
// 2106-02-07 06:28:15, never negative; years before 1970 count as 1970. Month fields
// past December add no further days (the month table is never read past its end).
time_t mktime_utc(const tm* time);
// No leap seconds are counted anywhere: always 0.
int leap_seconds(int year);
// Current UTC time formatted by a strftime pattern; empty when the result needs more
// than 128 bytes. Throws InternalErrorException when UTC cannot be obtained.
std::string utc_time(const std::string& pattern);
// Local broken-down time of a time value; throws ArgumentException when the C library
// cannot convert it (also for a null pointer).
tm localtime_safe(const time_t* time);
// Copies a zero-terminated source into a buffer of the given size. Throws
// ArgumentException for null pointers and OutOfRangeException when the source and its
// terminator do not fit (the copied prefix stays, unterminated).
char* strcpy_safe(char* destination, unsigned long size, const char* source);

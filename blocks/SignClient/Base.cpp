/*
 * Independent helpers for rounding sizes, searching and reversing bytes, editing text and printing
 * buffers as hex. None relies on another or on data kept in an object. SwapEndian and Replace
 * change the caller's data in place, while StrTrim works on its own copy. The byte-buffer
 * functions accept a null pointer and treat it as nothing to do or nothing found.
 */
#include "blocks/SignClient/Base.h"

#include "blocks/SignClient/Exceptions.h"

#include <cctype>
#include <cstring>
#include <iomanip>
#include <iostream>

Base::~Base() = default;

// The alignment has to be a power of two, because the mask clears the bits below it: 13 with 8
// gives 20 & ~7 = 16. An alignment of 0 gives 0.
unsigned int Base::AlignUp(unsigned int value, unsigned int alignment)
{
    if (alignment == 0)
        return 0;
    return (value + alignment - 1) & ~(alignment - 1);
}

// Takes the exponent, not the alignment: 12 rounds up to multiples of 4096, so 4097 becomes 8192.
// Exponents not listed throw.
unsigned long Base::RoundUp(unsigned long value, unsigned char exponent)
{
    switch (exponent)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 12:
    case 13:
    case 14:
    case 15:
        break;
    default:
        throw NotImplementedException("Not supported value to round up to a power of 2.");
    }
    const unsigned long mask = (1UL << exponent) - 1;
    // Needed because the last line adds a full step: without this return 4096 would become 8192.
    if ((value & mask) == 0)
        return value;
    return (value + mask + 1) & ~mask;
}

unsigned long Base::RFind(const unsigned char* data, unsigned long length,
    const unsigned char* pattern, unsigned long patternLength)
{
    // A pattern longer than the data must stop here, or the unsigned subtraction in the loop would
    // wrap.
    if (patternLength == 0 || patternLength > length || !data || !pattern)
        return NotFound;
    // Every start position is examined, position 0 included.
    for (unsigned long start = length - patternLength + 1; start-- > 0;)
    {
        if (std::memcmp(data + start, pattern, patternLength) == 0)
            return start;
    }
    return NotFound;
}

void Base::SwapEndian(unsigned char* bytes, unsigned long count)
{
    // With a count of 0, count - 1 would wrap to a huge index.
    if (!bytes || count < 2)
        return;
    for (unsigned long i = 0, j = count - 1; i < j; ++i, --j)
    {
        const unsigned char t = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = t;
    }
}

std::string Base::StrTrim(std::string text)
{
    // std::isspace is undefined for negative values, hence the cast.
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::string::size_type first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    std::string::size_type last = text.size();
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string& Base::Replace(std::string& text, unsigned long /*start*/, unsigned long end,
    const std::string& search, const std::string& replacement)
{
    // An empty search text would match everywhere without end: it replaces nothing.
    if (search.empty())
        return text;
    // The end moves by (replacement - search) per replacement and may drop below zero;
    // it is kept signed so that a lowered end stops the loop instead of wrapping.
    long long limit = static_cast<long long>(end);
    // With end 2, replacing "a" by "bb" in "aaaa" moves the limit from 2 to 3 to 4 and stops at
    // "bbbbaa": the two matches that began before the original end are replaced.
    const long long delta =
        static_cast<long long>(replacement.size()) - static_cast<long long>(search.size());
    std::string::size_type position = text.find(search, 0);
    while (position != std::string::npos && static_cast<long long>(position) < limit)
    {
        text.replace(position, search.size(), replacement);
        limit += delta;
        // Continues behind the inserted text, so a replacement that contains the search text is
        // not replaced again.
        position = text.find(search, position + replacement.size());
    }
    return text;
}

std::string Base::DumpBufferToString(const unsigned char* bytes, unsigned long count,
    bool upperCase)
{
    static const char lower[] = "0123456789abcdef";
    static const char upper[] = "0123456789ABCDEF";
    const char* digits = upperCase ? upper : lower;
    std::string text;
    if (!bytes)
        return text;
    text.reserve(count * 2);
    for (unsigned long i = 0; i < count; ++i)
    {
        // High half first: 0x3F becomes "3f" or "3F".
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

void Base::DumpBuffer(const unsigned char* bytes, unsigned long count)
{
    std::cout << std::hex << std::uppercase << std::setfill('0');
    for (unsigned long i = 0; bytes && i < count; ++i)
    {
        // The width lasts for one output only, so it is set for each octet; the cast prints a
        // number instead of a character.
        std::cout << std::setw(2) << static_cast<unsigned int>(bytes[i]) << ' ';
        if ((i + 1) % 16 == 0)
            std::cout << std::endl;
    }
    std::cout << std::endl;
}

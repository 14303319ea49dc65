#pragma once

// Common root of the library's class families (signers, signatures, OpenPGP objects,
// the PKCS#7 builder) and home of its small buffer routines, which need no object.

#include "blocks/SignClient/BaseTypes.h"

#include <string>

class Base
{
public:
    Base() = default;
    virtual ~Base();

    // Not-found result of RFind.
    static constexpr unsigned long NotFound = static_cast<unsigned long>(-1);

    // Value rounded up to a multiple of a power-of-two alignment (the sum wraps
    // modulo 2^32); alignment 0 gives 0.
    static unsigned int AlignUp(unsigned int value, unsigned int alignment);
    // Value rounded up to a multiple of 2^exponent; only the exponents 1, 2, 3, 4, 12,
    // 13, 14 and 15 are accepted, others throw NotImplementedException.
    static unsigned long RoundUp(unsigned long value, unsigned char exponent);
    // Start of the last occurrence of the pattern in the data, or NotFound (also for an
    // empty pattern or one longer than the data).
    static unsigned long RFind(const unsigned char* data, unsigned long length,
        const unsigned char* pattern, unsigned long patternLength);
    // Reverses the bytes in place (big-endian <-> little-endian of any width).
    static void SwapEndian(unsigned char* bytes, unsigned long count);
    // The text without leading and trailing white space (isspace).
    static std::string StrTrim(std::string text);
    // Replaces every occurrence of search that starts below end (which moves with each
    // replacement); inserted text is never searched again. The start position is not
    // consulted: the search begins at 0. An empty search text replaces nothing.
    static std::string& Replace(std::string& text, unsigned long start, unsigned long end,
        const std::string& search, const std::string& replacement);
    // Two hexadecimal digits per byte, no separators.
    static std::string DumpBufferToString(const unsigned char* bytes, unsigned long count,
        bool upperCase = false);
    // Hexadecimal dump to standard output, 16 groups per line.
    static void DumpBuffer(const unsigned char* bytes, unsigned long count);
};

#pragma once

// Base64 (RFC 4648, standard alphabet, '=' padding) and the Radix-64 body of OpenPGP
// armour (RFC 4880, section 6: Base64 followed by a line "=" + the Base64 of a CRC-24).
//
// Pointer flavours return arrays allocated with array new (the caller releases them
// with array delete) and report their length through the reference; encoded arrays
// carry no terminating zero. The text flavour of Decode returns a new Binary over a new
// array; the caller releases both. Decoders skip CR and LF and refuse every other
// character outside the alphabet and '=' (Base64OperationException).

#include "blocks/SignClient/BaseTypes.h"

#include <cstdint>
#include <string>

class Base64
{
public:
    // Array of 4 * (count / 3 + 1) + 5 characters; outLength = 4 * ceil(count / 3).
    static char* Encode(const char* data, unsigned long count, unsigned long& outLength);
    static std::string Encode(const soapWrap::Binary* data);
    // Array of count bytes; outLength = the number of decoded bytes.
    static char* Decode(const char* text, unsigned long count, unsigned long& outLength);
    static soapWrap::Binary* Decode(const std::string& text);
};

class Radix64
{
public:
    // The Base64 text directly followed by '=' and the four characters of the CRC-24
    // (no line break before the '='); outLength = 4 * ceil(count / 3) + 5.
    static char* Encode(const char* data, unsigned long count, unsigned long& outLength);
    static std::string Encode(const soapWrap::Binary* data);
    // The text must end in a checksum line: LF, '=', four characters (a CR before the LF
    // is skipped). Array of count - 6 bytes. DataFormatException for a missing checksum
    // line or a CRC that does not match.
    static char* Decode(const char* text, unsigned long count, unsigned long& outLength);
    static soapWrap::Binary* Decode(const std::string& text);
    // CRC-24 of RFC 4880, section 6.1, in the low 24 bits; 0xB704CE for no bytes.
    static std::uint32_t Crc24(const char* data, unsigned long count);
};

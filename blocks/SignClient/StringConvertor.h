#pragma once

// Character-set routines of the signing library. Wide text holds 32-bit characters
// (wchar_t on Linux); byte text is a std::string of octets.

#include <cstdint>
#include <string>

class StringConvertor
{
public:
    // Stores the low 16 bits of each character, byte-swapped, as the i-th 16-bit unit of
    // the text's own storage (so its first 2 * length bytes hold the text in the byte
    // order opposite to the machine's). The length does not change.
    static void SwapEndian(std::wstring& text);
    // Exchanges the two bytes of each value in place.
    static void SwapEndian(std::uint16_t* values, unsigned long count);
    // Low 8 bits of each character.
    static std::string WstringToString(const std::wstring& text);
    // Each byte widened as a signed 8-bit number (0xE9 becomes -23).
    static std::wstring StringToWstring(const std::string& text);
    // Strict UTF-8 to UTF-16 code units (surrogate pairs above U+FFFF); throws
    // StringConversionException "Not a valid UTF-8 symbol at position: <n>".
    static std::wstring Utf8ToUtf16(const std::string& text);
    // Windows code page 1252 (WHATWG index: the five undefined bytes map to the C1
    // controls of the same number) to UTF-8, up to the first zero byte.
    static std::string Cp1252ToUtf8(const std::string& text);
    // The bytes read as UTF-8 text: printable ASCII, tab, CR, LF and multi-byte
    // sequences whose continuation bytes have their top bit set.
    static bool IsUtf8(const char* data, unsigned long count);
    // Every byte is tab, LF, CR or 0x20 to 0xFF.
    static bool IsAnsi(const char* data, unsigned long count);

private:
    // UTF-8 forms of 0x80..0x9F: three-byte forms (first byte 0 where the two-byte
    // table holds the form), and the two-byte forms.
    static const unsigned char _utf8_3CharS[32][4];
    static const unsigned char _utf8_2CharS[32][3];
};

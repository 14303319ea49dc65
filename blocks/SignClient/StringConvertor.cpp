/*
 * Converts text between byte strings, wide strings, UTF-8, UTF-16 and code page 1252, swaps the
 * bytes of 16-bit units, and tests whether raw bytes look like text. The functions keep no state
 * between calls and share just two constant tables, so they can run in any order. Multi-byte input
 * is walked from lead byte to lead byte, the lead byte deciding how many bytes follow. Bad input
 * makes the UTF-8 decoder throw, while the two tests answer false and the narrowing conversion
 * silently drops high bits.
 */
#include "blocks/SignClient/StringConvertor.h"

#include "blocks/SignClient/Exceptions.h"

#include <cstring>

// Indexed by byte - 0x80. Each index is filled in exactly one of the two tables, and a leading 0
// here sends Cp1252ToUtf8 to the other one, so the tables must be edited together.
const unsigned char StringConvertor::_utf8_3CharS[32][4] = {
    { 0xE2, 0x82, 0xAC, 0 },
    { 0, 0, 0, 0 },
    { 0xE2, 0x80, 0x9A, 0 },
    { 0, 0, 0, 0 },
    { 0xE2, 0x80, 0x9E, 0 },
    { 0xE2, 0x80, 0xA6, 0 },
    { 0xE2, 0x80, 0xA0, 0 },
    { 0xE2, 0x80, 0xA1, 0 },
    { 0, 0, 0, 0 },
    { 0xE2, 0x80, 0xB0, 0 },
    { 0, 0, 0, 0 },
    { 0xE2, 0x80, 0xB9, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0xE2, 0x80, 0x98, 0 },
    { 0xE2, 0x80, 0x99, 0 },
    { 0xE2, 0x80, 0x9C, 0 },
    { 0xE2, 0x80, 0x9D, 0 },
    { 0xE2, 0x80, 0xA2, 0 },
    { 0xE2, 0x80, 0x93, 0 },
    { 0xE2, 0x80, 0x94, 0 },
    { 0, 0, 0, 0 },
    { 0xE2, 0x84, 0xA2, 0 },
    { 0, 0, 0, 0 },
    { 0xE2, 0x80, 0xBA, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
    { 0, 0, 0, 0 },
};

// Cp1252ToUtf8 appends two bytes from here without testing them; a row left empty in both tables
// would put two zero bytes into the output.
const unsigned char StringConvertor::_utf8_2CharS[32][3] = {
    { 0, 0, 0 },
    { 0xC2, 0x81, 0 },
    { 0, 0, 0 },
    { 0xC6, 0x92, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0xCB, 0x86, 0 },
    { 0, 0, 0 },
    { 0xC5, 0xA0, 0 },
    { 0, 0, 0 },
    { 0xC5, 0x92, 0 },
    { 0xC2, 0x8D, 0 },
    { 0xC5, 0xBD, 0 },
    { 0xC2, 0x8F, 0 },
    { 0xC2, 0x90, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0, 0, 0 },
    { 0xCB, 0x9C, 0 },
    { 0, 0, 0 },
    { 0xC5, 0xA1, 0 },
    { 0, 0, 0 },
    { 0xC5, 0x93, 0 },
    { 0xC2, 0x9D, 0 },
    { 0xC5, 0xBE, 0 },
    { 0xC5, 0xB8, 0 },
};

namespace {

// Never returning matters to Utf8ToUtf16: its last lead-byte branch sets neither the length nor
// the value and relies on this call to leave the function.
[[noreturn]] void ThrowInvalidUtf8(unsigned long position)
{
    throw StringConversionException(
        "Not a valid UTF-8 symbol at position: " + std::to_string(position));
}

} // namespace

void StringConvertor::SwapEndian(std::wstring& text)
{
    // Unit i (bytes 2i, 2i+1) never reaches a character not yet read (bytes 4j on, j > i).
    char* storage = reinterpret_cast<char*>(&text[0]);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The whole character is read before anything is stored, because for i = 0 the target
        // bytes are part of the source character. Going upwards is required for the same reason.
        wchar_t character;
        std::memcpy(&character, storage + i * sizeof(wchar_t), sizeof(wchar_t));
        const auto unit = static_cast<std::uint16_t>(character);
        // 0x0041 becomes 0x4100. Bits above the low 16 are already gone, so a character beyond
        // U+FFFF is cut, not split into a surrogate pair.
        const std::uint16_t swapped = static_cast<std::uint16_t>((unit << 8) | (unit >> 8));
        // Only the first half of the storage is written when wchar_t has four bytes; the rest
        // keeps its old content.
        std::memcpy(storage + 2 * i, &swapped, 2);
    }
}

void StringConvertor::SwapEndian(std::uint16_t* values, unsigned long count)
{
    // The shifts work on int, so the cast is what discards the bits pushed above 16: 0x1234 gives
    // 0x123400 | 0x12, cut to 0x3412.
    for (unsigned long i = 0; i < count; ++i)
        values[i] = static_cast<std::uint16_t>((values[i] << 8) | (values[i] >> 8));
}

std::string StringConvertor::WstringToString(const std::wstring& text)
{
    // Sized up front, one byte per character, so embedded zero characters are kept. A character
    // above 0xFF loses its upper bits without an error: 0x20AC becomes 0xAC.
    std::string result(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char>(static_cast<unsigned char>(text[i] & 0xFF));
    return result;
}

std::wstring StringConvertor::StringToWstring(const std::string& text)
{
    // The explicit signed char gives the same result on platforms where plain char is unsigned.
    // WstringToString undoes the widening: -23 & 0xFF is 0xE9 again.
    std::wstring result(text.size(), L'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<wchar_t>(static_cast<signed char>(text[i]));
    return result;
}

std::wstring StringConvertor::Utf8ToUtf16(const std::string& text)
{
    std::wstring result;
    const unsigned long length = text.size();
    unsigned long i = 0;
    while (i < length)
    {
        const unsigned char first = static_cast<unsigned char>(text[i]);
        unsigned long following;
        std::uint32_t value;
        // The lead byte gives the number of continuation bytes and the top bits of the value.
        // Bytes 0x80 to 0xBF cannot start a character and fall through to the throw, as do 0xF8
        // and above.
        if (first < 0x80)
        {
            following = 0;
            value = first;
        }
        else if (first >= 0xC0 && first <= 0xDF)
        {
            following = 1;
            value = first & 0x1F;
        }
        else if (first >= 0xE0 && first <= 0xEF)
        {
            following = 2;
            value = first & 0x0F;
        }
        else if (first >= 0xF0 && first <= 0xF7)
        {
            following = 3;
            value = first & 0x07;
        }
        else
        {
            ThrowInvalidUtf8(i + 1);
        }
        for (unsigned long k = 1; k <= following; ++k)
        {
            // Checked before each read, so a sequence cut off by the end of the text throws
            // instead of reading past it.
            if (i + k >= length)
                ThrowInvalidUtf8(length - 1);
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF)
                ThrowInvalidUtf8(i + k + 1);
            // Each continuation byte adds six bits: for C3 A9 the value starts at 3 and becomes 3
            // * 64 + 41 = 233, which is U+00E9.
            value = value * 64 + (next & 0x3F);
        }
        const unsigned long last = i + following;
        // Surrogate numbers are no characters of their own, and three continuation bytes can
        // encode more than Unicode's limit: F4 90 80 80 gives 0x110000.
        if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            ThrowInvalidUtf8(last + 1);
        if (value <= 0xFFFF)
        {
            result.push_back(static_cast<wchar_t>(value));
        }
        else
        {
            // U+1F600 leaves 0xF600 after the subtraction, so the pair is D83D DE00. The low half
            // needs no subtraction because 0x10000 has its low ten bits clear.
            result.push_back(static_cast<wchar_t>(0xD800 + ((value - 0x10000) >> 10)));
            result.push_back(static_cast<wchar_t>(0xDC00 + (value & 0x3FF)));
        }
        i = last + 1;
    }
    return result;
}

std::string StringConvertor::Cp1252ToUtf8(const std::string& text)
{
    std::string result;
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == 0)
            break;
        if (byte < 0x80)
        {
            result.push_back(c);
        }
        else if (byte <= 0x9F)
        {
            // Bytes 0x80 to 0x9F follow no arithmetic rule, so they are looked up.
            const unsigned char* three = _utf8_3CharS[byte - 0x80];
            if (three[0] != 0)
                result.append(reinterpret_cast<const char*>(three), 3);
            else
                result.append(reinterpret_cast<const char*>(_utf8_2CharS[byte - 0x80]), 2);
        }
        else if (byte <= 0xBF)
        {
            result.push_back(static_cast<char>(0xC2));
            result.push_back(c);
        }
        else
        {
            // Subtracting 0x40 moves 0xC0..0xFF onto the continuation range 0x80..0xBF: 0xE9
            // becomes C3 A9.
            result.push_back(static_cast<char>(0xC3));
            result.push_back(static_cast<char>(byte - 0x40));
        }
    }
    return result;
}

bool StringConvertor::IsUtf8(const char* data, unsigned long count)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    unsigned long i = 0;
    while (i < count)
    {
        const unsigned char c = bytes[i];
        unsigned long following;
        // Zero, DEL and the remaining control bytes end in the false branch although Utf8ToUtf16
        // converts them. In turn, lead bytes 0xF8 to 0xFD pass here but make that function throw.
        if (c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x7E))
            following = 0;
        else if (c >= 0xC0 && c <= 0xDF)
            following = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            following = 2;
        else if (c >= 0xF0 && c <= 0xF7)
            following = 3;
        else if (c >= 0xF8 && c <= 0xFB)
            following = 4;
        else if (c == 0xFC || c == 0xFD)
            following = 5;
        else
            return false;
        // Since i < count, the subtraction cannot wrap. With count 3 and a two-byte lead at i = 2,
        // 1 >= 1 reports the truncated sequence.
        if (following >= count - i)
            return false;
        for (unsigned long k = 1; k <= following; ++k)
        {
            if ((bytes[i + k] & 0x80) == 0)
                return false;
        }
        i += following + 1;
    }
    // Empty input gets here at once and counts as UTF-8.
    return true;
}

bool StringConvertor::IsAnsi(const char* data, unsigned long count)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (unsigned long i = 0; i < count; ++i)
    {
        // Unlike IsUtf8 this takes 0x7F and any byte above it, so text that passes that test
        // passes this one too. A zero byte fails both.
        const unsigned char c = bytes[i];
        if (!(c == 0x09 || c == 0x0A || c == 0x0D || c >= 0x20))
            return false;
    }
    return true;
}

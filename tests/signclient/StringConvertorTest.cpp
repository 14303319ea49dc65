/*
 * Pins the conversions of StringConvertor between UTF-8, UTF-16, Windows-1252 and wide strings,
 * together with its text classification and byte swapping. Most cases sit in tables that pair raw
 * bytes with the expected units, error position or verdict. Several of them fix lenient behaviour,
 * such as overlong forms being accepted, so a stricter decoder would fail here. The wide string
 * cases rely on the four-byte wchar_t and signed char of the platform.
 */
#include "blocks/SignClient/StringConvertor.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Turns the characters into plain numbers, so that surrogates and zeros can be compared and a
// failure prints readable values.
std::vector<unsigned> Units(const std::wstring& text)
{
    return std::vector<unsigned>(text.begin(), text.end());
}

TEST(StringConvertorTest, Utf8ToUtf16DecodesOneToFourByteForms)
{
    // The last character is U+1F600: less 0x10000 it leaves 0xF600, whose upper ten bits 0x3D give
    // D83D and whose lower ten bits 0x200 give DE00. Each unit takes one wchar_t.
    EXPECT_EQ(Units(StringConvertor::Utf8ToUtf16("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")),
        (std::vector<unsigned>{ 0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00 }));
    EXPECT_EQ(Units(StringConvertor::Utf8ToUtf16(std::string("a\0b", 3))),
        (std::vector<unsigned>{ 'a', 0, 'b' }));
    EXPECT_EQ(Units(StringConvertor::Utf8ToUtf16("\xC0\x80")),
        (std::vector<unsigned>{ 0 })); // overlong accepted
    // U+10FFFF, the highest code point, gives the last surrogate pair; the next value, F4 90 80
    // 80, is refused in the test below.
    EXPECT_EQ(Units(StringConvertor::Utf8ToUtf16("\xF4\x8F\xBF\xBF")),
        (std::vector<unsigned>{ 0xDBFF, 0xDFFF }));
}

TEST(StringConvertorTest, Utf8ToUtf16ReportsTheErrorPosition)
{
    // For a bad byte the position counts from 1, so E2 28 gives 2; a surrogate or a value that is
    // too large is reported at its last byte. A sequence cut off by the end gives the text length
    // less one: 2 for the three bytes of AB C3.
    const struct
    {
        const char* text;
        int position;
    } cases[] = {
        { "\xED\xA0\x80", 3 },
        { "\xF4\x90\x80\x80", 4 },
        { "\xE2\x28\xA1", 2 },
        { "\x80", 1 },
        { "AB\xC3", 2 },
        { "A\xF8\x80", 2 },
        { "\xFF", 1 },
        { "\xE2\x82", 1 },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ThrowsWithMessage<StringConversionException>(
            [&] { StringConvertor::Utf8ToUtf16(c.text); },
            "String conversion failed: Not a valid UTF-8 symbol at position: "
                + std::to_string(c.position)))
            << c.text;
}

TEST(StringConvertorTest, Cp1252ToUtf8MatchesTheWhatwgIndexForEveryByte)
{
    // WHATWG windows-1252 code points of 0x80..0x9F.
    const char32_t high[32] = { 0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6,
        0x2030, 0x160, 0x2039, 0x152, 0x8D, 0x17D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D,
        0x2022, 0x2013, 0x2014, 0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178 };
    // Starts at 1 because a zero byte ends the conversion, which the last check of this test
    // covers.
    for (unsigned byte = 1; byte <= 0xFF; ++byte)
    {
        // Outside 0x80..0x9F the byte value is the code point itself. Inside, the table decides:
        // 0x80 is high[0], the euro sign.
        const char32_t codePoint = (byte >= 0x80 && byte <= 0x9F) ? high[byte - 0x80] : byte;
        const QByteArray expected = QString::fromUcs4(&codePoint, 1).toUtf8();
        EXPECT_EQ(StringConvertor::Cp1252ToUtf8(std::string(1, static_cast<char>(byte))),
            std::string(expected.constData(), static_cast<std::size_t>(expected.size())))
            << byte;
    }
    // The conversion stops at the zero byte, so the E9 behind it leaves no trace even though the
    // string holds four bytes.
    EXPECT_EQ(StringConvertor::Cp1252ToUtf8(std::string("a\x80\0\xE9", 4)), "a\xE2\x82\xAC");
}

TEST(StringConvertorTest, IsUtf8AndIsAnsiClassifyBlocks)
{
    // Control bytes such as 00 and 1B fail both checks, while tab and line ends pass. 7F and
    // incomplete sequences fail only as UTF-8. The old six-byte form starting with FC still counts
    // as UTF-8, and an empty block passes both.
    const struct
    {
        std::string bytes;
        bool utf8;
        bool ansi;
    } cases[] = {
        { "", true, true },
        { "Tab\there\r\nline\n", true, true },
        { "\xC3\xA9", true, true },
        { "\xE2\x82\xAC", true, true },
        { "\x7F", false, true },
        { "x\xC3", false, true },
        { "x\xE2\x82", false, true },
        { "\xC3\x41", false, true },
        { "\xFE", false, true },
        { "\xFF", false, true },
        { "\x80", false, true },
        { std::string(1, '\0'), false, false },
        { "\x1B[0m", false, false },
        { "\xFC\x80\x80\x80\x80\x80", true, true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(StringConvertor::IsUtf8(c.bytes.data(), c.bytes.size()), c.utf8) << c.bytes;
        EXPECT_EQ(StringConvertor::IsAnsi(c.bytes.data(), c.bytes.size()), c.ansi) << c.bytes;
    }
}

TEST(StringConvertorTest, WideAndNarrowConversionAndByteSwapping)
{
    // Narrowing keeps only the low byte: 0x20AC becomes 0xAC.
    EXPECT_EQ(StringConvertor::WstringToString(std::wstring(1, wchar_t(0x20AC))), "\xAC");
    // The char E9 is negative (233 - 256 = -23) and is widened with its sign. The literal is split
    // because a following A would be read as part of the hex escape.
    EXPECT_EQ(StringConvertor::StringToWstring("\xE9"
                                               "A"),
        (std::wstring{ wchar_t(-23), L'A' }));

    std::uint16_t values[] = { 0x1234, 0x00FF };
    // The second argument counts 16-bit values, not bytes.
    StringConvertor::SwapEndian(values, 2);
    EXPECT_EQ(values[0], 0x3412);
    EXPECT_EQ(values[1], 0xFF00);

    std::wstring text = { wchar_t(0x0041), wchar_t(0x20AC), wchar_t(0x1F600) };
    // The result is packed two bytes per character at the front of the same storage. Three
    // characters fill six of the twelve bytes, that is the first wchar_t and half of the second.
    StringConvertor::SwapEndian(text);
    ASSERT_EQ(text.size(), 3u);
    const auto* storage = reinterpret_cast<const unsigned char*>(text.data());
    // Big-endian units 0041, 20AC, F600 (low 16 bits only) in the first six bytes.
    EXPECT_EQ(std::vector<unsigned>(storage, storage + 6),
        (std::vector<unsigned>{ 0x00, 0x41, 0x20, 0xAC, 0xF6, 0x00 }));
    // The third character's upper bytes keep what they held.
    EXPECT_EQ(static_cast<unsigned>(text[2]), 0x1F600u);
}

} // namespace

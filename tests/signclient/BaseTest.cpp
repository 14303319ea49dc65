/*
 * Checks small helpers for sizes, byte buffers and text: rounding up, searching from the end,
 * reversing bytes, trimming, replacing and hexadecimal dumps. They are called with fixed values,
 * and SwapEndian and Replace change their argument in place. The last test sends std::cout to a
 * string for a while and has to put the stream back, as the whole process shares it.
 */
#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {
const unsigned char* U(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}
}

// AlignUp takes the multiple itself and RoundUp an exponent of 2: RoundUp(4097, 12) goes to the
// next multiple of 4096, 8192. An alignment of 0 gives 0.
TEST(BaseTest, Rounding)
{
    EXPECT_EQ(Base::AlignUp(13, 8), 16u);
    EXPECT_EQ(Base::AlignUp(16, 8), 16u);
    EXPECT_EQ(Base::AlignUp(0, 4), 0u);
    EXPECT_EQ(Base::AlignUp(13, 0), 0u);
    EXPECT_EQ(Base::AlignUp(0xFFFFFFFFu, 4), 0u) << "the sum wraps modulo 2^32";

    EXPECT_EQ(Base::RoundUp(4097, 12), 8192u);
    EXPECT_EQ(Base::RoundUp(4096, 12), 4096u);
    EXPECT_EQ(Base::RoundUp(5, 1), 6u);
    EXPECT_EQ(Base::RoundUp(1, 15), 32768u);
    EXPECT_EQ(Base::RoundUp(17, 4), 32u);
    // The accepted exponents form no single range: 5 and 11 are refused although 4, 12 and 15
    // pass.
    for (unsigned char exponent : { 0, 5, 11, 16, 63, 255 })
    {
        EXPECT_TRUE(
            ThrowsWithMessage<NotImplementedException>([exponent] { Base::RoundUp(5, exponent); },
                "Not implemented: Not supported value to round up to a power of 2."))
            << int(exponent);
    }
}

TEST(BaseTest, SearchAndByteOrder)
{
    EXPECT_EQ(Base::RFind(U("abcabc"), 6, U("bc"), 2), 4u);
    EXPECT_EQ(Base::RFind(U("abcabc"), 6, U("abc"), 3), 3u);
    EXPECT_EQ(Base::RFind(U("abcxyz"), 6, U("ab"), 2), 0u) << "position 0 is examined";
    EXPECT_EQ(Base::RFind(U("abc"), 3, U("abc"), 3), 0u);
    EXPECT_EQ(Base::RFind(U("abc"), 3, U("abcd"), 4), Base::NotFound);
    EXPECT_EQ(Base::RFind(U("abc"), 3, U(""), 0), Base::NotFound);
    EXPECT_EQ(Base::RFind(U("abc"), 3, U("x"), 1), Base::NotFound);
    EXPECT_EQ(Base::RFind(U(""), 0, U("x"), 1), Base::NotFound);

    // Only the first given number of bytes is reversed, so 4 turns 05 04 03 02 01 into 02 03 04 05
    // 01.
    unsigned char bytes[] = { 1, 2, 3, 4, 5 };
    Base::SwapEndian(bytes, 5);
    EXPECT_EQ(Base::DumpBufferToString(bytes, 5), "0504030201");
    Base::SwapEndian(bytes, 4);
    EXPECT_EQ(Base::DumpBufferToString(bytes, 5), "0203040501");
    Base::SwapEndian(bytes, 1);
    Base::SwapEndian(bytes, 0);
    EXPECT_EQ(Base::DumpBufferToString(bytes, 5), "0203040501");
}

TEST(BaseTest, TextRoutines)
{
    EXPECT_EQ(Base::StrTrim("  a b \t\n"), "a b");
    EXPECT_EQ(Base::StrTrim(" \t\v\f\r\n"), "");
    EXPECT_EQ(Base::StrTrim(""), "");
    EXPECT_EQ(Base::StrTrim("x"), "x");

    struct Case
    {
        std::string text;
        unsigned long end;
        std::string search, replacement, expected;
    };
    // The search resumes behind each replacement, so the "a" in "ba" is not replaced again. With
    // end 3, "abcabc" becomes "xabc" and end drops by 2 to 1; the next match starts at 1, which is
    // not below it, and stays.
    const Case cases[] = {
        { "aaa", 3, "a", "ba", "bababa" },
        { "abcabc", 6, "abc", "x", "xx" },
        { "abcabc", 3, "abc", "x", "xabc" }, // end moves down with the replacement
        { "abab", 1, "ab", "", "ab" }, // a match must start below the end
        { "xaay", 2, "aa", "a", "xay" }, // a match may reach past the end
        { "text", 4, "", "zz", "text" }, // an empty search replaces nothing
        { "abc", 0, "a", "b", "abc" },
    };
    for (Case c : cases)
    {
        EXPECT_EQ(Base::Replace(c.text, 0, c.end, c.search, c.replacement), c.expected)
            << c.expected;
        EXPECT_EQ(c.text, c.expected) << "replaced in place";
    }

    const unsigned char dump[] = { 0x0A, 0xFF };
    EXPECT_EQ(Base::DumpBufferToString(dump, 2), "0aff");
    EXPECT_EQ(Base::DumpBufferToString(dump, 2, true), "0AFF");
    EXPECT_EQ(Base::DumpBufferToString(dump, 0), "");
}

TEST(BaseTest, DumpBufferWritesSixteenGroupsPerLine)
{
    std::ostringstream captured;
    // The old buffer must be back before captured is destroyed, or std::cout would write through a
    // dangling pointer.
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    const std::ios_base::fmtflags flags = std::cout.flags();
    unsigned char bytes[17];
    for (int i = 0; i < 17; ++i)
        bytes[i] = static_cast<unsigned char>(i * 15);
    Base::DumpBuffer(bytes, 17);
    Base::DumpBuffer(bytes, 16);
    Base::DumpBuffer(bytes, 0);
    std::cout.rdbuf(old);
    std::cout.flags(flags);
    // The fill character is not among the saved flags and is reset separately.
    std::cout.fill(' ');
    const std::string line16 = "00 0F 1E 2D 3C 4B 5A 69 78 87 96 A5 B4 C3 D2 E1 \n";
    // A newline follows every sixteenth group and another ends each dump, so 16 bytes leave an
    // empty line and 0 bytes give just a newline.
    EXPECT_EQ(captured.str(), line16 + "F0 \n" + line16 + "\n" + "\n");
}

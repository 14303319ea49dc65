/*
 * Checks Base64 in both directions with the standard vectors, a round trip over every byte value,
 * line breaks and refused input. The pointer forms of Encode and Decode return an array the caller
 * frees with delete[] and report its length through a reference, while Decode on a string returns
 * a heap object that holds a separately allocated array. EncodeText and DecodeText take over that
 * memory and give the tests plain strings.
 */
#include "blocks/SignClient/Base64.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const char kBadCharacter[] = "Base64 data decoding error: bad character in input";
const char kWrongLength[] = "Base64 data decoding error: wrong data length";

std::string EncodeText(const std::string& bytes)
{
    unsigned long length = 0;
    std::unique_ptr<char[]> text(Base64::Encode(bytes.data(), bytes.size(), length));
    return std::string(text.get(), length);
}

std::string DecodeText(const std::string& text)
{
    std::unique_ptr<soapWrap::Binary> result(Base64::Decode(text));
    // The object and its array are two allocations, so each gets its own owner.
    std::unique_ptr<unsigned char[]> bytes(result->data);
    return std::string(reinterpret_cast<const char*>(bytes.get()), result->size);
}

struct Vector
{
    const char* bytes;
    const char* text;
};

// RFC 4648, section 10.
const Vector kRfc4648[] = {
    { "", "" },
    { "f", "Zg==" },
    { "fo", "Zm8=" },
    { "foo", "Zm9v" },
    { "foob", "Zm9vYg==" },
    { "fooba", "Zm9vYmE=" },
    { "foobar", "Zm9vYmFy" },
};

TEST(Base64Test, EncodesAndDecodesTheRfc4648Vectors)
{
    for (const Vector& v : kRfc4648)
    {
        EXPECT_EQ(EncodeText(v.bytes), v.text) << v.bytes;
        EXPECT_EQ(DecodeText(v.text), v.bytes) << v.text;
    }
}

TEST(Base64Test, EncodingAllocatesTheDocumentedCapacityAndCoversEveryByteValue)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    // Running through all counts meets each remainder modulo 3, thus no, one and two pads. The
    // length formula rounds up to whole groups: 4 bytes give 8 characters.
    for (unsigned long count = 0; count <= all.size(); ++count)
    {
        unsigned long length = 99;
        std::unique_ptr<char[]> text(Base64::Encode(all.data(), count, length));
        ASSERT_EQ(length, 4 * ((count + 2) / 3)) << count;
        EXPECT_EQ(DecodeText(std::string(text.get(), length)), all.substr(0, count)) << count;
    }
    // Only borrows the bytes of the string above, so nothing is freed here.
    soapWrap::Binary binary;
    binary.data = reinterpret_cast<unsigned char*>(&all[0]);
    binary.size = 3;
    EXPECT_EQ(Base64::Encode(&binary), "AAEC");
}

TEST(Base64Test, DecodingSkipsLineBreaksAnywhere)
{
    EXPECT_EQ(DecodeText("Zm\r\n9v\nYm\rFy\n"), "foobar");
    unsigned long length = 0;
    const std::string text = "Zm9v\r\nYg==";
    std::unique_ptr<char[]> bytes(Base64::Decode(text.data(), text.size(), length));
    EXPECT_EQ(std::string(bytes.get(), length), "foob");
}

TEST(Base64Test, RefusesHostileInputWithTheExactTexts)
{
    // Spaces and tabs are refused although line breaks are skipped. "====" has a whole group's
    // length, but its four pads exceed the three bytes a group can give.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        { "Zm9v Yg==", kBadCharacter },
        { "Zm9v\tYg==", kBadCharacter },
        { "Zm9-", kBadCharacter },
        { "Zm9_", kBadCharacter },
        { "Zm9{", kBadCharacter },
        { "Zm9\x80", kBadCharacter },
        { "Zm9\xff", kBadCharacter },
        { std::string("Zm\0v", 4), kBadCharacter },
        { "Zm9vY", kWrongLength },
        { "Z", kWrongLength },
        { "====", kWrongLength },
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(
            ThrowsWithMessage<Base64OperationException>([&] { Base64::Decode(c.text); }, c.message))
            << c.text;
        unsigned long length = 0;
        EXPECT_TRUE(ThrowsWithMessage<Base64OperationException>(
            [&] { delete[] Base64::Decode(c.text.data(), c.text.size(), length); }, c.message))
            << c.text;
    }
}

// The groups decode to 66 00 00 and 66 6F 6F. The two pads shorten the result at its end, not
// where they stand, which leaves 66 00 00 66.
TEST(Base64Test, AnEqualsSignInsideTheTextCountsAsZeroBitsAndShortensTheResult)
{
    // "Zg==Zm9v": two groups, two pads -> 6 - 2 bytes: 'f', 0, 0, 'f'.
    EXPECT_EQ(DecodeText("Zg==Zm9v"), std::string("f\0\0f", 4));
}

} // namespace

/*
 * Checks an ASN.1 encoder and reader octet by octet: headers, whole values, strings, times, object
 * identifiers and integers are built and compared as hexadecimal, while handwritten headers and
 * timestamp texts are parsed back. Builders hand a new array to the caller through an out pointer
 * and return its size; Built takes that array over and turns it into text. The failure cases call
 * the builders directly with a null out pointer and require that it is still null after the
 * exception, so the caller has nothing to free.
 */
#include "blocks/SignClient/Asn1Builder.h"
#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using asn::ASN1Builder;

namespace {

// Runs a builder and returns its output as hexadecimal, checking that the returned size
// is the size of the array.
std::string Built(const std::function<unsigned long(unsigned char**)>& build)
{
    unsigned char* out = nullptr;
    const unsigned long size = build(&out);
    // The array now belongs to the caller and is freed with delete[], so a builder has to allocate
    // it with new[].
    std::unique_ptr<unsigned char[]> owner(out);
    EXPECT_NE(out, nullptr);
    // The last argument asks for capital digits, which is why the expected strings below are
    // written in capitals.
    return Base::DumpBufferToString(out, size, true);
}

// Copying by range keeps zero octets, at which a conversion from a C string would stop.
std::string Bytes(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// timegm reads the fields as UTC, where mktime would shift the expected values by the local time
// zone. The tm structure counts years from 1900 and months from 0, so February 2024 is stored as
// 124 and 1.
time_t UtcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    return timegm(&broken);
}

} // namespace

// A length up to 127 is written as a single octet. From 128 on, the first octet is 0x80 plus the
// number of length octets that follow, high octet first. So 127 gives 7F, 128 gives 81 80, and
// 70000, which is 0x11170, gives 83 01 11 70. The cases sit on both sides of each step in size.
TEST(Asn1BuilderTest, HeaderBuildersUseTheShortestDefiniteLength)
{
    struct Case
    {
        std::function<unsigned long(unsigned char**)> build;
        const char* expected;
    };
    // Apart from BuildNull, these calls get only a length and write the header without content.
    // BuildChoice adds its number to the tag A0, so choice 1 gives A1 and choice 4 gives A4.
    const Case cases[] = {
        { [](unsigned char** o) { return ASN1Builder::BuildSet(3, o); }, "3103" },
        { [](unsigned char** o) { return ASN1Builder::BuildSet(200, o); }, "3181C8" },
        { [](unsigned char** o) { return ASN1Builder::BuildChoice(1, 300, o); }, "A182012C" },
        { [](unsigned char** o) { return ASN1Builder::BuildChoice(4, 0, o); }, "A400" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(70000, o); },
            "A083011170" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(127, o); }, "A07F" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(128, o); }, "A08180" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(255, o); }, "A081FF" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(256, o); }, "A0820100" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(65535, o); },
            "A082FFFF" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(65536, o); },
            "A083010000" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(16777216, o); },
            "A08401000000" },
        { [](unsigned char** o) { return ASN1Builder::BuildContextSpecific(0xFFFFFFFFul, o); },
            "A084FFFFFFFF" },
        { [](unsigned char** o) { return ASN1Builder::BuildNull(o); }, "0500" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Built(c.build), c.expected);
    // Choice 4 is accepted in the table above, so 5 is the first number past the upper limit.
    unsigned char* out = nullptr;
    EXPECT_TRUE(
        ThrowsWithMessage<Pkcs7InnerException>([&out] { ASN1Builder::BuildChoice(5, 1, &out); },
            "Error during processing PKCS7 structure: illegal ASN.1 choice"));
    EXPECT_EQ(out, nullptr);
}

// These overloads take the content too and place it behind the header. A null pointer with size 0
// is accepted and gives an empty value, 30 00.
TEST(Asn1BuilderTest, WholeValues)
{
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::BuildSequence("\x05\x00", 2, o); }),
        "30020500");
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::BuildSet("\x01", 1, o); }),
        "310101");
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::BuildSequence(nullptr, 0, o); }),
        "3000");

    // 126 octets still fit the short form, so the header takes 2 octets and the whole 128. With
    // 128 octets of content the length needs the additional 81, the header grows to 3 and the
    // whole to 131. The text has two digits per octet, hence the factor 2.
    const std::string content126(126, 'x');
    const std::string seq126 = Built(
        [&](unsigned char** o) { return ASN1Builder::BuildSequence(content126.data(), 126, o); });
    EXPECT_EQ(seq126.size(), 2u * 128);
    EXPECT_EQ(seq126.substr(0, 4), "307E");
    const std::string content128(128, 'x');
    const std::string seq128 = Built(
        [&](unsigned char** o) { return ASN1Builder::BuildSequence(content128.data(), 128, o); });
    EXPECT_EQ(seq128.size(), 2u * 131);
    EXPECT_EQ(seq128.substr(0, 6), "308180");
    // Six digits are the three header octets; what remains must be the content unchanged.
    EXPECT_EQ(seq128.substr(6),
        Base::DumpBufferToString(reinterpret_cast<const unsigned char*>(content128.data()), 128,
            true));
}

// The first octet of each result is the universal tag: 04 octet string, 16 IA5String, 1E
// BMPString, 03 bit string, 17 UTCTime. The false argument is the content-specific flag, which the
// next test shows being refused when true.
TEST(Asn1BuilderTest, UniversalStrings)
{
    EXPECT_EQ(Built([](unsigned char** o) {
        return ASN1Builder::BuildOctetString("abc", 3, false, o);
    }),
        "0403616263");
    EXPECT_EQ(Built(
                  [](unsigned char** o) { return ASN1Builder::BuildOctetString("", 0, false, o); }),
        "0400");
    EXPECT_EQ(Built([](unsigned char** o) {
        return ASN1Builder::BuildLinkString("a.b", 3, false, o);
    }),
        "1603612E62");
    // The content is taken as big-endian octets and copied, not converted from text: 00 41 goes in
    // and 00 41 comes out.
    EXPECT_EQ(Built([](unsigned char** o) {
        return ASN1Builder::BuildSpcString("\x00\x41", 2, false, o);
    }),
        "1E020041");
    // 0xF0 ends in four zero bits, and the encoding counts them as unused in an octet of its own
    // ahead of the data. One input byte therefore gives two content octets, 04 F0, and zero bits
    // at the end of the input do not count as part of the value.
    unsigned char bits[] = { 0xF0 };
    EXPECT_EQ(Built([&](unsigned char** o) {
        return ASN1Builder::BuildBitString(bits, 1, false, o);
    }),
        "030204F0");
    // The time is passed as a pointer to time_t together with its size. Its text is YYMMDDHHMMSSZ,
    // 13 characters, hence the length octet 0D. BuildUTC takes the time by value and must give the
    // same octets.
    const time_t epoch = 0;
    EXPECT_EQ(Built([&](unsigned char** o) {
        return buildASN1UTCTimeObject("ASN1_UTCTIME", &epoch, sizeof epoch, false, o);
    }),
        "170D"
            + Base::DumpBufferToString(reinterpret_cast<const unsigned char*>("700101000000Z"), 13,
                true));
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::BuildUTC(0, o); }),
        "170D"
            + Base::DumpBufferToString(reinterpret_cast<const unsigned char*>("700101000000Z"), 13,
                true));
    EXPECT_EQ(Built([](unsigned char** o) {
        return buildASN1OctetStringObject("ASN1_OCTET_STRING", "\x01\x02", 2, false, o);
    }),
        "04020102");
}

TEST(Asn1BuilderTest, UniversalStringFailuresLeaveNoOutput)
{
    struct Case
    {
        std::function<void(unsigned char**)> build;
        std::string message;
        bool argument; // ArgumentException rather than Pkcs7InnerException
    };
    // UTCTime has a two-digit year that stands for 1950 to 2049, so the first second of 2050 is
    // the earliest later time it cannot hold.
    const time_t in2050 = UtcSeconds(2050, 1, 1, 0, 0, 0);
    // Passed with size 4, which is not that of an eight-byte time_t. The pointer carries no type,
    // so the size is what gives the wrong argument away.
    const int notATime = 0;
    const std::vector<Case> cases = {
        { [](unsigned char** o) { ASN1Builder::BuildOctetString("abc", 3, true, o); },
            "Invalid argument: ASN1_OCTET_STRING cannot be content-specific", true },
        { [](unsigned char** o) { ASN1Builder::BuildBitString(nullptr, 0, true, o); },
            "Invalid argument: ASN1_BIT_STRING cannot be content-specific", true },
        { [](unsigned char** o) { ASN1Builder::BuildSpcString("", 0, true, o); },
            "Invalid argument: ASN1_BMPSTRING cannot be content-specific", true },
        { [](unsigned char** o) { ASN1Builder::BuildLinkString("", 0, true, o); },
            "Invalid argument: ASN1_IA5STRING cannot be content-specific", true },
        { [&](unsigned char** o) {
             buildASN1UTCTimeObject("ASN1_UTCTIME", &notATime, 4, false, o);
         },
            "Invalid argument: setASN1UniversalObject for ASN1_UTCTIME expects time_t", true },
        { [&](unsigned char** o) {
             buildASN1UTCTimeObject("ASN1_UTCTIME", &in2050, sizeof in2050, false, o);
         },
            "Error during processing PKCS7 structure: ASN1_UTCTIME initialization failed", false },
        { [&](unsigned char** o) { ASN1Builder::BuildUTC(in2050, o); },
            "Error during processing PKCS7 structure: ASN1_UTCTIME initialization failed", false },
        // A size beyond OpenSSL's signed 32-bit count is refused before anything is read.
        { [](unsigned char** o) { ASN1Builder::BuildOctetString("abc", 0x100000000ul, false, o); },
            "Error during processing PKCS7 structure: ASN1_OCTET_STRING initialization failed",
            false },
    };
    for (const Case& c : cases)
    {
        unsigned char* out = nullptr;
        if (c.argument)
            EXPECT_TRUE(ThrowsWithMessage<ArgumentException>([&] { c.build(&out); }, c.message));
        else
            EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>([&] { c.build(&out); }, c.message));
        // The pointer started as null for this case, so a null here shows that the builder stored
        // nothing before it threw.
        EXPECT_EQ(out, nullptr) << c.message;
    }
}

// The first two numbers share one octet, 40 * 1 + 2 = 42 or 2A. Later ones are written in base
// 128, with the high bit set on every octet but the last: 99999 is 6 * 16384 + 13 * 128 + 31,
// which gives 86 8D 1F.
TEST(Asn1BuilderTest, ObjectIdentifier)
{
    EXPECT_EQ(Built([](unsigned char** o) {
        return ASN1Builder::BuildObjectIdentifier("1.2.840.113549.1.7.1", o);
    }),
        "06092A864886F70D010701");
    EXPECT_EQ(Built([](unsigned char** o) {
        return ASN1Builder::BuildObjectIdentifier("1.3.6.1.4.1.99999.1", o);
    }),
        "06092B06010401868D1F01");
    unsigned char* out = nullptr;
    EXPECT_THROW(ASN1Builder::BuildObjectIdentifier("not an identifier", &out),
        Pkcs7InnerException);
    EXPECT_EQ(out, nullptr);
}

// GetASNTagSize returns the content length and reports in count how many length octets follow the
// first, 0 for the short form. DiveIntoTag moves to the content, 2 + count octets ahead, and
// JumpOverTag moves past it. For 30 82 01 00 the length is 256 and the count 2, so the two land at
// offsets 4 and 260.
TEST(Asn1BuilderTest, TagWalkers)
{
    struct Case
    {
        std::vector<unsigned char> header;
        unsigned int length;
        int count;
    };
    const Case cases[] = {
        { { 0x30, 0x00 }, 0, 0 },
        { { 0x30, 0x05 }, 5, 0 },
        { { 0x04, 0x7F }, 127, 0 },
        { { 0x04, 0x81, 0x90 }, 144, 1 },
        { { 0x30, 0x82, 0x01, 0x00 }, 256, 2 },
        { { 0x30, 0x83, 0x01, 0x11, 0x70 }, 70000, 3 },
        { { 0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF }, 0xFFFFFFFFu, 4 },
        // The identifier octet is never examined.
        { { 0xFF, 0x81, 0x80 }, 128, 1 },
    };
    for (const Case& c : cases)
    {
        std::string element = Bytes(c.header);
        // A start value that no case expects, so that a count of 0 has to be written and cannot be
        // left over.
        char count = 99;
        EXPECT_EQ(ASN1Builder::GetASNTagSize(element.data(), count), c.length);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(ASN1Builder::DiveIntoTag(element.data()), element.data() + 2 + c.count);
        // JumpOverTag only computes the address past the content; it does not read there.
        EXPECT_EQ(static_cast<unsigned long>(
                      ASN1Builder::JumpOverTag(element.data()) - element.data()),
            2ul + c.count + c.length);
    }
}

// The first length octet decides: 80 means indefinite length, and 85 or more announces over four
// length octets. The case 30 FF holds none of the octets it announces, so the refusal can rest on
// that first octet alone. The two walkers depend on the same length and must refuse with the same
// texts.
TEST(Asn1BuilderTest, HostileLengthFieldsAreRefused)
{
    const std::string indefinite = "ASN.1 tags with indefinite length are not supported.";
    const std::string tooLong = "ASN.1 tags with size more that 4 bytes are not supported";
    const std::vector<std::pair<std::vector<unsigned char>, std::string>> cases = {
        { { 0x30, 0x80 }, indefinite },
        { { 0x30, 0x85, 0, 0, 0, 0, 1 }, tooLong },
        { { 0x30, 0x88, 0, 0, 0, 0, 0, 0, 0, 1 }, tooLong },
        { { 0x30, 0xFF }, tooLong },
    };
    for (const auto& c : cases)
    {
        std::string element = Bytes(c.first);
        char count = 0;
        EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>(
            [&] { ASN1Builder::GetASNTagSize(element.data(), count); }, c.second));
        // The count is stored before the length octets are judged.
        EXPECT_EQ(static_cast<unsigned char>(count), static_cast<unsigned char>(element[1] - 0x80));
        EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>(
            [&] { ASN1Builder::DiveIntoTag(element.data()); }, c.second));
        EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>(
            [&] { ASN1Builder::JumpOverTag(element.data()); }, c.second));
    }
}

// Fourteen digits start with a four-digit year. Twelve digits start with a two-digit year to which
// 2000 is added, so 99 means 2099 and not 1999, as UTCTime would have it. The closing Z may be
// absent.
TEST(Asn1BuilderTest, TimeStampTexts)
{
    struct Case
    {
        std::string text;
        time_t expected;
    };
    const Case cases[] = {
        { "20240229120000Z", UtcSeconds(2024, 2, 29, 12, 0, 0) },
        { "240229120000Z", UtcSeconds(2024, 2, 29, 12, 0, 0) },
        { "991231235959Z", UtcSeconds(2099, 12, 31, 23, 59, 59) },
        { "000101000000Z", UtcSeconds(2000, 1, 1, 0, 0, 0) },
        { "19700101000000", 0 },
        // A zone offset after the seconds is not applied.
        { "20240101000000+0200", UtcSeconds(2024, 1, 1, 0, 0, 0) },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ASN1Builder::UTCCentralizedTime2time_t(reinterpret_cast<const unsigned char*>(
                                                             c.text.data()),
                      c.text.size()),
            c.expected)
            << c.text;
    }
    // Only the given length is read: the digits after it are not part of the time.
    const std::string longer = "2402291200001111";
    // Length 12 leaves 240229120000, the form with a two-digit year.
    EXPECT_EQ(ASN1Builder::UTCCentralizedTime2time_t(reinterpret_cast<const unsigned char*>(
                                                         longer.data()),
                  12),
        UtcSeconds(2024, 2, 29, 12, 0, 0));
    // Ten digits lack the seconds, and the twelve letters have a valid length but are not digits;
    // both end in the same message.
    for (const std::string bad : { "2402291200", "", "Z", "24-02-29", "abcdefghijkl" })
    {
        EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>(
            [&] {
                ASN1Builder::UTCCentralizedTime2time_t(reinterpret_cast<const unsigned char*>(
                                                           bad.data()),
                    bad.size());
            },
            "Error during processing PKCS7 structure: Cannot parse timestamp UTC field"))
            << bad;
    }
}

// Int2Byte writes the fewest octets that hold the value, high octet first, and 0 still takes one.
// No sign octet is added as in a DER INTEGER: 255 is FF, not 00 FF.
TEST(Asn1BuilderTest, IntegerAndTextConversions)
{
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::Int2Byte(0, o); }), "00");
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::Int2Byte(255, o); }), "FF");
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::Int2Byte(65536, o); }), "010000");
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::Int2Byte(0x01020304, o); }),
        "01020304");
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::ShortInt2Byte(255, o); }), "FF");
    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::ShortInt2Byte(256, o); }), "0100");
    // The values are the last that fit in one, two and three octets, then the first that needs
    // four.
    EXPECT_EQ(ASN1Builder::IntSizeInBytes(255), 1u);
    EXPECT_EQ(ASN1Builder::IntSizeInBytes(65535), 2u);
    EXPECT_EQ(ASN1Builder::IntSizeInBytes(16777215), 3u);
    EXPECT_EQ(ASN1Builder::IntSizeInBytes(16777216), 4u);

    const unsigned char twoBytes[] = { 0x01, 0x00 };
    // Octets are read high first, so 00 00 01 00 is 256. A count of zero or less gives 0, and a
    // count of 5 acts as 4, so the AA is not shifted in.
    const unsigned char fourBytes[] = { 0x00, 0x00, 0x01, 0x00, 0xAA };
    EXPECT_EQ(ASN1Builder::Byte2Int32(twoBytes, 2), 256u);
    EXPECT_EQ(ASN1Builder::Byte2Int32(fourBytes, 4), 256u);
    EXPECT_EQ(ASN1Builder::Byte2Int32(fourBytes, 0), 0u);
    EXPECT_EQ(ASN1Builder::Byte2Int32(fourBytes, -3), 0u);
    EXPECT_EQ(ASN1Builder::Byte2Int32(fourBytes, 5), 256u)
        << "more than four octets read the first four";

    EXPECT_EQ(Built([](unsigned char** o) { return ASN1Builder::String2Byte(L"Ab", o); }),
        "00410062");
    // 0x1F600 needs more than 16 bits. Each character gives two octets holding its low 16 bits, so
    // the 1 is lost and no surrogate pair is made.
    EXPECT_EQ(Built([](unsigned char** o) {
        return ASN1Builder::String2Byte(std::wstring(1, wchar_t(0x1F600)), o);
    }),
        "F600");
    // Built insists on a non-null array, so the empty text is called directly; delete[] accepts a
    // null pointer as well as an array.
    unsigned char* out = nullptr;
    EXPECT_EQ(ASN1Builder::String2Byte(L"", &out), 0u);
    delete[] out;
}

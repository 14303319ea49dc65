/*
 * Converts bytes to Base64 text and back, and adds a CRC-24 to the same conversion for Radix-64.
 * EncodeInto and DecodeInto do the work for both classes in buffers their callers have sized. The
 * public pointer forms allocate those buffers, and the Binary and string forms are built on the
 * pointer forms. Radix-64 encoding appends the CRC of the raw bytes as four more Base64
 * characters; decoding reads that checksum first, then decodes the body and compares.
 */
#include "blocks/SignClient/Base64.h"

#include "blocks/SignClient/Exceptions.h"

#include <limits>
#include <memory>
#include <new>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr unsigned char kInvalid = 0xFF;
// 'z' is code 122, the highest in the alphabet. DecodeInto must test a character against this size
// before indexing, as codes 123 to 255 have no entry.
constexpr unsigned int kTableSize = 123; // character codes 0 .. 'z'

struct DecodingTable
{
    unsigned char values[kTableSize];
    DecodingTable()
    {
        for (unsigned int i = 0; i < kTableSize; ++i)
            values[i] = kInvalid;
        for (unsigned int i = 0; i < 64; ++i)
            values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<unsigned char>(i);
        // Padding decodes as zero bits, so '=' passes the validity test; DecodeInto counts it
        // separately to shorten the result.
        values[static_cast<unsigned char>('=')] = 0;
    }
};

const DecodingTable& Table()
{
    static const DecodingTable table;
    return table;
}

// Room for 4 * (count / 3 + 1) + 5 characters, refused when it cannot be represented.
unsigned long EncodedCapacity(unsigned long count)
{
    // The extra group covers a partial one and the 5 further characters hold the Radix-64
    // checksum: 1 byte gives 4 * 1 + 5 = 9, exactly what Radix64::Encode writes for it.
    const unsigned long groups = count / 3 + 1;
    if (groups > (std::numeric_limits<unsigned long>::max() - 5) / 4)
        throw std::bad_alloc();
    return 4 * groups + 5;
}

// Writes the Base64 text of the bytes to out and returns its length.
unsigned long EncodeInto(const unsigned char* data, unsigned long count, char* out)
{
    unsigned long o = 0;
    unsigned long i = 0;
    for (; i + 3 <= count; i += 3)
    {
        // Three bytes become four 6-bit indexes: 4D 61 6E gives 19, 22, 5 and 46, written as TWFu.
        const unsigned long triple = (static_cast<unsigned long>(data[i]) << 16)
            | (static_cast<unsigned long>(data[i + 1]) << 8) | data[i + 2];
        out[o++] = kAlphabet[(triple >> 18) & 0x3F];
        out[o++] = kAlphabet[(triple >> 12) & 0x3F];
        out[o++] = kAlphabet[(triple >> 6) & 0x3F];
        out[o++] = kAlphabet[triple & 0x3F];
    }
    const unsigned long rest = count - i;
    if (rest > 0)
    {
        // Missing bits count as zero: 4D alone gives TQ==, and 4D 61 gives TWE=.
        const unsigned long first = data[i];
        const unsigned long second = rest == 2 ? data[i + 1] : 0;
        out[o++] = kAlphabet[first >> 2];
        out[o++] = kAlphabet[((first & 0x03) << 4) | (second >> 4)];
        out[o++] = rest == 2 ? kAlphabet[(second & 0x0F) << 2] : '=';
        out[o++] = '=';
    }
    return o;
}

// The decoding core: decodes count characters into out (room for count bytes) and
// returns the number of bytes. The 6-bit values are gathered in out first and turned
// into bytes in place.
unsigned long DecodeInto(const char* text, unsigned long count, unsigned char* out)
{
    const DecodingTable& table = Table();
    unsigned long values = 0;
    unsigned long padding = 0;
    for (unsigned long i = 0; i < count; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r')
            continue;
        if (c >= kTableSize || table.values[c] == kInvalid)
            throw Base64OperationException("Base64 data decoding error: bad character in input");
        if (c == '=')
            ++padding;
        // values never runs ahead of i, so count bytes of room are enough for the gathered 6-bit
        // values.
        out[values++] = table.values[c];
    }
    if (values % 4 != 0)
        throw Base64OperationException("Base64 data decoding error: wrong data length");
    const unsigned long groups = values / 4;
    // More '=' than bytes would give a negative length: refused like a wrong length.
    if (padding > 3 * groups)
        throw Base64OperationException("Base64 data decoding error: wrong data length");
    for (unsigned long g = 0; g < groups; ++g)
    {
        // The four values are read before anything is written because group 0 writes over its own
        // values. Each group writes no further than 3 * g + 2, below the next unread value at 4 *
        // g + 4, so nothing is lost.
        const unsigned char a = out[4 * g];
        const unsigned char b = out[4 * g + 1];
        const unsigned char c = out[4 * g + 2];
        const unsigned char d = out[4 * g + 3];
        out[3 * g] = static_cast<unsigned char>((a << 2) | (b >> 4));
        out[3 * g + 1] = static_cast<unsigned char>(((b & 0x0F) << 4) | (c >> 2));
        out[3 * g + 2] = static_cast<unsigned char>(((c & 0x03) << 6) | d);
    }
    // TQ== gives the values 19, 16, 0, 0 and so the bytes 4D 00 00; its two '=' cut the length to
    // 1.
    return 3 * groups - padding;
}

// A new array of at least one byte, so an empty result is still a valid array.
char* NewArray(unsigned long size)
{
    return new char[size > 0 ? size : 1];
}

soapWrap::Binary* WrapResult(char* bytes, unsigned long length)
{
    // Takes over the array at once, so that it is released if allocating the record throws.
    std::unique_ptr<char[]> guard(bytes);
    auto* result = new soapWrap::Binary;
    result->data = reinterpret_cast<unsigned char*>(guard.release());
    result->size = length;
    return result;
}

// True when the text ends in LF '=' and four checksum characters.
bool HasChecksumLine(const char* text, unsigned long count)
{
    // The length test comes first so that count - 6 cannot wrap around. A count of exactly 6 means
    // an empty body, as in LF followed by =twTO.
    return count >= 6 && text[count - 6] == '\n' && text[count - 5] == '=';
}

} // namespace

char* Base64::Encode(const char* data, unsigned long count, unsigned long& outLength)
{
    char* out = new char[EncodedCapacity(count)];
    outLength = EncodeInto(reinterpret_cast<const unsigned char*>(data), count, out);
    return out;
}

std::string Base64::Encode(const soapWrap::Binary* data)
{
    if (data == nullptr)
        throw ArgumentException("Base64::Encode does not allow NULL value as an argument");
    unsigned long length = 0;
    std::unique_ptr<char[]> text(
        Encode(reinterpret_cast<const char*>(data->data), data->size, length));
    return std::string(text.get(), length);
}

char* Base64::Decode(const char* text, unsigned long count, unsigned long& outLength)
{
    std::unique_ptr<char[]> out(NewArray(count));
    // Refused text throws here: the array is released and outLength keeps its old value.
    outLength = DecodeInto(text, count, reinterpret_cast<unsigned char*>(out.get()));
    return out.release();
}

soapWrap::Binary* Base64::Decode(const std::string& text)
{
    unsigned long length = 0;
    char* bytes = Decode(text.data(), text.size(), length);
    return WrapResult(bytes, length);
}

char* Radix64::Encode(const char* data, unsigned long count, unsigned long& outLength)
{
    const std::uint32_t crc = Crc24(data, count);
    std::unique_ptr<char[]> out(new char[EncodedCapacity(count)]);
    unsigned long length =
        EncodeInto(reinterpret_cast<const unsigned char*>(data), count, out.get());
    const unsigned char crcBytes[3] = { static_cast<unsigned char>(crc >> 16),
        static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc) };
    out[length++] = '=';
    length += EncodeInto(crcBytes, 3, out.get() + length);
    outLength = length;
    return out.release();
}

std::string Radix64::Encode(const soapWrap::Binary* data)
{
    if (data == nullptr)
        throw ArgumentException("Radix64::Encode does not allow NULL value as an argument");
    unsigned long length = 0;
    std::unique_ptr<char[]> text(
        Encode(reinterpret_cast<const char*>(data->data), data->size, length));
    return std::string(text.get(), length);
}

char* Radix64::Decode(const char* text, unsigned long count, unsigned long& outLength)
{
    if (!HasChecksumLine(text, count))
        throw DataFormatException("Expected data in Radix-64 format");
    // DecodeInto gathers four 6-bit values before packing them, so it needs four bytes of room
    // although the CRC fills three.
    unsigned char checksum[4];
    DecodeInto(text + count - 4, 4, checksum);
    const std::uint32_t stored = (static_cast<std::uint32_t>(checksum[0]) << 16)
        | (static_cast<std::uint32_t>(checksum[1]) << 8) | checksum[2];
    std::unique_ptr<char[]> out(NewArray(count - 6));
    const unsigned long length =
        DecodeInto(text, count - 6, reinterpret_cast<unsigned char*>(out.get()));
    // The CRC covers the decoded bytes, so it can be compared only now; on a mismatch the array is
    // released and outLength is not set.
    if (Crc24(out.get(), length) != stored)
        throw DataFormatException(
            "Calculated CRC does not equal to stored CRC of the Radix-64 message");
    outLength = length;
    return out.release();
}

soapWrap::Binary* Radix64::Decode(const std::string& text)
{
    unsigned long length = 0;
    char* bytes = Decode(text.data(), text.size(), length);
    return WrapResult(bytes, length);
}

std::uint32_t Radix64::Crc24(const char* data, unsigned long count)
{
    constexpr std::uint32_t kInit = 0xB704CE;
    constexpr std::uint32_t kGenerator = 0x1864CFB;
    std::uint32_t crc = kInit;
    for (unsigned long i = 0; i < count; ++i)
    {
        // The cast to unsigned char keeps a byte of 80 hex or more from being sign-extended into
        // bits above the 24-bit register.
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << 16;
        for (int bit = 0; bit < 8; ++bit)
        {
            crc <<= 1;
            // Bit 24 is the bit just shifted out. The generator has that bit set too, so the XOR
            // clears it and the register stays within 24 bits.
            if (crc & 0x1000000)
                crc ^= kGenerator;
        }
    }
    return crc & 0xFFFFFF;
}

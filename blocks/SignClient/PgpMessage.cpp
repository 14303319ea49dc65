/*
 * Turns octets into at most one kept public key and one kept signature. The constructor looks at
 * the first octet: binary packets go straight to ParseStream, while armour first passes through
 * SkipHeader and one of the two decoders. ParseStream then walks the octets, with the length
 * returned by ParsePacket giving the start of the next packet. DeArmor is a separate way to cut
 * out a body by counting line breaks, and the constructor does not use it.
 */
#include "blocks/SignClient/PgpMessage.h"

#include "blocks/SignClient/Base64.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpTexts.h"

#include <cstring>

namespace {

constexpr unsigned int kSignatureTag = 2;
constexpr unsigned int kPublicKeyTag = 6;
constexpr unsigned int kUserIdTag = 13;
constexpr unsigned int kPublicSubkeyTag = 14;

bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// Offset just past the empty line that ends the armour headers, scanning from the
// second character: LF LF, CR CR, or two CR LF (LF CR) pairs in a row.
unsigned long HeadersEnd(const char* data, unsigned long size)
{
    // Remembers that the two characters just before i were a CR LF or LF CR pair. In "A\r\n\r\nB"
    // the pair at 1 sets it, the pair at 3 finds it set, and 5, the offset of B, is returned.
    bool differingPair = false;
    unsigned long i = 1;
    while (i + 1 < size)
    {
        const char first = data[i];
        const char second = data[i + 1];
        if (IsLineBreak(first) && IsLineBreak(second))
        {
            if (first == second || differingPair)
                return i + 2;
            differingPair = true;
            i += 2;
            continue;
        }
        // Text after a line break means the line was not empty, so the search for two breaks in a
        // row starts again.
        differingPair = false;
        ++i;
    }
    throw DataFormatException(pgptext::BadArmour);
}

// Last start of pattern in data[from, size), or NotFound.
unsigned long LastOccurrence(const char* data, unsigned long size, unsigned long from,
    const char* pattern)
{
    const unsigned long length = std::strlen(pattern);
    // The size is compared first because size - length is unsigned and would wrap for a pattern
    // longer than the data.
    if (size < length || size - length < from)
        return Base::NotFound;
    // The test compares before it decrements, so from itself is still tried and the loop ends even
    // when from is 0. With size 10 and a pattern of 4, the first position tried is 6.
    for (unsigned long position = size - length + 1; position-- > from;)
    {
        if (std::memcmp(data + position, pattern, length) == 0)
            return position;
    }
    return Base::NotFound;
}

unsigned long FirstOccurrence(const char* data, unsigned long size, unsigned long from,
    const char* pattern)
{
    const unsigned long length = std::strlen(pattern);
    for (unsigned long position = from; position + length <= size; ++position)
    {
        if (std::memcmp(data + position, pattern, length) == 0)
            return position;
    }
    return Base::NotFound;
}

// The armour body ends in "\n=XXXX" (or the shorter "\n=XXX" form, which Radix64
// refuses as not being Radix-64).
bool EndsInChecksumLine(const char* body, unsigned long length)
{
    return (length >= 6 && body[length - 5] == '=' && body[length - 6] == '\n')
        || (length >= 5 && body[length - 4] == '=' && body[length - 5] == '\n');
}

} // namespace

PgpMessage::PgpMessage(const char* data, unsigned long size)
{
    if (data == nullptr || size == 0)
        throw DataFormatException(pgptext::EmptyMessage);
    // Bit 7 is set in a packet tag and clear in ASCII text, so this one octet tells binary input
    // from armour.
    if (static_cast<unsigned char>(data[0]) & 0x80)
    {
        ParseStream(data, size);
        return;
    }
    const char* body = nullptr;
    unsigned long bodyLength = 0;
    SkipHeader(data, size, &body, bodyLength);
    unsigned long decodedLength = 0;
    // The decoded octets live only until the constructor returns, so packet objects must not keep
    // pointers into them.
    std::unique_ptr<char[]> decoded(EndsInChecksumLine(body, bodyLength)
            ? Radix64::Decode(body, bodyLength, decodedLength)
            : Base64::Decode(body, bodyLength, decodedLength));
    if (decodedLength == 0)
        throw DataFormatException(pgptext::EmptyMessage);
    ParseStream(decoded.get(), decodedLength);
}

PgpMessage::~PgpMessage()
{
    // The key is released before the signature; left to the language, members would go in reverse
    // order of declaration, signature first.
    m_publicKey.reset();
    m_signatureData.reset();
}

void PgpMessage::ParseStream(const char* data, unsigned long size)
{
    unsigned long remaining = size;
    const char* position = data;
    while (remaining > 0)
    {
        // ParseLengthTag refuses a packet longer than remaining, so the subtraction cannot wrap,
        // and a packet has at least two octets, so the loop always moves on.
        const unsigned int length = ParsePacket(position, remaining);
        remaining -= length;
        position += length;
    }
}

unsigned int PgpMessage::ParsePacket(const char* packet, unsigned long available)
{
    if (available == 0)
        throw DataFormatException(pgptext::PacketPastEnd);
    const auto tagOctet = static_cast<unsigned char>(packet[0]);
    // Bit 7 is set in every packet tag: anything else is no packet.
    if ((tagOctet & 0x80) == 0)
        throw DataFormatException(pgptext::UnsupportedTag);
    // Bit 6 marks the new packet format, whose length octets follow other rules than those
    // ParseLengthTag reads.
    if (tagOctet & 0x40)
        throw DataFormatException(pgptext::NewFormat);
    unsigned int header = 0;
    switch (PgpPacket::GetTag(packet[0]))
    {
    case kSignatureTag:
    {
        // The packet is built in a local first: if its constructor throws, the signature kept so
        // far stays in place.
        std::unique_ptr<PgpSignatureData> signature(new PgpSignatureData(packet, available));
        m_signatureData = std::move(signature);
        return m_signatureData->GetLength();
    }
    case kPublicKeyTag:
    {
        std::unique_ptr<PgpPublicKey> key(new PgpPublicKey(packet, available));
        m_publicKey = std::move(key);
        return m_publicKey->GetLength();
    }
    case kUserIdTag:
    case kPublicSubkeyTag:
        // Only the length is needed to step over these packets; their content is not looked at,
        // and header is discarded.
        return PgpPacket::ParseLengthTag(packet, available, header);
    default:
        throw DataFormatException(pgptext::UnsupportedTag);
    }
}

int PgpMessage::SkipHeader(const char* data, unsigned long size, const char** body,
    unsigned long& bodyLength)
{
    const unsigned long beginLength = std::strlen(pgptext::PublicKeyBegin);
    const bool beginFound =
        size >= beginLength && std::memcmp(data, pgptext::PublicKeyBegin, beginLength) == 0;
    const unsigned long start = HeadersEnd(data, size);
    if (beginFound)
    {
        const unsigned long end = LastOccurrence(data, size, start, pgptext::PublicKeyEnd);
        // At least the line break before the END line must lie between start and end, otherwise
        // the unsigned length below would wrap.
        if (end == NotFound || end < start + 1)
            throw DataFormatException(pgptext::BadArmour);
        // The line break before the END line is not part of the body: one character, or two for CR
        // LF. With start 100, end 200 and a CR at 198 the body is 98 long.
        unsigned long cut = 1;
        if (end >= 2 && data[end - 2] == '\r' && end - 2 >= start)
            cut = 2;
        *body = data + start;
        bodyLength = end - cut - start;
        return 1;
    }
    // Without the public-key BEGIN line, as in a signature block, the first five dashes after the
    // headers end the body. The Base64 alphabet has no dash, so the encoded text cannot stop the
    // search early.
    const unsigned long dashes = FirstOccurrence(data, size, start, "-----");
    if (dashes == NotFound || dashes < start + 1)
        throw DataFormatException(pgptext::BadArmour);
    *body = data + start;
    bodyLength = dashes - start - 1;
    return 0;
}

int PgpMessage::DeArmor(const char* data, unsigned long size, const char** body,
    unsigned long& bodyLength)
{
    unsigned long first = 0;
    int breaks = 0;
    // Characters are counted, not lines, so a CR LF uses up two of the three breaks.
    while (first < size && breaks < 3)
    {
        if (IsLineBreak(data[first]))
            ++breaks;
        ++first;
    }
    unsigned long last = size;
    int backward = 0;
    // Walks back to the second break from the end. In "a\nb\n\nBODY\nEND\n" first is 5 and last
    // stops at 9, which leaves the four characters of BODY.
    while (last > first && backward < 2)
    {
        --last;
        if (IsLineBreak(data[last]))
            ++backward;
    }
    // last is the second line break from the end: the body ends just before it.
    if (breaks < 3 || last <= first)
        throw DataFormatException(pgptext::BadArmour);
    *body = data + first;
    bodyLength = last - first;
    return backward;
}

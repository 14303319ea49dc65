/*
 * Turns values into DER octets and reads DER headers back. Header-only builders go through
 * BuildHeader, constructed values with content through BuildConstructed, and the string builders
 * through the buildASN1UniversalObject template, which gets a matching set, create, destroy and
 * encode function for one OpenSSL type. The header walkers share ReadLongFormLength and therefore
 * refuse the same lengths. No state is kept here, but BuildObjectIdentifier may add an entry to
 * OpenSSL's object table, which the whole process shares.
 */
#include "blocks/SignClient/Asn1Builder.h"

#include "blocks/SignClient/TimeUtils.h"

#include <openssl/err.h>
#include <openssl/objects.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

const unsigned char kTagSequence = 0x30;
// Universal tag 17 (0x11) with the constructed bit 0x20.
const unsigned char kTagSet = 0x31;
// Context-specific class (0x80) with the constructed bit (0x20). The low bits are free for the tag
// number, so adding 3 gives 0xA3.
const unsigned char kTagContextSpecific = 0xA0;

// Identifier octet and definite-form length octets of a content length.
unsigned long BuildHeader(unsigned char identifier, unsigned long contentLength,
    unsigned char** out)
{
    // Room for the largest header: identifier, first length octet and four length octets.
    unsigned char header[6];
    unsigned long size = 0;
    header[size++] = identifier;
    if (contentLength <= 0x7F)
    {
        header[size++] = static_cast<unsigned char>(contentLength);
    }
    else
    {
        const unsigned int length = static_cast<unsigned int>(contentLength);
        const unsigned int count = asn::ASN1Builder::IntSizeInBytes(length);
        // Long form: the first octet holds 0x80 plus the number of length octets, and the length
        // follows with its most significant octet first. A SEQUENCE header for 300 (0x012C) octets
        // becomes 30 82 01 2C.
        header[size++] = static_cast<unsigned char>(0x80 + count);
        for (unsigned int i = count; i-- > 0;)
            header[size++] = static_cast<unsigned char>(length >> (8 * i));
    }
    unsigned char* result = new unsigned char[size];
    std::memcpy(result, header, size);
    *out = result;
    return size;
}

// A whole constructed universal value: header and a copy of the content.
unsigned long BuildConstructed(int tag, const char* content, unsigned long size,
    unsigned char** out)
{
    // OpenSSL takes lengths as int, so the limit is checked before the cast.
    if (size > static_cast<unsigned long>(INT_MAX))
        throw InternalErrorException("ASN.1 content is too large");
    const int length = static_cast<int>(size);
    // The total includes the header: 200 content octets need 1 identifier and 2 length octets, 203
    // in all. A negative result means that the sum does not fit an int.
    const int total = ASN1_object_size(1, length, tag);
    if (total < 0)
        throw InternalErrorException("ASN.1 content is too large");
    unsigned char* result = new unsigned char[total];
    unsigned char* cursor = result;
    // Writes the header and moves cursor behind it, so the content is copied to cursor while
    // result still points to the start of the array.
    ASN1_put_object(&cursor, 1, length, tag, V_ASN1_UNIVERSAL);
    // Empty content may come with a null pointer, which must not reach memcpy.
    if (size > 0)
        std::memcpy(cursor, content, size);
    *out = result;
    return static_cast<unsigned long>(total);
}

// Long-form length octets of a header, after the first length octet b.
unsigned int ReadLongFormLength(const unsigned char* element, unsigned int count)
{
    // A first length octet of 0x80 announces no length octets, which is how BER marks an
    // indefinite length.
    if (count == 0)
        throw NotSupportedException("ASN.1 tags with indefinite length are not supported.");
    // Four octets fill the 32-bit result; a fifth would push the top octet out of it.
    if (count >= 5)
        throw NotSupportedException("ASN.1 tags with size more that 4 bytes are not supported");
    unsigned int length = 0;
    // Index 0 is the identifier and index 1 the first length octet, so the length starts at index
    // 2. For 30 82 01 2C the loop reads 01 and 2C and yields 300.
    for (unsigned int i = 0; i < count; ++i)
        length = (length << 8) | element[2 + i];
    return length;
}

// Content length and number of long-form length octets of the header at element.
unsigned int ReadHeader(const char* element, unsigned int& count)
{
    // Plain char may be signed: without the cast an octet such as 0x82 could be negative and pass
    // as a short-form length.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(element);
    const unsigned char first = bytes[1];
    if (first < 0x80)
    {
        count = 0;
        return first;
    }
    count = first - 0x80u;
    return ReadLongFormLength(bytes, count);
}

// The OpenSSL setters take an int count and treat a negative one as "measure the text up to its
// zero byte", so larger sizes are refused before the cast.
bool FitsSetterCount(unsigned long size)
{
    return size <= static_cast<unsigned long>(INT_MAX);
}

} // namespace

// ---- setters and destroy functions of the universal string objects ----

bool setASN1OctetString(ASN1_STRING* object, const void* data, unsigned long size)
{
    return FitsSetterCount(size)
        && ASN1_OCTET_STRING_set(object, static_cast<const unsigned char*>(data),
               static_cast<int>(size))
        == 1;
}

// The const_cast only satisfies the OpenSSL signature; the setter copies the data and does not
// write to it.
bool setASN1BitString(ASN1_STRING* object, const void* data, unsigned long size)
{
    return FitsSetterCount(size)
        && ASN1_BIT_STRING_set(object, static_cast<unsigned char*>(const_cast<void*>(data)),
               static_cast<int>(size))
        == 1;
}

// Serves both BMPString and IA5String: the type was fixed when the object was created, and the
// octets are stored as given, without a check of the character set.
bool setASN1String(ASN1_STRING* object, const void* data, unsigned long size)
{
    return FitsSetterCount(size) && ASN1_STRING_set(object, data, static_cast<int>(size)) == 1;
}

// Here data is the address of a time_t, not text. OpenSSL returns null for a year that UTCTime
// cannot express (outside 1950 to 2049), which becomes false.
bool setASN1UTCTime(ASN1_STRING* object, const void* data, unsigned long size)
{
    if (size != sizeof(time_t) || !data)
        throw ArgumentException("setASN1UniversalObject for ASN1_UTCTIME expects time_t");
    time_t value;
    // Copied instead of read through a cast pointer, since data need not be aligned for a time_t.
    std::memcpy(&value, data, sizeof value);
    return ASN1_UTCTIME_set(object, value) != nullptr;
}

// The destroy functions wrap OpenSSL's own, so that each can be passed as a template argument and
// serve as the deleter of the object.
void destroyASN1IA5String(ASN1_STRING* object)
{
    ASN1_IA5STRING_free(object);
}
void destroyASN1BMPString(ASN1_STRING* object)
{
    ASN1_BMPSTRING_free(object);
}
void destroyASN1OctetString(ASN1_STRING* object)
{
    ASN1_OCTET_STRING_free(object);
}
void destroyASN1BitString(ASN1_STRING* object)
{
    ASN1_BIT_STRING_free(object);
}
void destroyASN1UTCTime(ASN1_STRING* object)
{
    ASN1_UTCTIME_free(object);
}

unsigned long buildASN1OctetStringObject(const char* typeName, const void* data, unsigned long size,
    bool contextSpecific, unsigned char** out)
{
    return buildASN1UniversalObject<ASN1_STRING, setASN1OctetString, ASN1_OCTET_STRING_new,
        destroyASN1OctetString, i2d_ASN1_OCTET_STRING>(typeName, data, size, contextSpecific, out);
}

unsigned long buildASN1UTCTimeObject(const char* typeName, const void* data, unsigned long size,
    bool contextSpecific, unsigned char** out)
{
    return buildASN1UniversalObject<ASN1_STRING, setASN1UTCTime, ASN1_UTCTIME_new,
        destroyASN1UTCTime, i2d_ASN1_UTCTIME>(typeName, data, size, contextSpecific, out);
}

namespace asn {

// Header of the constructed context-specific tag [choice], for choices 0 to 4. Choice 1 with 5
// content octets gives A1 05.
unsigned long ASN1Builder::BuildChoice(unsigned char choice, unsigned long contentLength,
    unsigned char** out)
{
    if (choice > 4)
        throw Pkcs7InnerException("illegal ASN.1 choice");
    return BuildHeader(static_cast<unsigned char>(kTagContextSpecific + choice), contentLength,
        out);
}

// Gives the same header as BuildChoice with choice 0.
unsigned long ASN1Builder::BuildContextSpecific(unsigned long contentLength, unsigned char** out)
{
    return BuildHeader(kTagContextSpecific, contentLength, out);
}

unsigned long ASN1Builder::BuildSet(unsigned long contentLength, unsigned char** out)
{
    return BuildHeader(kTagSet, contentLength, out);
}

unsigned long ASN1Builder::BuildSequence(const char* content, unsigned long size,
    unsigned char** out)
{
    return BuildConstructed(V_ASN1_SEQUENCE, content, size, out);
}

unsigned long ASN1Builder::BuildSet(const char* content, unsigned long size, unsigned char** out)
{
    return BuildConstructed(V_ASN1_SET, content, size, out);
}

unsigned long ASN1Builder::BuildNull(unsigned char** out)
{
    unsigned char* result = new unsigned char[2];
    result[0] = 0x05;
    result[1] = 0x00;
    *out = result;
    return 2;
}

// Gives the complete value with tag and length. A null pointer counts as empty text, which cannot
// be encoded and ends in the exception below.
unsigned long ASN1Builder::BuildObjectIdentifier(const char* dottedText, unsigned char** out)
{
    const std::string text(dottedText ? dottedText : "");
    // Registered in OpenSSL's object table; an identifier the table refuses (already
    // known, depending on the OpenSSL version) is encoded from its text instead, so the
    // encoding always describes the given text.
    const int nid = OBJ_create(text.c_str(), nullptr, nullptr);
    // Owns only an object parsed from the text. One that comes from OpenSSL's table belongs to the
    // table and must not be freed here.
    std::unique_ptr<ASN1_OBJECT, void (*)(ASN1_OBJECT*)> parsed(nullptr, ASN1_OBJECT_free);
    const ASN1_OBJECT* object = nid != NID_undef ? OBJ_nid2obj(nid) : nullptr;
    if (!object)
    {
        ERR_clear_error(); // the refusal is handled here, not left for later error texts
        // The 1 admits dotted numbers only, so a name such as "sha256" is not looked up.
        parsed.reset(OBJ_txt2obj(text.c_str(), 1));
        object = parsed.get();
    }
    const int size = object ? i2d_ASN1_OBJECT(object, nullptr) : -1;
    // A valid identifier takes at least three octets (tag, length, one content octet); this also
    // catches the -1 set when there is no object.
    if (size <= 2)
        throw Pkcs7InnerException("Cannot encode object identifier " + text);
    std::unique_ptr<unsigned char[]> result(new unsigned char[size]);
    unsigned char* cursor = result.get();
    // The encoder advances the pointer it is given, so it gets a copy and result keeps the start
    // of the array.
    i2d_ASN1_OBJECT(object, &cursor);
    *out = result.release();
    return static_cast<unsigned long>(size);
}

// Takes the time by value and encodes in two passes: the first call, with a null output, only
// measures, and the second fills the array. An allocation that throws in between leaves nothing
// behind, because both owners are unique_ptr.
unsigned long ASN1Builder::BuildUTC(time_t time, unsigned char** out)
{
    static const char kName[] = "ASN1_UTCTIME";
    std::unique_ptr<ASN1_STRING, void (*)(ASN1_STRING*)> object(ASN1_UTCTIME_new(),
        destroyASN1UTCTime);
    if (!object)
        throw Pkcs7InnerException(std::string(kName) + " allocation failed");
    if (!ASN1_UTCTIME_set(object.get(), time))
        throw Pkcs7InnerException(std::string(kName) + " initialization failed");
    const int length = i2d_ASN1_UTCTIME(object.get(), nullptr);
    if (length < 0)
        throw InternalErrorException(
            std::string(kName) + " DER-encoding failed with error: " + std::to_string(length));
    std::unique_ptr<unsigned char[]> result(new unsigned char[length > 0 ? length : 1]);
    unsigned char* cursor = result.get();
    i2d_ASN1_UTCTIME(object.get(), &cursor);
    *out = result.release();
    return static_cast<unsigned long>(length);
}

unsigned long ASN1Builder::BuildOctetString(const char* data, unsigned long size,
    bool contextSpecific, unsigned char** out)
{
    return buildASN1OctetStringObject("ASN1_OCTET_STRING", data, size, contextSpecific, out);
}

// As in the other string builders, contextSpecific must be false; the template throws
// ArgumentException otherwise.
unsigned long ASN1Builder::BuildBitString(unsigned char* data, unsigned long size,
    bool contextSpecific, unsigned char** out)
{
    return buildASN1UniversalObject<ASN1_STRING, setASN1BitString, ASN1_BIT_STRING_new,
        destroyASN1BitString, i2d_ASN1_BIT_STRING>("ASN1_BIT_STRING", data, size, contextSpecific,
        out);
}

// Expects data that is already in BMPString form, two octets per character with the high one
// first, as String2Byte produces it. The size counts octets, not characters.
unsigned long ASN1Builder::BuildSpcString(const char* data, unsigned long size,
    bool contextSpecific, unsigned char** out)
{
    return buildASN1UniversalObject<ASN1_STRING, setASN1String, ASN1_BMPSTRING_new,
        destroyASN1BMPString, i2d_ASN1_BMPSTRING>("ASN1_BMPSTRING", data, size, contextSpecific,
        out);
}

unsigned long ASN1Builder::BuildLinkString(const char* data, unsigned long size,
    bool contextSpecific, unsigned char** out)
{
    return buildASN1UniversalObject<ASN1_STRING, setASN1String, ASN1_IA5STRING_new,
        destroyASN1IA5String, i2d_ASN1_IA5STRING>("ASN1_IA5STRING", data, size, contextSpecific,
        out);
}

// For 30 82 01 2C it returns 300 and sets count to 2; for 30 05 it returns 5 and sets count to 0.
unsigned int ASN1Builder::GetASNTagSize(const char* element, char& count)
{
    const unsigned char first = reinterpret_cast<const unsigned char*>(element)[1];
    if (first < 0x80)
    {
        count = 0;
        return first;
    }
    // The count is stored before the length octets are judged.
    count = static_cast<char>(first - 0x80u);
    return ReadLongFormLength(reinterpret_cast<const unsigned char*>(element), first - 0x80u);
}

// Skips identifier, first length octet and any further length octets: for 30 82 01 2C the content
// starts at element + 4.
char* ASN1Builder::DiveIntoTag(char* element)
{
    unsigned int count = 0;
    ReadHeader(element, count);
    return element + 2 + count;
}

// Adds the content length to the same offset, so 30 82 01 2C leads to element + 304. The position
// follows from the header alone; comparing it with the end of the buffer is up to the caller.
char* ASN1Builder::JumpOverTag(char* element)
{
    unsigned int count = 0;
    const unsigned int length = ReadHeader(element, count);
    return element + 2 + count + length;
}

time_t ASN1Builder::UTCCentralizedTime2time_t(const unsigned char* text, unsigned long length)
{
    // A string of its own: the text need not end with a zero byte.
    const std::string copy(reinterpret_cast<const char*>(text), text ? length : 0);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The four-digit year is tried first. A UTCTime such as 240131235959Z then runs out of digits
    // after five fields, and the count different from 6 leads to the two-digit form.
    if (std::sscanf(copy.c_str(), "%4d%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute,
            &second)
        != 6)
    {
        if (std::sscanf(copy.c_str(), "%2d%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute,
                &second)
            != 6)
            throw Pkcs7InnerException("Cannot parse timestamp UTC field");
        year += 2000;
    }
    tm broken{};
    broken.tm_sec = second;
    broken.tm_min = minute;
    broken.tm_hour = hour;
    broken.tm_mday = day;
    // tm counts months from 0 and years from 1900: January 2024 is stored as 0 and 124.
    broken.tm_mon = month - 1;
    broken.tm_year = year - 1900;
    broken.tm_isdst = 0;
    return mktime_utc(&broken);
}

// Zero still needs one octet, so the result is never 0. The steps lie at 0x100, 0x10000 and
// 0x1000000: 0xFF gives 1, 0x100 gives 2.
unsigned int ASN1Builder::IntSizeInBytes(unsigned int value)
{
    if (value < 0x100u)
        return 1;
    if (value <= 0xFFFFu)
        return 2;
    if (value < 0x1000000u)
        return 3;
    return 4;
}

// Most significant octet first and without leading zero octets: 300 becomes 01 2C. The value is
// treated as unsigned, so 0x80 stays the single octet 80.
unsigned long ASN1Builder::Int2Byte(unsigned int value, unsigned char** out)
{
    const unsigned int size = IntSizeInBytes(value);
    unsigned char* result = new unsigned char[size];
    for (unsigned int i = 0; i < size; ++i)
        result[i] = static_cast<unsigned char>(value >> (8 * (size - 1 - i)));
    *out = result;
    return size;
}

unsigned long ASN1Builder::ShortInt2Byte(unsigned short value, unsigned char** out)
{
    const unsigned int size = value < 0x100u ? 1 : 2;
    unsigned char* result = new unsigned char[size];
    if (size == 1)
    {
        result[0] = static_cast<unsigned char>(value);
    }
    else
    {
        result[0] = static_cast<unsigned char>(value >> 8);
        result[1] = static_cast<unsigned char>(value);
    }
    *out = result;
    return size;
}

// Reverses Int2Byte: the octets 01 2C with count 2 give 300. A null pointer gives 0.
unsigned int ASN1Builder::Byte2Int32(const unsigned char* octets, int count)
{
    if (count <= 0 || !octets)
        return 0;
    const int used = count > 4 ? 4 : count;
    unsigned int value = 0;
    for (int i = 0; i < used; ++i)
        value = (value << 8) | octets[i];
    return value;
}

unsigned long ASN1Builder::String2Byte(std::wstring text, unsigned char** out)
{
    const unsigned long size = 2 * static_cast<unsigned long>(text.size());
    // Empty text still gets an array of one octet, so the caller can release it like any other
    // result, although the returned size is 0.
    unsigned char* result = new unsigned char[size > 0 ? size : 1]();
    for (unsigned long i = 0; i < text.size(); ++i)
    {
        const unsigned int unit = static_cast<unsigned int>(text[i]) & 0xFFFFu;
        // High octet first: the letter A (0x41) becomes 00 41. No terminating zero is added.
        result[2 * i] = static_cast<unsigned char>(unit >> 8);
        result[2 * i + 1] = static_cast<unsigned char>(unit);
    }
    *out = result;
    return size;
}

} // namespace asn

#pragma once

// Small DER toolkit (X.690): header and value builders, header walkers, integer and
// wide-text conversions, time-stamp text parsing.
//
// Output convention of every builder: *out receives a new array (array new) holding
// exactly the returned number of bytes; the caller releases it with delete[]. When a
// builder throws, nothing is left in *out and no OpenSSL object survives.

#include "blocks/SignClient/Exceptions.h"

#include <openssl/asn1.h>

#include <ctime>
#include <memory>
#include <string>

namespace asn {

// OBJECT IDENTIFIER 1.2.840.113549.1.7.1 (PKCS#7 data) with its tag and length.
inline constexpr unsigned char ASN_OBJECT_IDENTIFIER_BYTES[11] = { 0x06, 0x09, 0x2A, 0x86, 0x48,
    0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01 };

class ASN1Builder
{
public:
    // Headers only (identifier and length octets); the content follows them.
    static unsigned long BuildChoice(unsigned char choice, unsigned long contentLength,
        unsigned char** out);
    static unsigned long BuildContextSpecific(unsigned long contentLength, unsigned char** out);
    static unsigned long BuildSet(unsigned long contentLength, unsigned char** out);

    // Whole values.
    static unsigned long BuildSequence(const char* content, unsigned long size,
        unsigned char** out);
    static unsigned long BuildSet(const char* content, unsigned long size, unsigned char** out);
    static unsigned long BuildNull(unsigned char** out);
    static unsigned long BuildObjectIdentifier(const char* dottedText, unsigned char** out);
    static unsigned long BuildUTC(time_t time, unsigned char** out);
    static unsigned long BuildOctetString(const char* data, unsigned long size,
        bool contextSpecific, unsigned char** out);
    static unsigned long BuildBitString(unsigned char* data, unsigned long size,
        bool contextSpecific, unsigned char** out);
    static unsigned long BuildSpcString(const char* data, unsigned long size, bool contextSpecific,
        unsigned char** out);
    static unsigned long BuildLinkString(const char* data, unsigned long size, bool contextSpecific,
        unsigned char** out);

    // Header walkers. They read only the identifier and length octets, which the caller
    // guarantees to be readable: at least 2 bytes, plus the long-form length octets.
    // Indefinite lengths and more than 4 length octets throw NotSupportedException.
    // GetASNTagSize returns the content length and sets count to the number of
    // long-form length octets (0 for the short form).
    static unsigned int GetASNTagSize(const char* element, char& count);
    static char* DiveIntoTag(char* element); // first content octet
    static char* JumpOverTag(char* element); // just past the content

    // GeneralizedTime ("%4d%2d%2d%2d%2d%2d") or UTCTime (two-digit year, 2000-2099)
    // text to seconds since 1970; a zone suffix is ignored.
    static time_t UTCCentralizedTime2time_t(const unsigned char* text, unsigned long length);

    static unsigned int IntSizeInBytes(unsigned int value);
    static unsigned long Int2Byte(unsigned int value, unsigned char** out);
    static unsigned long ShortInt2Byte(unsigned short value, unsigned char** out);
    // Big-endian value of 1 to 4 octets; 0 for a count of 0 or less; a count above 4
    // reads the first 4 octets only.
    static unsigned int Byte2Int32(const unsigned char* octets, int count);
    // BMPString form: two big-endian octets per character (low 16 bits).
    static unsigned long String2Byte(std::wstring text, unsigned char** out);
};

} // namespace asn

// Setters that load a caller's data into a new universal string object; false on
// failure. The UTC-time setter throws ArgumentException unless the data is one time_t.
bool setASN1OctetString(ASN1_STRING* object, const void* data, unsigned long size);
bool setASN1BitString(ASN1_STRING* object, const void* data, unsigned long size);
bool setASN1String(ASN1_STRING* object, const void* data, unsigned long size);
bool setASN1UTCTime(ASN1_STRING* object, const void* data, unsigned long size);

// Destroy functions of the five universal string types.
void destroyASN1IA5String(ASN1_STRING* object);
void destroyASN1BMPString(ASN1_STRING* object);
void destroyASN1OctetString(ASN1_STRING* object);
void destroyASN1BitString(ASN1_STRING* object);
void destroyASN1UTCTime(ASN1_STRING* object);

// DER of one OpenSSL universal string object. typeName names the type in messages.
// *out receives a new array (array new) of the returned size; release it with delete[].
template <typename T, bool (*Setter)(T*, const void*, unsigned long), T* (*Create)(),
    void (*Destroy)(T*), int (*Encode)(const T*, unsigned char**)>
unsigned long buildASN1UniversalObject(const char* typeName, const void* data, unsigned long size,
    bool contextSpecific, unsigned char** out)
{
    const std::string name(typeName ? typeName : "");
    if (contextSpecific)
        throw ArgumentException(name + " cannot be content-specific");
    std::unique_ptr<T, void (*)(T*)> object(Create(), Destroy);
    if (!object)
        throw Pkcs7InnerException(name + " allocation failed");
    if (!Setter(object.get(), data, size))
        throw Pkcs7InnerException(name + " initialization failed");
    const int length = Encode(object.get(), nullptr);
    if (length < 0)
        throw InternalErrorException(
            name + " DER-encoding failed with error: " + std::to_string(length));
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[length > 0 ? length : 1]);
    unsigned char* cursor = buffer.get();
    const int written = Encode(object.get(), &cursor);
    if (written != length)
        throw InternalErrorException(
            name + " DER-encoding failed with error: " + std::to_string(written));
    *out = buffer.release();
    return static_cast<unsigned long>(length);
}

// The octet-string and UTC-time instances, with the type name from the caller
// ("ASN1_OCTET_STRING" with the digest bytes; "ASN1_UTCTIME" with the address of a
// time_t and the size 8).
unsigned long buildASN1OctetStringObject(const char* typeName, const void* data, unsigned long size,
    bool contextSpecific, unsigned char** out);
unsigned long buildASN1UTCTimeObject(const char* typeName, const void* data, unsigned long size,
    bool contextSpecific, unsigned char** out);

/*
 * Connects a PKCS#7 signature held in memory to the validator that checks it, and reads signing
 * times out of DER time-stamp data. GetHashAlgorithm has to run before Verify, because it creates
 * the validator and records the algorithm used for hashing. The caller puts the computed digest
 * into slot 0, and Verify lends it to the validator and maps the outcome to a ProcessingResult.
 * GetHashLength and GetHash then read what Verify left in the validator. The subclasses choose
 * which validator and builder are created.
 */
#include "blocks/SignClient/Pkcs7Signature.h"

#include "blocks/SignClient/Asn1Builder.h"
#include "blocks/SignClient/DigestBase.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/Pkcs7Builder.h"
#include "blocks/SignClient/Pkcs7Validator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

const char NotSupported[] = "Operation is not supported within verification library";

// Content type of an RFC 3161 TSTInfo (1.2.840.113549.1.9.16.1.4), value octets.
const unsigned char TstInfoOid[] = { 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09, 0x10, 0x01,
    0x04 };

// The header (tag byte and length field) of the element at p, which must lie before
// end. False when the header or (with wholeElement) its content runs past end.
bool ReadHeader(const unsigned char* p, const unsigned char* end, bool wholeElement,
    unsigned long& headerSize, unsigned long& contentLength)
{
    if (end - p < 2)
        return false;
    const unsigned char first = p[1];
    // The top bit marks the long form, and the low seven bits count the length octets that follow.
    // For 30 82 01 00 the count is 2, so 4 bytes must be present, and the content is 256 bytes
    // long.
    const unsigned long lengthOctets = (first & 0x80) ? (first & 0x7F) : 0;
    // GetASNTagSize reads the long-form octets only for counts 1 to 4 and throws for
    // the others, so only a count it would read needs to be present.
    if (lengthOctets >= 1 && lengthOctets <= 4
        && static_cast<unsigned long>(end - p) < 2 + lengthOctets)
        return false;
    char count = 0;
    contentLength = asn::ASN1Builder::GetASNTagSize(reinterpret_cast<const char*>(p), count);
    headerSize = 2 + static_cast<unsigned char>(count);
    // Compared by subtraction, so a huge claimed length cannot overflow a pointer sum. The header
    // is already known to fit.
    if (wholeElement && static_cast<unsigned long>(end - p) - headerSize < contentLength)
        return false;
    return true;
}

soapWrap::Binary* MakeTimeValue(time_t seconds)
{
    const std::int64_t value = static_cast<std::int64_t>(seconds);
    // The unique_ptr holds the 8 bytes until the record exists, so they do not leak if the second
    // allocation throws.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[sizeof(value)]);
    std::memcpy(bytes.get(), &value, sizeof(value));
    soapWrap::Binary* time = new soapWrap::Binary;
    time->data = bytes.release();
    time->size = sizeof(value);
    return time;
}

// Time value of a UTCTime or GeneralizedTime content; null unless it ends in "Z".
soapWrap::Binary* ParseTime(const unsigned char* content, unsigned long length)
{
    if (length == 0 || content[length - 1] != 'Z')
        return nullptr;
    return MakeTimeValue(asn::ASN1Builder::UTCCentralizedTime2time_t(content, length));
}

} // namespace

Pkcs7Signature::Pkcs7Signature(soapWrap::Binary* signature)
    : m_signature(signature)
{
}

Pkcs7Signature::~Pkcs7Signature()
{
    delete m_builder;
    delete m_validator;
}

void Pkcs7Signature::SetBuilder(pkcs7internal::Pkcs7Builder* builder)
{
    // The old object goes first, so the argument must not be the one already held. Ownership of
    // the argument passes to this object.
    delete m_builder;
    m_builder = builder;
}

void Pkcs7Signature::SetValidator(pkcs7internal::Pkcs7Validator* validator)
{
    delete m_validator;
    m_validator = validator;
}

ProcessingResult Pkcs7Signature::Verify(std::string& text) const
{
    return Verify(false, text);
}

ProcessingResult Pkcs7Signature::Verify(bool checkChain, std::string& text) const
{
    DigestBase* digest = GetDigest(0);
    if (!digest)
    {
        text = "Calculated digest is not passed for PKCS#7 verification";
        return ProcessingResult::InternalError;
    }
    try
    {
        if (!m_validator)
            throw NotInitializedException("Pkcs7Validator is not initialized");
        soapWrap::Binary view;
        view.data = const_cast<unsigned char*>(digest->GetValue());
        view.size = digest->GetLength();
        soapWrap::Binary* description = GetAdditionalInfo(2);
        // Must precede the validator's Verify: CompareContentInfo checks embedded content against
        // this digest and reports a mismatch when none is set.
        m_validator->SetContentInfoAndMessageDescription(digest, GetAdditionalInfo(0),
            description ? reinterpret_cast<MessageDescription*>(description->data) : nullptr);
        return m_validator->Verify(&view, checkChain, text) ? ProcessingResult::Signed
                                                            : ProcessingResult::InvalidHash;
    }
    catch (const DigestMismatchException& e)
    {
        text += e.what();
        return ProcessingResult::InvalidHash;
    }
    catch (const Pkcs7NotSignedException& e)
    {
        text += e.what();
        return ProcessingResult::InvalidSignature;
    }
    catch (const InvalidFileStructureException& e)
    {
        // Appended, because the validator may have set text before throwing. A signer without a
        // certificate yields "Signature does not contain certificate info" followed directly by
        // "Signature is corrupted. Cannot get signer certificate public key".
        text += e.what();
        return ProcessingResult::InvalidSignature;
    }
    catch (const std::exception& e)
    {
        text += e.what();
        return ProcessingResult::InternalError;
    }
}

void Pkcs7Signature::Sign(soapWrap::Binary*, const soapWrap::Binary*, std::string&)
{
    throw Pkcs7InnerException(NotSupported);
}

void Pkcs7Signature::UpdateDigests()
{
    throw Pkcs7InnerException(NotSupported);
}

soapWrap::HashAlgorithm Pkcs7Signature::GetHashAlgorithm()
{
    // The three library exceptions pass through with their type intact, so callers can tell
    // unsigned data from a broken structure. Other standard exceptions become a
    // Pkcs7InnerException that keeps just the message.
    try
    {
        // A fresh validator drops the hash, key and digest pointer of an earlier Verify. The next
        // call stores the algorithm in it, which Verify needs for hashing the authenticated
        // attributes.
        InitializeValidator(m_signature);
        return m_validator->GetHashAlgorithm();
    }
    catch (const Pkcs7NotSignedException&)
    {
        throw;
    }
    catch (const InvalidFileStructureException&)
    {
        throw;
    }
    catch (const Pkcs7InnerException&)
    {
        throw;
    }
    catch (const std::exception& e)
    {
        throw Pkcs7InnerException(e.what());
    }
}

unsigned long Pkcs7Signature::GetSignedSize()
{
    throw NotImplementedException("Pkcs7Signature::GetSignedSize() is not implemented");
}

unsigned int Pkcs7Signature::GetHashLength() const
{
    if (!m_validator)
        throw NotInitializedException("Pkcs7Validator is not initialized");
    return m_validator->GetHashLength();
}

bool Pkcs7Signature::GetHash(unsigned char* buffer, unsigned int& length) const
{
    return m_validator ? m_validator->GetHash(buffer, length) : false;
}

soapWrap::Binary* Pkcs7Signature::ExtractTimeBlob(const char* der) const
{
    if (!der)
        return nullptr;
    char count = 0;
    const unsigned long length = asn::ASN1Builder::GetASNTagSize(der, count);
    // The content follows the tag, the first length octet and count more octets. A UTCTime
    // starting 17 0D has count 0, so its 13 characters begin at der + 2.
    const unsigned char* content =
        reinterpret_cast<const unsigned char*>(der) + 2 + static_cast<unsigned char>(count);
    return ParseTime(content, length);
}

MacSignature::~MacSignature() = default;

void MacSignature::InitializeBulder(soapWrap::Binary* templateData)
{
    if (!templateData)
        throw ArgumentException(
            "MacSignature::InitializeBulder does not allow NULL value as an argument");
    SetBuilder(new pkcs7internal::Pkcs7BuilderForMacOS(*templateData));
}

void MacSignature::InitializeValidator(soapWrap::Binary* signature)
{
    // Built completely before it replaces the earlier validator.
    SetValidator(new pkcs7internal::Pkcs7ValidatorForMacOS(signature));
}

soapWrap::Binary* MacSignature::GetTimestampGeneralizedTime(const soapWrap::Binary* token)
{
    if (!token || !token->data || token->size == 0)
        return nullptr;
    const unsigned char* begin = token->data;
    const unsigned char* end = begin + token->size;
    // Finds the identifier's value octets at whatever depth they lie, so the outer layers need no
    // decoding. A token without them throws, while one cut short after them gives null.
    const unsigned char* p = std::search(begin, end, std::begin(TstInfoOid), std::end(TstInfoOid));
    if (p == end)
        throw Pkcs7InnerException("Cannot find timestamp token in timestamp");
    p += sizeof(TstInfoOid);
    unsigned long headerSize = 0;
    unsigned long contentLength = 0;
    // Into the explicit [0], the OCTET STRING and the TSTInfo SEQUENCE.
    for (int i = 0; i < 3; ++i)
    {
        // Only the header has to fit here, since each step goes inside the element and the next
        // read checks its own bounds against end.
        if (!ReadHeader(p, end, false, headerSize, contentLength))
            return nullptr;
        p += headerSize;
    }
    // Over version, policy, message imprint and serial number.
    for (int i = 0; i < 4; ++i)
    {
        if (!ReadHeader(p, end, true, headerSize, contentLength))
            return nullptr;
        // An INTEGER 02 01 01 has a header of 2 and a content of 1, so p moves 3 bytes to the next
        // field. Because the whole element was checked, p stays at or before end.
        p += headerSize + contentLength;
    }
    if (!ReadHeader(p, end, true, headerSize, contentLength))
        return nullptr;
    return ParseTime(p + headerSize, contentLength);
}

JarSignature::~JarSignature() = default;

void JarSignature::InitializeBulder(soapWrap::Binary* templateData)
{
    if (!templateData)
        throw ArgumentException(
            "JarSignature::InitializeBulder does not allow NULL value as an argument");
    // Only the builder differs from MacSignature; the validator and the time-stamp reading are
    // inherited.
    SetBuilder(new pkcs7internal::Pkcs7BuilderForJar(*templateData));
}

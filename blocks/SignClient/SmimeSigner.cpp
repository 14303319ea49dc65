/*
 * Tests whether a file is a single DER element and wraps content bytes as the body of a PKCS#7
 * ContentInfo. The test is static and needs no signer object. Wrapping also records the content
 * length and the bytes added around it, which the getters report until the next call replaces
 * them. Process does no checking.
 */
#include "blocks/SignClient/SmimeSigner.h"

#include "blocks/SignClient/Asn1Builder.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {
// Enough for the identifier octet, the first length octet and 4 long-form octets.
const unsigned long kHeaderProbeSize = 10;
}

SmimeSigner::SmimeSigner(unsigned int creatorSetting)
    : Signer(creatorSetting)
{
}

SmimeSigner::~SmimeSigner() = default;

bool SmimeSigner::IsAsn1Formatted(FileHelper* file)
{
    if (!file)
        throw ArgumentException(
            "SmimeSigner::IsAsn1Formatted does not allow NULL value as an argument");
    // Zero-filled first: the answer never depends on bytes past the end of a short file
    // (a file shorter than its announced header is refused by the size comparison).
    char header[kHeaderProbeSize] = {};
    file->Read(header, 0, kHeaderProbeSize);
    const std::uint64_t size = FileHelper::GetSize(file->GetName());
    char count = 0;
    std::uint64_t contentLength = 0;
    // Only these two exception types mean "not DER"; others leave the method.
    try
    {
        contentLength = asn::ASN1Builder::GetASNTagSize(header, count);
    }
    catch (const NotSupportedException&)
    {
        return false;
    }
    catch (const Pkcs7InnerException&)
    {
        return false;
    }
    // For the bytes 30 03 02 01 05 the sum is 2 + 0 + 3 = 5, the file size. With 30 81 80 and 128
    // content bytes it is 2 + 1 + 128 = 131. The cast through unsigned char keeps a signed char
    // from being sign-extended.
    return size
        == 2 + static_cast<std::uint64_t>(static_cast<unsigned char>(count)) + contentLength;
}

soapWrap::Binary* SmimeSigner::BuildContentInfo(const char* data, unsigned long length)
{
    unsigned char* octetString = nullptr;
    // Built from the inside out: the [0] header needs the size of the finished OCTET STRING.
    const unsigned long octetSize =
        asn::ASN1Builder::BuildOctetString(data, length, false, &octetString);
    std::unique_ptr<unsigned char[]> octetOwner(octetString);
    unsigned char* header = nullptr;
    const unsigned long headerSize = asn::ASN1Builder::BuildChoice(0, octetSize, &header);
    std::unique_ptr<unsigned char[]> headerOwner(header);

    const unsigned long oidSize = sizeof asn::ASN_OBJECT_IDENTIFIER_BYTES;
    const unsigned long total = oidSize + headerSize + octetSize;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[total]);
    std::memcpy(bytes.get(), asn::ASN_OBJECT_IDENTIFIER_BYTES, oidSize);
    std::memcpy(bytes.get() + oidSize, header, headerSize);
    std::memcpy(bytes.get() + oidSize + headerSize, octetString, octetSize);

    std::unique_ptr<soapWrap::Binary> block(new soapWrap::Binary);
    block->size = total;
    // The bytes are released only after the record exists, so a failed allocation of the record
    // still frees them.
    block->data = bytes.release();
    m_contentLength = length;
    // What remains is the identifier, the [0] header and the OCTET STRING's own header.
    m_contentInfoOverhead = total - length;
    return block.release();
}

soapWrap::Binary* SmimeSigner::BuildContentInfo(bool /*flag*/)
{
    throw NotImplementedException("SmimeSigner::BuildContentInfo() is not implemented");
}

bool SmimeSigner::IsCatSpecificContentInfo()
{
    return false;
}

ProcessingResult SmimeSigner::Process(bool /*verify*/, bool /*flag2*/, bool /*flag3*/,
    std::string& /*text*/)
{
    return ProcessingResult::NotSigned;
}

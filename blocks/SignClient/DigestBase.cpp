/*
 * Holds what concrete digests share: the algorithm fixed at construction, its name and object
 * identifier, and the release of the cached value.
 */
#include "blocks/SignClient/DigestBase.h"

#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"

DigestBase::DigestBase(soapWrap::HashAlgorithm type)
    : m_type(type)
{
}

DigestBase::~DigestBase()
{
    // Still null if no value was ever cached, and deleting null does nothing.
    delete[] m_value;
}

std::string DigestBase::GetTypeName() const
{
    switch (m_type)
    {
    case soapWrap::SHA1:
        return "SHA1";
    case soapWrap::MD5:
        return "MD5";
    case soapWrap::SHA224:
        return "SHA224";
    case soapWrap::SHA256:
        return "SHA256";
    case soapWrap::SHA384:
        return "SHA384";
    case soapWrap::SHA512:
        return "SHA512";
    case soapWrap::PE_HEADER_HASH:
        return "PE Header Hash";
    }
    throw DigestException("Undefined type of digest");
}

const char* DigestBase::GetAlgorithmIdentifier() const
{
    switch (m_type)
    {
    case soapWrap::SHA1:
        return ASN_OBJECT_IDENTIFIER_SHA1;
    case soapWrap::MD5:
        // Spelled out because Digest.h declares no dotted constant for MD5.
        return "1.2.840.113549.2.5";
    case soapWrap::SHA224:
        return ASN_OBJECT_IDENTIFIER_SHA224;
    case soapWrap::SHA256:
        return ASN_OBJECT_IDENTIFIER_SHA256;
    case soapWrap::SHA384:
        return ASN_OBJECT_IDENTIFIER_SHA384;
    case soapWrap::SHA512:
        return ASN_OBJECT_IDENTIFIER_SHA512;
    // PE_HEADER_HASH lands here: GetTypeName has a name for it, but it has no object identifier,
    // so the call throws.
    default:
        break;
    }
    throw Pkcs7InnerException("unknown hash algorithm");
}

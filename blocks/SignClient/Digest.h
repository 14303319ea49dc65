#pragma once

// Streaming hash over OpenSSL's EVP digests, and the static translations of a hash
// algorithm to and from its length, NID, object identifier and names.

#include "blocks/SignClient/DigestBase.h"

#include <openssl/types.h>

// Display names.
inline constexpr const char NAME_SHA1[] = "SHA-1";
inline constexpr const char NAME_MD5[] = "MD-5";
inline constexpr const char NAME_SHA224[] = "SHA-224";
inline constexpr const char NAME_SHA256[] = "SHA-256";
inline constexpr const char NAME_SHA384[] = "SHA-384";
inline constexpr const char NAME_SHA512[] = "SHA-512";

// Dotted object identifiers (there is none for MD5).
inline constexpr const char ASN_OBJECT_IDENTIFIER_SHA1[] = "1.3.14.3.2.26";
inline constexpr const char ASN_OBJECT_IDENTIFIER_SHA224[] = "2.16.840.1.101.3.4.2.4";
inline constexpr const char ASN_OBJECT_IDENTIFIER_SHA256[] = "2.16.840.1.101.3.4.2.1";
inline constexpr const char ASN_OBJECT_IDENTIFIER_SHA384[] = "2.16.840.1.101.3.4.2.2";
inline constexpr const char ASN_OBJECT_IDENTIFIER_SHA512[] = "2.16.840.1.101.3.4.2.3";

// DER content octets of the object identifiers (no tag, no length).
inline constexpr unsigned char ASN_OBJECT_IDENTIFIER_BYTES_SHA1[] = { 0x2B, 0x0E, 0x03, 0x02,
    0x1A };
inline constexpr unsigned char ASN_OBJECT_IDENTIFIER_BYTES_MD5[] = { 0x2A, 0x86, 0x48, 0x86, 0xF7,
    0x0D, 0x02, 0x05 };
inline constexpr unsigned char ASN_OBJECT_IDENTIFIER_BYTES_SHA224[] = { 0x60, 0x86, 0x48, 0x01,
    0x65, 0x03, 0x04, 0x02, 0x04 };
inline constexpr unsigned char ASN_OBJECT_IDENTIFIER_BYTES_SHA256[] = { 0x60, 0x86, 0x48, 0x01,
    0x65, 0x03, 0x04, 0x02, 0x01 };
inline constexpr unsigned char ASN_OBJECT_IDENTIFIER_BYTES_SHA384[] = { 0x60, 0x86, 0x48, 0x01,
    0x65, 0x03, 0x04, 0x02, 0x02 };
inline constexpr unsigned char ASN_OBJECT_IDENTIFIER_BYTES_SHA512[] = { 0x60, 0x86, 0x48, 0x01,
    0x65, 0x03, 0x04, 0x02, 0x03 };

class Digest : public DigestBase
{
public:
    // Ready to take data; throws DigestException for an undefined algorithm or an
    // OpenSSL failure.
    explicit Digest(soapWrap::HashAlgorithm algorithm);
    ~Digest() override;

    Digest* Copy() const override;
    void Update(const void* data, unsigned long size) override;
    unsigned int GetLength() const override;
    void GetValue(unsigned char* buffer) override;
    const unsigned char* GetValue() override;
    // Restarts the context for a new message; a value cached by GetValue() stays.
    void Reinitialize();

    static const EVP_MD* GetMd(soapWrap::HashAlgorithm algorithm);
    static unsigned int GetLength(soapWrap::HashAlgorithm algorithm);
    static soapWrap::HashAlgorithm GetTypeByLength(unsigned int length);
    // Digest NID of the algorithm (64, 4, 675, 672, 673, 674).
    static int GetNID(soapWrap::HashAlgorithm algorithm);
    // Accepts the digest NIDs and the RSA-signature NIDs of the same hash.
    static soapWrap::HashAlgorithm GetTypeByNid(unsigned int nid);
    // oid holds the DER content octets of an object identifier.
    static soapWrap::HashAlgorithm GetTypeByOid(const soapWrap::Binary* oid);
    static const char* GetOidString(soapWrap::HashAlgorithm algorithm);
    static const char* GetName(soapWrap::HashAlgorithm algorithm);

private:
    const EVP_MD* m_md = nullptr; // static OpenSSL object, not owned
    EVP_MD_CTX* m_context = nullptr; // owned
};

#pragma once

// Builds a detached PKCS#7 signature (SignedData, DER) from a prepared template: a DER
// skeleton with every variable part missing, into which the parts are inserted while
// every enclosing DER length is patched. Order of use: construct from the template,
// BuildSignatureFromTemplate, GetHashOfAuthenticatedAttributes (the caller encrypts the
// hash elsewhere), optionally AddTimestampInfo, InjectEncryptedHash once.
//
// Template (numbers big-endian, unsigned): encrypted-hash position (16 bits); seven
// block descriptors, each a block size (16 bits), a count n (8 bits) and n positions
// (16 bits each) of DER length fields, innermost first; the data size (16 bits); the
// data. The seven blocks cover the data in order. Lists and what patches them:
//   0, 4: digest algorithm data (two copies)     1, 5: additional digest algorithm data
//   2: certificates                               3: first time stamp + cross certificate
//   6: authenticated attributes, later the second time stamp

#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/BaseTypes.h"

#include <cstdint>
#include <vector>

class Digest;
class MessageDescription;

namespace pkcs7internal {

// One position list of the template.
struct ArrayWithSize
{
    unsigned char count = 0;
    unsigned int* positions = nullptr; // array new, owned by the builder
};

// What the macOS builder reads of the signer's attributes.
struct AuthenticatedAttributes
{
    std::int64_t signingTime = 0; // seconds since 1970; 0: no signing-time attribute
};

class Pkcs7Builder : private Base
{
public:
    static constexpr int BlockCount = 7;

    // Copies and parses the template; a truncated or inconsistent template throws
    // Pkcs7InnerException "Invalid signature template".
    explicit Pkcs7Builder(soapWrap::Binary templateData);
    ~Pkcs7Builder() override;
    Pkcs7Builder(const Pkcs7Builder&) = delete;
    Pkcs7Builder& operator=(const Pkcs7Builder&) = delete;

    // A new copy (array new) of the digest of the signed content; returns its length.
    virtual unsigned long GetMessageDigest(const MessageDescription* description,
        unsigned char** out) = 0;
    // The [0] IMPLICIT attribute set (array new through out, possibly null); its length.
    virtual unsigned long PrepareAuthenticatedAttributes(const AuthenticatedAttributes* attributes,
        unsigned char** out) = 0;
    // Dotted object identifier of the content type.
    virtual const char* GetContentType() = 0;

    // Parses a template into the builder (replacing what it held).
    void FillTemplateStructure(const unsigned char* data, unsigned long size);
    // Reads one block descriptor at offset; returns the offset after it.
    unsigned int ProcessTemplateBlock(const unsigned char* data, unsigned long size,
        unsigned int* blockSize, ArrayWithSize* list, unsigned int offset);

    // certificates: the builder takes over their bytes (array new). unused takes no
    // part. messageDigest and crossCertificate stay the caller's and must outlive the
    // builder.
    void BuildSignatureFromTemplate(const soapWrap::Binary* certificates,
        const soapWrap::Binary* unused, soapWrap::HashAlgorithm algorithm,
        const soapWrap::Binary* messageDigest, const AuthenticatedAttributes* attributes,
        const soapWrap::Binary* crossCertificate, MessageDescription* description, bool flag);
    // Content octets of the hash algorithm's object identifier (array new).
    unsigned long PrepareDigestAlgorithmData(unsigned char** out) const;
    unsigned long PrepareDigestAlgorithmAdditionalData(unsigned char** out);
    // A new digest over the attributes in their SET OF form, or null without attributes.
    Digest* GetHashOfAuthenticatedAttributes(soapWrap::HashAlgorithm algorithm) const;
    // Records the first and the second time-stamp data (the caller's bytes).
    void AddTimestampInfo(const soapWrap::Binary* first, const soapWrap::Binary* second);
    // Assembles the signature and writes the encrypted hash over its placeholder, which
    // must be an OCTET STRING of exactly the hash's length inside block 6. The caller
    // takes over the returned record's data. A second call throws.
    soapWrap::Binary* InjectEncryptedHash(const soapWrap::Binary* encryptedHash);
    // The signature as InjectEncryptedHash assembles it, without the encrypted hash and
    // without patching the time-stamp lists; a new array for the caller.
    void DumpSignature(unsigned char** out);
    // Copies block k from the template position to the output position, advances both.
    unsigned int DumpTemplateBlock(unsigned char* out, unsigned short block,
        unsigned int* templatePosition, unsigned int* outputPosition) const;

    // Length patching.
    void UpdateTemplateBlobWithNewLenght(unsigned int position, unsigned int added,
        unsigned int* growth, unsigned int list);
    void AllocateDataAndRecalculateBlob(unsigned int newLength, unsigned int oldOctets,
        unsigned int position, unsigned int* growth, unsigned int list);
    void UpdateTemplateLenghts();
    void UpdateTemplateLenghtsWithTimestampAndCrossCertificateInfo();
    void UpdateTemplateOffsetsWithNewLenght(unsigned int position, unsigned int growth,
        unsigned int unused);
    void UpdateTemplateBlockSizes(unsigned int position, unsigned int growth);

    // Attributes (PKCS#9: SEQUENCE of the type's OBJECT IDENTIFIER and a SET OF values).
    unsigned long BuildAuthenticatedAttribute(const char* oid, const unsigned char* value,
        unsigned long length, unsigned char** out);
    unsigned long PrepareContentTypeAuthenticatedAttribute(unsigned char** out);
    unsigned long PrepareMessageDigestAuthenticatedAttribute(unsigned char** out);
    // 0 and nothing built for the time 0.
    unsigned long PrepareSigningTimeAuthenticatedAttribute(std::int64_t signingTime,
        unsigned char** out);

    // Inspection.
    const std::vector<unsigned char>& GetTemplateData() const { return m_template; }
    unsigned int GetEncryptedHashPosition() const { return m_hashPosition; }
    unsigned int GetBlockSize(int block) const { return m_blockSizes[block]; }
    const ArrayWithSize& GetPositionList(int list) const { return m_lists[list]; }
    const std::vector<unsigned char>& GetAuthenticatedAttributes() const { return m_attributes; }
    unsigned long GetSignatureSize() const { return m_signature.size; }

protected:
    // Sum of every inserted part for an assembled signature.
    unsigned long AssembledSize() const;
    void Assemble(unsigned char* out) const;
    void ParseTemplate(const unsigned char* data, unsigned long size);
    void PatchList(unsigned int list, unsigned long added);
    void ClearTemplate();

    unsigned int m_hashPosition = 0;
    unsigned int m_blockSizes[BlockCount] = {};
    ArrayWithSize m_lists[BlockCount];
    std::vector<unsigned char> m_template;
    soapWrap::Binary m_signature;
    std::vector<unsigned char> m_digestAlgorithm;
    std::vector<unsigned char> m_additionalDigestAlgorithm;
    std::vector<unsigned char> m_attributes;
    soapWrap::Binary m_firstTimestamp;
    soapWrap::Binary m_secondTimestamp;
    soapWrap::Binary m_crossCertificate;
    MessageDescription* m_description = nullptr;
    soapWrap::HashAlgorithm m_hashAlgorithm = soapWrap::SHA256;
    soapWrap::Binary m_messageDigest;
    soapWrap::Binary m_certificates; // owned (array new)
    bool m_flag = false;
    bool m_injected = false;
};

// Attributes: content type (data), the signing time when given, the message digest.
class Pkcs7BuilderForMacOS : public Pkcs7Builder
{
public:
    using Pkcs7Builder::Pkcs7Builder;
    ~Pkcs7BuilderForMacOS() override;
    unsigned long GetMessageDigest(const MessageDescription* description,
        unsigned char** out) override;
    unsigned long PrepareAuthenticatedAttributes(const AuthenticatedAttributes* attributes,
        unsigned char** out) override;
    const char* GetContentType() override;
};

// No authenticated attributes; digest and content type are not offered.
class Pkcs7BuilderForJar : public Pkcs7Builder
{
public:
    using Pkcs7Builder::Pkcs7Builder;
    ~Pkcs7BuilderForJar() override;
    unsigned long GetMessageDigest(const MessageDescription* description,
        unsigned char** out) override;
    unsigned long PrepareAuthenticatedAttributes(const AuthenticatedAttributes* attributes,
        unsigned char** out) override;
    const char* GetContentType() override;
};

} // namespace pkcs7internal

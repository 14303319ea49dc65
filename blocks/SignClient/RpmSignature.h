#pragma once

// Signature object of an RPM package: reads the index of the package's signature
// header, keeps the four entries it checks (SHA-1 header text, MD5 of header and payload,
// the RSA header signature, the OpenPGP signatures of header and payload) and checks them
// against the digests its signer computes into six numbered slots:
//   0 SHA-1 of the header            (compared with the SHA-1 header text)
//   1 header, RSA signature's hash   (lent to the RSA header signature)
//   2 SHA-1 of the header when slot 1 is not SHA-1, else empty
//   3 MD5 of header and payload      (compared with the MD5 digest)
//   4 header and payload, RSA signature's hash (lent to each OpenPGP signature)
//   5 SHA-1 of header and payload when slot 4 is not SHA-1, else empty
// "Header" runs from the main header's first byte to the end of its data store; "header
// and payload" from the same byte to the end of the file. Signing is not offered.

#include "blocks/SignClient/Signature.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DigestBase;
class PgpMessage;
class PgpSignature;

// Data types of the RPM header format.
enum RpmDataType : std::uint32_t
{
    RPM_NULL_TYPE = 0,
    RPM_CHAR_TYPE = 1,
    RPM_INT8_TYPE = 2,
    RPM_INT16_TYPE = 3,
    RPM_INT32_TYPE = 4,
    RPM_INT64_TYPE = 5,
    RPM_STRING_TYPE = 6,
    RPM_BIN_TYPE = 7,
    RPM_STRING_ARRAY_TYPE = 8,
    RPM_I18NSTRING_TYPE = 9
};

// Header structure header: magic 8E AD E8, version 01, 4 reserved bytes, then the index
// entry count and the data store size (big-endian in the file; the signer hands them
// over in host order).
struct HeaderStructureHeader
{
    std::uint32_t magic = 0;
    std::uint32_t reserved = 0;
    std::uint32_t entryCount = 0;
    std::uint32_t storeSize = 0;
};
static_assert(sizeof(HeaderStructureHeader) == 16, "file layout");

// One index entry, big-endian in the file.
struct SignatureEntry
{
    std::uint32_t tag = 0;
    std::uint32_t type = 0;
    std::uint32_t offset = 0;
    std::uint32_t count = 0;
};
static_assert(sizeof(SignatureEntry) == 16, "file layout");

// Signature header tags.
enum RpmSignatureTag : std::uint32_t
{
    RPMTAG_HEADERSIGNATURES = 62,
    RPMSIGTAG_RSA = 268,
    RPMSIGTAG_SHA1 = 269,
    RPMSIGTAG_PGP = 1002,
    RPMSIGTAG_MD5 = 1004
};

class RpmSignature : public Signature
{
public:
    // index: the first index entry, followed in the same buffer by the data store
    // (header.entryCount * 16 bytes further on, header.storeSize bytes long). The buffer
    // belongs to the caller and must outlive the object; the entries are rewritten in
    // place to host order, so a buffer backs one object only. Entries whose data lie
    // outside the store are refused (InvalidFileStructureException).
    RpmSignature(void* index, const HeaderStructureHeader& header);
    ~RpmSignature() override;

    ProcessingResult Verify(std::string& text) const override;
    using Signature::Verify;
    // Signing is not offered: does nothing.
    void Sign(soapWrap::Binary* output, const soapWrap::Binary* input, std::string& text) override;
    // The hash algorithm of the RSA header signature; NotDefinedException without one.
    soapWrap::HashAlgorithm GetHashAlgorithm() override;
    // Always throws NotInitializedException: no signature object can be created.
    void UpdateDigests() override;

    void CreatePgpSignatures();
    void CleanUpPgpSignatures();
    void VerifyPgpSignature(PgpSignature* signature, DigestBase* digest, ProcessingResult& result,
        std::string& text) const;

    bool HasRsaHeaderSignature() const { return m_rsaHeaderSignature != nullptr; }
    std::size_t GetPgpSignatureCount() const { return m_pgpSignatures.size(); }

    // Building blocks of a signature header (no caller inside the library).
    static unsigned int BoundaryAlign(RpmDataType type, unsigned int& offset);
    static unsigned int GetEntryStorageSize(RpmDataType type, unsigned char* data,
        unsigned int count);
    static void CreateHeaderEntry(SignatureEntry* entry, unsigned int tag, unsigned int type,
        unsigned int offset, unsigned int count);
    static void CreateStorage(RpmDataType type, unsigned char* destination, unsigned char* source,
        unsigned int& size);

private:
    void ReadIndex();
    PgpSignature* ParsePgpSignature(const SignatureEntry& entry);
    DigestBase* RequireDigest(int slot) const;

    SignatureEntry* m_index = nullptr;
    HeaderStructureHeader m_header;
    const char* m_sha1HeaderText = nullptr;
    const unsigned char* m_md5Digest = nullptr;
    PgpSignature* m_rsaHeaderSignature = nullptr;
    std::vector<PgpSignature*> m_pgpSignatures;
    std::vector<std::unique_ptr<PgpMessage>> m_messages;
};

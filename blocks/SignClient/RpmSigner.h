#pragma once

// Verifies one RPM package from start to end: reads the lead and the signature header,
// builds the RpmSignature, digests the main header and header plus payload into its six
// slots and lets it judge. The payload passes through one block buffer. Signing is not
// offered.

#include "blocks/SignClient/Signer.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class Digest;
class RpmSignature;

class RpmSigner : public Signer
{
public:
    // Upper bound of the signature header (index and store) and of the main header read
    // whole into memory; rpm itself refuses larger headers.
    static constexpr std::uint64_t MaxHeaderBytes = 256ull * 1024 * 1024;

    explicit RpmSigner(unsigned int creatorSetting = 0);
    ~RpmSigner() override;

    // Only copyFlag is consulted: with it the lead, the main header and the payload are
    // copied to the output file as they are read (the caller must have given one). Every
    // failure is result 5 with the exception's text.
    ProcessingResult Process(bool verify, bool copyFlag, bool flag3, std::string& text) override;
    // Throws NotImplementedException.
    soapWrap::Binary* BuildContentInfo(bool flag) override;
    using Signer::BuildContentInfo;

    // A new signature (owned by the caller) over the signature header; mainHeaderOffset
    // receives the file offset of the main header.
    RpmSignature* ParseSignature(unsigned long& mainHeaderOffset, bool copyFlag);
    // Fills the signature's six digest slots from the main header on; returns it.
    RpmSignature* PassDigestsToSignature(RpmSignature* signature, unsigned long mainHeaderOffset,
        bool copyFlag) const;

    std::uint32_t GetSignatureEntryCount() const { return m_signatureEntryCount; }

private:
    void DigestToEnd(unsigned long offset, std::uint64_t fileSize,
        std::initializer_list<Digest*> digests, bool copyFlag) const;
    // Exactly count bytes at offset, or InvalidFileStructureException naming the section.
    void ReadExactly(char* buffer, unsigned long offset, unsigned long count,
        const char* section) const;

    std::unique_ptr<char[]> m_signatureHeader;
    std::uint32_t m_signatureEntryCount = 0;
};

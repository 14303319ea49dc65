#pragma once

// Verifies a data file against a detached signature file holding one DER PKCS#7
// signed-data object: tests and reads the signature file, digests the data file in
// blocks of FileHelper::GetBufferSize() bytes with the signature's hash algorithm and
// asks the signature object for the verdict.

#include "blocks/SignClient/Signer.h"

#include <string>

class LinuxDetachedSigner : public Signer
{
public:
    LinuxDetachedSigner();
    ~LinuxDetachedSigner() override;

    void SetSignatureFilename(const std::string& name) { m_signatureFileName = name; }
    const std::string& GetSignatureFilename() const { return m_signatureFileName; }

    // The five-argument form without the certificate chain check.
    ProcessingResult Process(bool verify, bool flag2, bool flag3, std::string& detail) override;
    // NotSigned at once when verify is false. Otherwise the verdict; every failure is a
    // result with the exception's message as detail, never an exception.
    virtual ProcessingResult Process(bool verify, bool flag2, bool flag3, bool checkChain,
        std::string& detail);
    // The 11 DER bytes of the PKCS#7 data content type, in a new block the caller owns.
    soapWrap::Binary* BuildContentInfo(bool flag) override;
    using Signer::BuildContentInfo;

    // Feed the whole file to the digest. A file that ends before the size it had when
    // the digest began is an error, never an endless loop or a shorter digest.
    void CalculateDigest(const FileHelper* file, DigestBase& digest) const;
    void CalculateFileDigest(const FileHelper* file, DigestBase& digest) const;
    // Feed the file with every line feed as CR LF, a final line feed left out; the text
    // (line endings unchanged) is appended to the canonical text.
    void CalculateDigestCanonical(const FileHelper* file, DigestBase& digest);
    // Feed one text with every line feed as CR LF.
    void CalculateSegmentDigest(const std::string& text, DigestBase& digest) const;

    const std::string& GetCanonicalText() const { return m_canonicalText; }

private:
    ProcessingResult Check(bool checkChain, std::string& detail);

    std::string m_canonicalText;
    std::string m_signatureFileName;
};

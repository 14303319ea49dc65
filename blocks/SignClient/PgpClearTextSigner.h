#pragma once

// Signer of OpenPGP clear-signed text (RFC 4880, section 7, in a subset: exactly one
// armour header line, which names the hash; dash-escaped lines unescaped; trailing blanks
// kept) and, class-level, of a file against a detached OpenPGP signature file. The public key is the certificate
// manager's PGP key, whose path the caller sets beforehand.

#include "blocks/SignClient/PgpSignatureData.h"
#include "blocks/SignClient/Signer.h"

#include <string>

class DigestBase;

class PgpClearTextSigner : public Signer
{
public:
    explicit PgpClearTextSigner(unsigned int creatorSetting = 0);
    ~PgpClearTextSigner() override;

    // verify false: NotSigned at once. A file without the clear-signed parts is
    // NotSigned; one with anything but white space outside them is InvalidSignature;
    // any failure is InternalError with the exception's text in message.
    ProcessingResult Process(bool verify, bool flag2, bool flag3, std::string& message) override;
    // Always throws NotImplementedException.
    soapWrap::Binary* BuildContentInfo(bool flag) override;
    using Signer::BuildContentInfo;

    // Checks file against the detached signature (binary or armoured) in signatureFile.
    // Exceptions pass to the caller; the result carries no reason text.
    static ProcessingResult VerifyDetachedSignature(const std::string& file,
        const std::string& signatureFile);

    // Hashes the first length - 1 characters as canonical text and appends them to the
    // collected text.
    void CalculateDigestCanonical(const char* text, unsigned long length, DigestBase& digest) const;
    // Canonical text (type 0x01) is hashed with CR LF line ends, anything else unchanged.
    static void CalculateSegmentDigest(const std::string& text, DigestBase& digest,
        PgpSignatureType type);
    // Canonical text rule: each piece before a line feed is hashed followed by CR LF, the
    // piece after the last line feed without line end.
    static void HashCanonicalText(const char* text, unsigned long length, DigestBase& digest);

    // The signed text of each check so far, dash escapes removed.
    const std::string& GetText() const { return m_text; }

private:
    mutable std::string m_text;
};

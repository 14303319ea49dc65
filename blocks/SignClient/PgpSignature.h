#pragma once

// The Signature of an OpenPGP signature packet. The caller makes a digest of the
// algorithm GetHashAlgorithm names, feeds it the signed data and sets it as slot 0;
// Verify adds the OpenPGP hashed trailer to a copy, compares the packet's left 16 bits,
// checks that the packet's issuer is the loaded PGP key's and checks the RSA value with
// the key of the certificate manager's PGP key path.

#include "blocks/SignClient/PgpSignatureData.h"
#include "blocks/SignClient/Signature.h"

class DigestBase;

class PgpSignature : public Signature
{
public:
    // data is not owned: it belongs to the PgpMessage that parsed it, which must
    // outlive the signature.
    explicit PgpSignature(PgpSignatureData* data);
    ~PgpSignature() override;

    // Signed (1) or InvalidSignature (2) with the reason in message. Only a binary or
    // canonical text signature can be Signed, and never one made with MD5.
    ProcessingResult Verify(std::string& message) const override;
    using Signature::Verify;
    // Writes a signature packet around the RSA value for built signature data; an empty
    // packet buffer is allocated (array new, the caller owns it).
    void Sign(soapWrap::Binary* packet, const soapWrap::Binary* value,
        std::string& message) override;
    soapWrap::HashAlgorithm GetHashAlgorithm() override;
    // Always throws NotImplementedException.
    virtual unsigned long GetSignedSize();

    // A new copy of the slot 0 digest with the hashed trailer added (caller releases).
    DigestBase* UpdateHash() const;
    // Octet size of the packet Sign writes for the signature data.
    unsigned int GetSize() const;

    PgpSignatureData* GetSignatureData() const { return m_data; }
    // The signature type: the type octet of a version 4 packet, the first hashed octet
    // of a version 3 packet (PGP_SIGNATURE_TYPE_V3 when that packet hashes nothing).
    PgpSignatureType GetSignatureType() const;

    static PgpHashAlgorithm GetPgpHashAlgorithm(soapWrap::HashAlgorithm algorithm);
    static soapWrap::HashAlgorithm GetHashAlgorithm(PgpHashAlgorithm algorithm);
    // keyBits / 8 + 24 (version 3) or + 31 (version 4).
    static unsigned int GetSize(PgpSignatureVersion version, unsigned int keyBits);

private:
    PgpSignatureData* m_data;
};

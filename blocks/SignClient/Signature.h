#pragma once

// Abstract signature object: one signature to check, with the digests computed over the
// signed data in numbered digest slots and extra byte blocks in numbered
// additional-info slots, both filled by its signer.
//
// Ownership: a single digest is lent (not owned) - the first SetDigest on an empty
// signature stores it so. From the second digest on, all digests live in a map and are
// owned: the destructor releases them. A caller that sets more than one digest hands
// over heap digests, the first one included. Additional-info blocks stay the caller's.

#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/ProcessingResult.h"

#include <map>
#include <memory>
#include <string>

class DigestBase;

class Signature : public Base
{
public:
    Signature();
    ~Signature() override;
    Signature(const Signature&) = delete;
    Signature& operator=(const Signature&) = delete;

    virtual ProcessingResult Verify(std::string& text) const = 0;
    // With the certificate-chain flag; the base form throws NotImplementedException.
    virtual ProcessingResult Verify(bool checkChain, std::string& text) const;
    virtual void Sign(soapWrap::Binary* output, const soapWrap::Binary* input,
        std::string& text) = 0;
    virtual soapWrap::HashAlgorithm GetHashAlgorithm() = 0;
    // 1: RSA, the library's one public-key algorithm.
    virtual int GetPublicKeyAlgorithm() const;
    virtual void UpdateDigests();

    void SetDigest(int slot, DigestBase* digest);
    // Replaces (and releases) the single digest; throws NotImplementedException when
    // several digests are held.
    void ReplaceDigest(int slot, DigestBase* digest);
    DigestBase* GetDigest(int slot) const;
    void SetAdditionalInfo(int slot, soapWrap::Binary* info);
    soapWrap::Binary* GetAdditionalInfo(int slot) const;
    // 256 for RSA.
    unsigned int GetSignedHashSize() const;

private:
    std::unique_ptr<std::map<int, DigestBase* const>> m_digests;
    DigestBase* m_singleDigest = nullptr;
    int m_singleDigestSlot = 0;
    std::map<int, soapWrap::Binary* const> m_additionalInfo;
};

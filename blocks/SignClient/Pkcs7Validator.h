#pragma once

// Decides whether a DER PKCS#7 signed-data object is a valid signature over a digest the
// caller computed: the signed message-digest attribute, each signer's RSA signature
// (with the certificate carried in the signature) and, when asked, each signer
// certificate's chain to the process-wide trust store.

#include "blocks/SignClient/BaseTypes.h"

#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <string>

class DigestBase;
class MessageDescription;

namespace pkcs7internal {

// A digest held by the validator: bytes (array new, owned), length, algorithm.
struct DigestRecord
{
    DigestRecord(const unsigned char* data, unsigned long size,
        soapWrap::HashAlgorithm hashAlgorithm);
    ~DigestRecord();
    DigestRecord(const DigestRecord&) = delete;
    DigestRecord& operator=(const DigestRecord&) = delete;

    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    soapWrap::HashAlgorithm algorithm = soapWrap::SHA1;
    std::string text;
};

class Pkcs7Validator
{
public:
    Pkcs7Validator();
    // Decodes the signature (kept by pointer, not owned). Throws
    // InvalidFileStructureException "Cannot read pkcs7 data", Pkcs7InnerException
    // "Pkcs7 is corrupted:<OpenSSL text>" or Pkcs7NotSignedException "Data provided is
    // not a signature".
    explicit Pkcs7Validator(soapWrap::Binary* signature);
    Pkcs7Validator(const Pkcs7Validator&) = delete;
    Pkcs7Validator& operator=(const Pkcs7Validator&) = delete;

    virtual void CalculateMessageDigest() = 0;
    virtual ~Pkcs7Validator();
    // True when every signer's digest attribute and RSA signature verify and, with
    // checkChain, every signer certificate chains to the trust store. A clean failure is
    // false (text explains an RSA or key-usage failure); structural problems throw.
    virtual bool Verify(soapWrap::Binary* hash, bool checkChain, std::string& text);
    virtual bool Verify(soapWrap::Binary* hash, std::string& text);

    bool VerifyHash(soapWrap::Binary* hash, std::string& text);
    bool VerifyCertificate(std::string& text);
    // Embedded content against the calculated digest (true without content).
    bool CompareContentInfo();
    soapWrap::HashAlgorithm GetHashAlgorithm();
    unsigned int GetHashLength() const;
    bool GetHash(unsigned char* buffer, unsigned int& length) const;
    // New reference to the signer's public key (caller frees), or null with a text.
    EVP_PKEY* GetPublicKey(PKCS7_SIGNER_INFO* signerInfo, std::string& text);
    void SetContentInfoAndMessageDescription(DigestBase* digest, soapWrap::Binary* contentInfo,
        MessageDescription* messageDescription);

    // Trust store. The default anchors are the three built-in roots (Apple, Comodo,
    // DigiCert); a file "trusted-roots.pem" beside the running executable replaces them
    // with the certificates it holds, when it and its folder belong to root or the
    // effective user and neither is writable by group or others (a line on standard
    // error says which way it went). The store is built once per process, under a lock
    // that also serialises AddCA; a failed build leaves no store and the next use tries
    // again.
    static X509_STORE* InitializeCA_Store();
    static void AddCA(X509_STORE* store, const char* pem);
    static void AddCA(const char* pem);
    // The process-wide store, built on first use.
    static X509_STORE* GetCA_Store();

    // File name of the trust-anchor file looked for beside the executable.
    static constexpr const char* TrustedRootsFileName = "trusted-roots.pem";

protected:
    STACK_OF(PKCS7_SIGNER_INFO) * Signers() const;
    X509* FindSignerCertificate(PKCS7_SIGNER_INFO* signerInfo) const;

    EVP_PKEY* m_publicKey = nullptr;
    DigestRecord* m_signedContentHash = nullptr;
    DigestRecord* m_messageDigest = nullptr;
    soapWrap::HashAlgorithm m_hashAlgorithm = soapWrap::SHA1;
    PKCS7* m_pkcs7 = nullptr;
    DigestBase* m_calculatedDigest = nullptr;
    soapWrap::Binary* m_signature = nullptr;
    soapWrap::Binary* m_contentInfo = nullptr;
    MessageDescription* m_messageDescription = nullptr;

private:
    bool VerifySigner(PKCS7_SIGNER_INFO* signerInfo, soapWrap::Binary* hash, std::string& text);
    static void AddTrustAnchors(X509_STORE* store, const std::string& pemText,
        const std::string& source);

    static X509_STORE* _CA_Store;
};

// The validator of the detached road: its message digest comes from the caller.
class Pkcs7ValidatorForMacOS : public Pkcs7Validator
{
public:
    using Pkcs7Validator::Pkcs7Validator;
    ~Pkcs7ValidatorForMacOS() override;
    void CalculateMessageDigest() override;
};

} // namespace pkcs7internal

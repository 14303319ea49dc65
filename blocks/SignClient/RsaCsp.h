#pragma once

// RSA signature check over a ready digest. The scheme (PKCS#1 v1.5 or PSS) is chosen by
// looking into the signature: a raw public-key operation whose block opens with
// 00 01 FF FF is checked as v1.5, anything else as PSS (any salt length, MGF1 with the
// same hash). All RSA arithmetic and error texts are OpenSSL's.

#include "blocks/SignClient/BaseTypes.h"
#include "blocks/SignClient/Csp.h"

#include <openssl/types.h>

#include <memory>

class RsaCsp : public Csp
{
public:
    // Unsigned big-endian modulus and public exponent.
    RsaCsp(const unsigned char* modulus, unsigned int modulusLength, const unsigned char* exponent,
        unsigned int exponentLength);
    // Takes ownership of both numbers (also when construction throws).
    RsaCsp(BIGNUM* modulus, BIGNUM* exponent);
    // Adopts the key; the object releases it.
    explicit RsaCsp(RSA* key);
    // Uses the RSA key of a public key; takes a reference of its own, the caller keeps
    // its own. Throws Pkcs7InnerException "Unsupported format of the public key" for a
    // key that is not RSA.
    explicit RsaCsp(EVP_PKEY* key);
    ~RsaCsp() override;

    int Verify(unsigned int nid, const unsigned char* hash, unsigned int hashLength,
        const unsigned char* signature, unsigned int signatureLength) override;
    // RSASSA-PKCS1-v1_5 only.
    virtual int Verify_PKCS1(unsigned int nid, const unsigned char* hash, unsigned int hashLength,
        const unsigned char* signature, unsigned int signatureLength);
    // RSASSA-PSS only; hash must be exactly as long as the algorithm's digest.
    virtual int Verify_PSS(soapWrap::HashAlgorithm algorithm, const unsigned char* hash,
        unsigned int hashLength, const unsigned char* signature, unsigned int signatureLength);

    // The calling thread's OpenSSL error queue as a new zero-terminated array (release
    // with delete[]); empties the queue.
    static char* GetErrorMessage();

    // OpenSSL's account of the last failed verification, or null.
    const char* GetLastError() const { return m_lastError.get(); }
    // After a failed v1.5 check: the signature raised to the public exponent, no
    // padding removed (modulus size bytes); otherwise null.
    const unsigned char* GetRawBlock() const { return m_rawBlock.get(); }
    // Result of the last raw decryption kept in the raw block (-1 on failure).
    int GetRawBlockLength() const { return m_rawBlockLength; }

private:
    // Raw public-key operation without padding into a buffer of the modulus size;
    // returns the number of bytes produced or -1.
    int RawDecrypt(const unsigned char* signature, unsigned int signatureLength,
        unsigned char* buffer) const;
    unsigned int ModulusSize() const;
    void CaptureError();

    RSA* m_key = nullptr;
    std::unique_ptr<char[]> m_lastError;
    std::unique_ptr<unsigned char[]> m_rawBlock;
    int m_rawBlockLength = 0;
};

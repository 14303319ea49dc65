// The one file of the library that uses OpenSSL's low-level RSA interface (deprecated in
// OpenSSL 3): the scheme choice needs the raw public-key operation without padding, and
// the key arrives as an RSA object.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "blocks/SignClient/RsaCsp.h"

#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstring>

namespace {

// PKCS#1 v1.5 block type 1 opening.
const unsigned char kPkcs1Opening[4] = { 0x00, 0x01, 0xFF, 0xFF };
// Salt length taken from the signature itself.
const int kPssSaltFromSignature = -2;

RSA* MakeKey(BIGNUM* modulus, BIGNUM* exponent)
{
    RSA* key = (modulus && exponent) ? RSA_new() : nullptr;
    if (!key || RSA_set0_key(key, modulus, exponent, nullptr) != 1)
    {
        RSA_free(key);
        BN_free(modulus);
        BN_free(exponent);
        throw InternalErrorException("Cannot create RSA public key");
    }
    return key;
}

} // namespace

RsaCsp::RsaCsp(const unsigned char* modulus, unsigned int modulusLength,
    const unsigned char* exponent, unsigned int exponentLength)
    : m_key(MakeKey(BN_bin2bn(modulus, static_cast<int>(modulusLength), nullptr),
        BN_bin2bn(exponent, static_cast<int>(exponentLength), nullptr)))
{
}

RsaCsp::RsaCsp(BIGNUM* modulus, BIGNUM* exponent)
    : m_key(MakeKey(modulus, exponent))
{
}

RsaCsp::RsaCsp(RSA* key)
    : m_key(key)
{
}

RsaCsp::RsaCsp(EVP_PKEY* key)
    : m_key(key ? EVP_PKEY_get1_RSA(key) : nullptr)
{
    if (!m_key)
    {
        ERR_clear_error();
        throw Pkcs7InnerException("Unsupported format of the public key");
    }
}

RsaCsp::~RsaCsp()
{
    RSA_free(m_key);
}

unsigned int RsaCsp::ModulusSize() const
{
    const int size = m_key ? RSA_size(m_key) : 0;
    return size > 0 ? static_cast<unsigned int>(size) : 0;
}

int RsaCsp::RawDecrypt(const unsigned char* signature, unsigned int signatureLength,
    unsigned char* buffer) const
{
    // A signature longer than the modulus cannot be a value below it: refused here
    // rather than handing OpenSSL a count that does not fit its int.
    if (!m_key || !signature || signatureLength == 0)
        return -1;
    if (signatureLength > ModulusSize())
    {
        ERR_raise(ERR_LIB_RSA, RSA_R_DATA_TOO_LARGE_FOR_MODULUS);
        return -1;
    }
    return RSA_public_decrypt(static_cast<int>(signatureLength), signature, buffer, m_key,
        RSA_NO_PADDING);
}

int RsaCsp::Verify(unsigned int nid, const unsigned char* hash, unsigned int hashLength,
    const unsigned char* signature, unsigned int signatureLength)
{
    const unsigned int size = ModulusSize();
    m_rawBlock.reset(new unsigned char[size > 0 ? size : 1]());
    m_rawBlockLength = RawDecrypt(signature, signatureLength, m_rawBlock.get());
    const bool pkcs1 = m_rawBlockLength >= static_cast<int>(sizeof kPkcs1Opening)
        && std::memcmp(m_rawBlock.get(), kPkcs1Opening, sizeof kPkcs1Opening) == 0;
    m_rawBlock.reset();
    if (pkcs1)
        return Verify_PKCS1(nid, hash, hashLength, signature, signatureLength);
    return Verify_PSS(Digest::GetTypeByNid(nid), hash, hashLength, signature, signatureLength);
}

int RsaCsp::Verify_PKCS1(unsigned int nid, const unsigned char* hash, unsigned int hashLength,
    const unsigned char* signature, unsigned int signatureLength)
{
    const int result = (m_key && hash && signature)
        ? RSA_verify(static_cast<int>(nid), hash, hashLength, signature, signatureLength, m_key)
        : 0;
    if (result != 0)
        return result;
    CaptureError();
    // Keep the raw block for inspection.
    const unsigned int size = ModulusSize();
    m_rawBlock.reset(new unsigned char[size > 0 ? size : 1]());
    m_rawBlockLength = RawDecrypt(signature, signatureLength, m_rawBlock.get());
    return 0;
}

int RsaCsp::Verify_PSS(soapWrap::HashAlgorithm algorithm, const unsigned char* hash,
    unsigned int hashLength, const unsigned char* signature, unsigned int signatureLength)
{
    const EVP_MD* md = Digest::GetMd(algorithm);
    const unsigned int size = ModulusSize();
    std::unique_ptr<unsigned char[]> block(new unsigned char[size > 0 ? size : 1]());
    const int decrypted = RawDecrypt(signature, signatureLength, block.get());
    // OpenSSL reads as many hash bytes as the algorithm's digest has: a shorter hash
    // must not be read past its end.
    if (decrypted >= 0 && hash && md
        && hashLength == static_cast<unsigned int>(EVP_MD_get_size(md)))
    {
        const int result =
            RSA_verify_PKCS1_PSS(m_key, hash, md, block.get(), kPssSaltFromSignature);
        if (result != 0)
            return result;
    }
    else if (decrypted >= 0)
    {
        ERR_raise_data(ERR_LIB_RSA, RSA_R_INVALID_DIGEST_LENGTH, "digest length %u", hashLength);
    }
    CaptureError();
    return 0;
}

char* RsaCsp::GetErrorMessage()
{
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
    {
        ERR_clear_error();
        return new char[1]();
    }
    ERR_print_errors(bio);
    char* contents = nullptr;
    const long length = BIO_get_mem_data(bio, &contents);
    char* text = new char[length > 0 ? length + 1 : 1]();
    if (length > 0 && contents)
        std::memcpy(text, contents, static_cast<size_t>(length));
    BIO_free(bio);
    return text;
}

void RsaCsp::CaptureError()
{
    m_lastError.reset(GetErrorMessage());
}

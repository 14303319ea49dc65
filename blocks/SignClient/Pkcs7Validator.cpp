/*
 * Checks PKCS#7 signed data with OpenSSL: the embedded content, the signers' digest attributes and
 * RSA signatures and, on request, their certificate chains. The constructor decodes the bytes,
 * GetHashAlgorithm records the algorithm that later hashing uses, and
 * SetContentInfoAndMessageDescription lends the computed digest; all three come before Verify.
 * m_signedContentHash and m_publicKey are replaced as VerifyHash moves from signer to signer, so
 * afterwards they belong to the last one examined.
 */
#include "blocks/SignClient/Pkcs7Validator.h"

#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/RsaCsp.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include <climits>
#include <cstring>
#include <memory>

namespace pkcs7internal {

namespace {

const char NoSignerInformation[] =
    "Signature is corrupted. Signature does not contain any signer information";
const char NoSignerPublicKey[] = "Signature is corrupted. Cannot get signer certificate public key";
const char ChainFailed[] = "Signature certificate verification failed. ";
// Chosen-prefix collisions make MD5 signatures forgeable.
const char WeakHash[] = "MD5 is not accepted as the hash of a signature.";

struct OpenSslFree
{
    void operator()(unsigned char* p) const { OPENSSL_free(p); }
};

// The octets the signed data carries as its content, or false for a detached signature.
bool EmbeddedContent(PKCS7* pkcs7, const unsigned char*& data, int& length)
{
    PKCS7* inner = pkcs7->d.sign->contents;
    if (!inner || !inner->d.ptr)
        return false;
    // True with data still null means that content is present in a form not read here;
    // CompareContentInfo then rejects it.
    data = nullptr;
    length = 0;
    if (PKCS7_type_is_data(inner))
    {
        data = inner->d.data->data;
        length = inner->d.data->length;
    }
    else if (PKCS7_type_is_other(inner) && inner->d.other && inner->d.other->type != V_ASN1_BOOLEAN
        && inner->d.other->type != V_ASN1_NULL && inner->d.other->type != V_ASN1_OBJECT)
    {
        // BOOLEAN, NULL and OBJECT values sit in other union members and were excluded above, so
        // asn1_string is the member to read here.
        data = inner->d.other->value.asn1_string->data;
        length = inner->d.other->value.asn1_string->length;
    }
    return true;
}

void CheckContentType(PKCS7* pkcs7)
{
    PKCS7* inner = pkcs7->d.sign->contents;
    if (!inner || !inner->type || OBJ_obj2nid(inner->type) == NID_undef)
        throw Pkcs7NotSignedException("No content info identifier found");
}

} // namespace

DigestRecord::DigestRecord(const unsigned char* data, unsigned long size,
    soapWrap::HashAlgorithm hashAlgorithm)
    : bytes(new unsigned char[size > 0 ? size : 1])
    , length(size)
    , algorithm(hashAlgorithm)
{
    // One byte is allocated even for size 0, so bytes is never null. VerifySigner passes a null
    // data together with size 0 when there is no hash, and then nothing is copied.
    if (size > 0)
        std::memcpy(bytes, data, size);
}

DigestRecord::~DigestRecord()
{
    delete[] bytes;
}

Pkcs7Validator::Pkcs7Validator() = default;

Pkcs7Validator::Pkcs7Validator(soapWrap::Binary* signature)
    : m_signature(signature)
{
    // The memory BIO takes an int count; a larger buffer is no signature of ours.
    if (!signature || !signature->data || signature->size > static_cast<unsigned long>(INT_MAX))
        throw InvalidFileStructureException("Cannot read pkcs7 data");
    std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(signature->data,
                                                        static_cast<int>(signature->size)),
        BIO_free);
    if (!input)
        throw InvalidFileStructureException("Cannot read pkcs7 data");
    // Only this decoding's errors may name the failure.
    ERR_clear_error();
    m_pkcs7 = d2i_PKCS7_bio(input.get(), nullptr);
    if (!m_pkcs7)
    {
        char text[500] = {};
        ERR_error_string_n(ERR_get_error(), text, sizeof(text));
        ERR_clear_error();
        throw Pkcs7InnerException(std::string("Pkcs7 is corrupted:") + text);
    }
    // d is a union, so d.sign may be read only once the type is known to be signed data.
    if (OBJ_obj2nid(m_pkcs7->type) != NID_pkcs7_signed || !m_pkcs7->d.sign)
    {
        // The destructor does not run when a constructor throws, so the structure is freed here.
        PKCS7_free(m_pkcs7);
        m_pkcs7 = nullptr;
        throw Pkcs7NotSignedException("Data provided is not a signature");
    }
}

Pkcs7Validator::~Pkcs7Validator()
{
    // All four release calls accept null. The digest, content info and description pointers are
    // borrowed and stay untouched.
    EVP_PKEY_free(m_publicKey);
    delete m_signedContentHash;
    delete m_messageDigest;
    PKCS7_free(m_pkcs7);
}

bool Pkcs7Validator::Verify(soapWrap::Binary* hash, std::string& text)
{
    return Verify(hash, false, text);
}

bool Pkcs7Validator::Verify(soapWrap::Binary* hash, bool checkChain, std::string& text)
{
    CheckContentType(m_pkcs7);
    if (!CompareContentInfo())
        throw Pkcs7NotSignedException(
            "Signature certificate verification failed. ContentInfo mismatch.");
    // The chain is examined only after every signer's hash has passed, so a wrong hash is reported
    // without needing the trust store.
    return VerifyHash(hash, text) && (!checkChain || VerifyCertificate(text));
}

bool Pkcs7Validator::CompareContentInfo()
{
    CheckContentType(m_pkcs7);
    const unsigned char* data = nullptr;
    int length = 0;
    // A detached signature has nothing to compare here; VerifySigner ties the hash to the
    // signature instead.
    if (!EmbeddedContent(m_pkcs7, data, length))
        return true;
    if (!m_calculatedDigest)
        return false;
    const unsigned int digestLength = m_calculatedDigest->GetLength();
    if (!data || length < 0 || static_cast<unsigned int>(length) < digestLength)
        return false;
    // The digest is expected as the last octets of the content. With 70 octets and a 32-byte
    // digest, bytes 38 to 69 are compared; the length test above keeps the start from falling
    // before data.
    return std::memcmp(data + length - digestLength, m_calculatedDigest->GetValue(), digestLength)
        == 0;
}

STACK_OF(PKCS7_SIGNER_INFO) * Pkcs7Validator::Signers() const
{
    return m_pkcs7 ? PKCS7_get_signer_info(m_pkcs7) : nullptr;
}

X509* Pkcs7Validator::FindSignerCertificate(PKCS7_SIGNER_INFO* signerInfo) const
{
    if (!signerInfo->issuer_and_serial)
        return nullptr;
    // The result is borrowed from the embedded certificates, so callers do not free it. Null means
    // that no certificate has this issuer and serial number.
    return X509_find_by_issuer_and_serial(m_pkcs7->d.sign->cert,
        signerInfo->issuer_and_serial->issuer, signerInfo->issuer_and_serial->serial);
}

bool Pkcs7Validator::VerifyHash(soapWrap::Binary* hash, std::string& text)
{
    // A subclass may compute m_messageDigest in this call. When it does not, the caller's hash is
    // copied, and the copy stays for later calls, so checking against a different hash needs a new
    // validator.
    CalculateMessageDigest();
    if (!m_messageDigest)
    {
        if (!hash || (!hash->data && hash->size > 0))
            throw Pkcs7InnerException("The signature does not contain digest information");
        m_messageDigest = new DigestRecord(hash->data, hash->size, m_hashAlgorithm);
    }
    STACK_OF(PKCS7_SIGNER_INFO)* signers = Signers();
    // An empty list must fail, because the loop below would otherwise accept a signature without
    // signers.
    if (!signers || sk_PKCS7_SIGNER_INFO_num(signers) <= 0)
        throw InvalidFileStructureException(NoSignerInformation);
    for (int i = 0; i < sk_PKCS7_SIGNER_INFO_num(signers); ++i)
    {
        if (!VerifySigner(sk_PKCS7_SIGNER_INFO_value(signers, i), hash, text))
            return false;
    }
    return true;
}

bool Pkcs7Validator::VerifySigner(PKCS7_SIGNER_INFO* signerInfo, soapWrap::Binary* hash,
    std::string& text)
{
    int digestNid = 0;
    // With authenticated attributes, the RSA signature covers them and they carry the content
    // digest, so both links are checked. A missing list counts as -1 and takes the other branch.
    if (sk_X509_ATTRIBUTE_num(signerInfo->auth_attr) > 0)
    {
        ASN1_OCTET_STRING* signedDigest = PKCS7_digest_from_attributes(signerInfo->auth_attr);
        if (!signedDigest)
            throw InvalidFileStructureException(
                "Signature is corrupted. Authenticated attributes do not contain message digest");
        if (signedDigest->length < 0
            || static_cast<unsigned long>(signedDigest->length) != m_messageDigest->length
            || std::memcmp(signedDigest->data, m_messageDigest->bytes, m_messageDigest->length)
                != 0)
            throw DigestMismatchException("Signature is corrupted. Message digest mismatch");
        unsigned char* encoded = nullptr;
        // The attributes are stored under an implicit context tag but are signed as a plain SET
        // OF, and PKCS7_ATTR_VERIFY encodes them in that form. Hashing the stored encoding would
        // give a different value and the RSA check would fail.
        const int encodedLength =
            ASN1_item_i2d(reinterpret_cast<ASN1_VALUE*>(signerInfo->auth_attr), &encoded,
                ASN1_ITEM_rptr(PKCS7_ATTR_VERIFY));
        std::unique_ptr<unsigned char, OpenSslFree> encodedOwner(encoded);
        if (encodedLength <= 0 || !encoded)
            throw Pkcs7InnerException("Authenticated attributes hash cannot be calculated");
        digestNid = OBJ_obj2nid(signerInfo->digest_alg->algorithm);
        Digest attributesDigest(m_hashAlgorithm);
        attributesDigest.Update(encoded, static_cast<unsigned long>(encodedLength));
        delete m_signedContentHash;
        // Cleared before the allocation, so the destructor does not free the old record a second
        // time if new throws.
        m_signedContentHash = nullptr;
        m_signedContentHash = new DigestRecord(attributesDigest.GetValue(),
            attributesDigest.GetLength(), m_hashAlgorithm);
    }
    else
    {
        // Without attributes the RSA signature covers the content hash directly, so the caller's
        // hash becomes the signed hash.
        digestNid = Digest::GetNID(m_hashAlgorithm);
        delete m_signedContentHash;
        m_signedContentHash = nullptr;
        m_signedContentHash =
            new DigestRecord(hash ? hash->data : nullptr, hash ? hash->size : 0, m_hashAlgorithm);
    }

    // Both are tested because this signer's own algorithm can differ from the one recorded from
    // the first signer.
    if (digestNid == NID_md5 || m_hashAlgorithm == soapWrap::MD5)
    {
        text = WeakHash;
        return false;
    }

    X509* certificate = FindSignerCertificate(signerInfo);
    // Releases the key of the previous signer; the null keeps the destructor from freeing it again
    // if a throw follows.
    EVP_PKEY_free(m_publicKey);
    m_publicKey = nullptr;
    if (!certificate)
    {
        text = "Signature does not contain certificate info";
        throw InvalidFileStructureException(NoSignerPublicKey);
    }
    m_publicKey = X509_get_pubkey(certificate);
    if (!m_publicKey)
    {
        ERR_clear_error();
        text = "Certificate does not contain public key";
        throw InvalidFileStructureException(NoSignerPublicKey);
    }
    ASN1_OCTET_STRING* encryptedDigest = signerInfo->enc_digest;
    if (!encryptedDigest || !encryptedDigest->data || encryptedDigest->length <= 0)
        throw InvalidFileStructureException(
            "Signature is corrupted. Cannot locate encrypted digest");
    if (EVP_PKEY_get_base_id(m_publicKey) != EVP_PKEY_RSA)
        throw Pkcs7InnerException("Unsupported format of the public key");
    if (m_signedContentHash->length > UINT_MAX)
        throw Pkcs7InnerException("The signature does not contain digest information");

    RsaCsp rsa(m_publicKey);
    const int verified = rsa.Verify(static_cast<unsigned int>(digestNid),
        m_signedContentHash->bytes, static_cast<unsigned int>(m_signedContentHash->length),
        encryptedDigest->data, static_cast<unsigned int>(encryptedDigest->length));
    ERR_clear_error();
    if (verified != 1)
    {
        text = "RSA signature is not valid.";
        return false;
    }
    return true;
}

bool Pkcs7Validator::VerifyCertificate(std::string& text)
{
    X509_STORE* store = GetCA_Store();
    STACK_OF(PKCS7_SIGNER_INFO)* signers = Signers();
    if (!signers || sk_PKCS7_SIGNER_INFO_num(signers) <= 0)
        throw Pkcs7InnerException(std::string(ChainFailed) + NoSignerInformation);
    for (int i = 0; i < sk_PKCS7_SIGNER_INFO_num(signers); ++i)
    {
        X509* certificate = FindSignerCertificate(sk_PKCS7_SIGNER_INFO_value(signers, i));
        if (!certificate)
            throw Pkcs7InnerException(
                std::string(ChainFailed) + "Signature does not contain certificate information");
        std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)>
            context(X509_STORE_CTX_new(), X509_STORE_CTX_free);
        if (!context)
            throw Pkcs7InnerException(
                std::string(ChainFailed) + "Cannot cretate X509_STORE_CTX object");
        // The embedded certificates are passed as untrusted: they can fill in intermediates, but
        // the chain has to end at an anchor from the store.
        if (X509_STORE_CTX_init(context.get(), store, certificate, m_pkcs7->d.sign->cert) != 1)
            throw Pkcs7InnerException(
                std::string(ChainFailed) + "Cannot initialize X509_STORE_CTX object");
        // Signatures outlive their certificates: validity periods are not checked.
        X509_VERIFY_PARAM_set_flags(X509_STORE_CTX_get0_param(context.get()),
            X509_V_FLAG_NO_CHECK_TIME);
        // A negative result means the check could not be carried out and throws; 0 means that no
        // acceptable chain was found and gives false.
        const int result = X509_verify_cert(context.get());
        if (result < 0)
        {
            const int error = X509_STORE_CTX_get_error(context.get());
            ERR_clear_error();
            throw Pkcs7InnerException(
                std::string(ChainFailed) + X509_verify_cert_error_string(error));
        }
        ERR_clear_error();
        if (result == 0)
            return false;
        // A signer certificate that names its uses must name code signing.
        if ((X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE) != 0
            && (X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN) == 0)
        {
            text = "Signer certificate is not valid for code signing.";
            return false;
        }
    }
    return true;
}

soapWrap::HashAlgorithm Pkcs7Validator::GetHashAlgorithm()
{
    STACK_OF(PKCS7_SIGNER_INFO)* signers = Signers();
    if (!signers || sk_PKCS7_SIGNER_INFO_num(signers) <= 0)
        throw InvalidFileStructureException(NoSignerInformation);
    PKCS7_SIGNER_INFO* first = sk_PKCS7_SIGNER_INFO_value(signers, 0);
    const int nid = first->digest_alg ? OBJ_obj2nid(first->digest_alg->algorithm) : NID_undef;
    // Remembered for VerifySigner, which hashes the authenticated attributes with it, so this must
    // run before Verify. The first signer alone decides; a missing digest_alg is looked up as
    // NID_undef.
    m_hashAlgorithm = Digest::GetTypeByNid(static_cast<unsigned int>(nid));
    return m_hashAlgorithm;
}

unsigned int Pkcs7Validator::GetHashLength() const
{
    if (!m_signedContentHash)
        throw Pkcs7InnerException("The signature does not contain digest information");
    return static_cast<unsigned int>(m_signedContentHash->length);
}

bool Pkcs7Validator::GetHash(unsigned char* buffer, unsigned int& length) const
{
    if (!m_signedContentHash || m_signedContentHash->length == 0)
        return false;
    // length is the buffer size on entry and the hash size on return. A buffer of 20 for a 32-byte
    // hash throws before anything is copied.
    if (length < m_signedContentHash->length)
        throw OutOfRangeException("Too small buffer is allocated for hash");
    std::memcpy(buffer, m_signedContentHash->bytes, m_signedContentHash->length);
    length = static_cast<unsigned int>(m_signedContentHash->length);
    return true;
}

EVP_PKEY* Pkcs7Validator::GetPublicKey(PKCS7_SIGNER_INFO* signerInfo, std::string& text)
{
    X509* certificate = signerInfo ? FindSignerCertificate(signerInfo) : nullptr;
    if (!certificate)
    {
        text = "Signature does not contain certificate info";
        return nullptr;
    }
    // X509_get_pubkey returns a new reference, which the caller must release with EVP_PKEY_free.
    // Failures here give null and a text, where VerifySigner throws.
    EVP_PKEY* key = X509_get_pubkey(certificate);
    if (!key)
    {
        ERR_clear_error();
        text = "Certificate does not contain public key";
    }
    return key;
}

void Pkcs7Validator::SetContentInfoAndMessageDescription(DigestBase* digest,
    soapWrap::Binary* contentInfo, MessageDescription* messageDescription)
{
    // All three are kept by pointer and must stay valid while Verify may use them. A signature
    // with embedded content cannot pass without the digest.
    m_calculatedDigest = digest;
    m_contentInfo = contentInfo;
    m_messageDescription = messageDescription;
}

Pkcs7ValidatorForMacOS::~Pkcs7ValidatorForMacOS() = default;

// Leaves m_messageDigest unset, so VerifyHash takes the hash passed to Verify.
void Pkcs7ValidatorForMacOS::CalculateMessageDigest() { }

} // namespace pkcs7internal

/*
 * Computes message digests step by step through an OpenSSL EVP context and translates between the
 * library's algorithm values and lengths, NIDs, object identifiers and names. The constructor
 * prepares the context, Update feeds it and GetValue finalises it; after that, Reinitialize must
 * run before new data is fed. Most translations search the kAlgorithms table, while those for
 * object identifiers use switches of their own, so a new algorithm has to be added in both places.
 */
#include "blocks/SignClient/Digest.h"

#include "blocks/SignClient/Exceptions.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace {

struct AlgorithmRow
{
    soapWrap::HashAlgorithm algorithm;
    // Kept as a function pointer, so building the table calls nothing in OpenSSL; the method is
    // fetched when a digest is created or GetMd is called.
    const EVP_MD* (*md)();
    unsigned int length;
    int nid;
    // A second identifier under which GetTypeByNid recognises the same digest; GetNID does not
    // return it.
    int signatureNid;
    const char* name;
};

// One row per digest the library can compute, in enumeration order.
const AlgorithmRow kAlgorithms[] = {
    { soapWrap::SHA1, EVP_sha1, 20, 64, 65, NAME_SHA1 },
    { soapWrap::MD5, EVP_md5, 16, 4, 8, NAME_MD5 },
    { soapWrap::SHA224, EVP_sha224, 28, 675, 671, NAME_SHA224 },
    { soapWrap::SHA256, EVP_sha256, 32, 672, 668, NAME_SHA256 },
    { soapWrap::SHA384, EVP_sha384, 48, 673, 669, NAME_SHA384 },
    { soapWrap::SHA512, EVP_sha512, 64, 674, 670, NAME_SHA512 },
};

// The row of a digest algorithm, or null for PE_HEADER_HASH and undefined values.
const AlgorithmRow* FindRow(soapWrap::HashAlgorithm algorithm)
{
    for (const AlgorithmRow& row : kAlgorithms)
    {
        if (row.algorithm == algorithm)
            return &row;
    }
    return nullptr;
}

// For callers that cannot go on without a row; GetNID and GetName use FindRow directly because
// they report a missing row with other exception types.
const AlgorithmRow& RowOrThrow(soapWrap::HashAlgorithm algorithm)
{
    const AlgorithmRow* row = FindRow(algorithm);
    if (!row)
        throw DigestException("Undefined type of digest");
    return *row;
}

bool SameBytes(const soapWrap::Binary* oid, const unsigned char* bytes, unsigned long size)
{
    // The size is compared first, so memcmp never reads past the shorter of the two.
    return oid->size == size && std::memcmp(oid->data, bytes, size) == 0;
}

} // namespace

Digest::Digest(soapWrap::HashAlgorithm algorithm)
    : DigestBase(algorithm)
{
    // An algorithm without a row throws here, before any context has been allocated.
    m_md = RowOrThrow(algorithm).md();
    if (!m_md)
        throw DigestException("Cannot create " + GetTypeName() + " digest type");
    m_context = EVP_MD_CTX_new();
    if (!m_context)
        throw DigestException("Cannot create " + GetTypeName() + " digest context");
    if (EVP_DigestInit_ex(m_context, m_md, nullptr) != 1)
    {
        // The destructor does not run for an object whose constructor throws, so the context has
        // to be released here.
        EVP_MD_CTX_free(m_context);
        m_context = nullptr;
        throw DigestException("Cannot initialize " + GetTypeName() + " digest context");
    }
}

Digest::~Digest()
{
    EVP_MD_CTX_free(m_context);
    m_context = nullptr;
}

Digest* Digest::Copy() const
{
    // The new object first gets a context of its own, then the running state is copied over it.
    // Both can then be fed independently, for example to hash two messages with a common
    // beginning. The caller owns the copy.
    std::unique_ptr<Digest> copy(new Digest(m_type));
    if (EVP_MD_CTX_copy_ex(copy->m_context, m_context) != 1)
        throw DigestException("Cannot copy " + GetTypeName() + " digest state");
    return copy.release();
}

void Digest::Update(const void* data, unsigned long size)
{
    if (!m_context)
        throw DigestException("Wrong digest context");
    if (EVP_DigestUpdate(m_context, data, size) != 1)
        throw DigestException("Error while " + GetTypeName() + " digest update");
}

unsigned int Digest::GetLength() const
{
    return GetLength(m_type);
}

void Digest::GetValue(unsigned char* buffer)
{
    if (!m_context)
        throw DigestException("Using digest within not initialized context");
    const unsigned int expected = GetLength();
    // EVP_DigestFinal_ex writes the method's full size: finalise into a buffer of the
    // largest digest so that a mismatch is reported instead of overrunning the caller's.
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int written = 0;
    if (EVP_DigestFinal_ex(m_context, value, &written) != 1)
        throw DigestException("Cannot get value of " + GetTypeName() + " digest");
    // Compares OpenSSL's size with the table's, for example 32 for SHA256. The caller sizes its
    // buffer by GetLength, so nothing may be copied unless the two agree.
    if (written != expected)
        throw DigestException("Wrong length of the digest value. Expected: "
            + std::to_string(expected) + ", got: " + std::to_string(written));
    std::memcpy(buffer, value, written);
}

const unsigned char* Digest::GetValue()
{
    // A context can be finalised only once per initialisation, so the first result is kept and
    // later calls return the same array. If finalising throws, m_value stays unset.
    if (m_value)
        return m_value;
    std::unique_ptr<unsigned char[]> value(new unsigned char[GetLength()]);
    GetValue(value.get());
    m_value = value.release();
    return m_value;
}

void Digest::Reinitialize()
{
    // Starts a new message in the existing context with the same method, dropping whatever had
    // been fed before.
    if (!m_context || EVP_DigestInit_ex(m_context, m_md, nullptr) != 1)
        throw DigestException("Cannot initialize " + GetTypeName() + " digest context");
}

const EVP_MD* Digest::GetMd(soapWrap::HashAlgorithm algorithm)
{
    return RowOrThrow(algorithm).md();
}

unsigned int Digest::GetLength(soapWrap::HashAlgorithm algorithm)
{
    return RowOrThrow(algorithm).length;
}

soapWrap::HashAlgorithm Digest::GetTypeByLength(unsigned int length)
{
    // The lengths in the table are all different, so at most one row can match: 20 gives SHA1, 48
    // gives SHA384.
    for (const AlgorithmRow& row : kAlgorithms)
    {
        if (row.length == length)
            return row.algorithm;
    }
    throw DigestException("Incorrect length of digest");
}

int Digest::GetNID(soapWrap::HashAlgorithm algorithm)
{
    const AlgorithmRow* row = FindRow(algorithm);
    if (!row)
        throw NotSupportedFileFormatException(
            "The signature is built on a digest calculated with not supported hash algorithm");
    return row->nid;
}

soapWrap::HashAlgorithm Digest::GetTypeByNid(unsigned int nid)
{
    for (const AlgorithmRow& row : kAlgorithms)
    {
        // Either identifier of a row is accepted: 672 and 668 both give SHA256.
        if (static_cast<unsigned int>(row.nid) == nid
            || static_cast<unsigned int>(row.signatureNid) == nid)
            return row.algorithm;
    }
    throw NotSupportedFileFormatException(
        "Unknown object Numerical Identifier (NID) for hash algorithm");
}

soapWrap::HashAlgorithm Digest::GetTypeByOid(const soapWrap::Binary* oid)
{
    if (oid && oid->data)
    {
        // The size picks the candidates and the bytes decide. A null or empty identifier, or one
        // of unknown size or content, reaches the exception at the end.
        switch (oid->size)
        {
        case sizeof ASN_OBJECT_IDENTIFIER_BYTES_SHA1:
            if (SameBytes(oid, ASN_OBJECT_IDENTIFIER_BYTES_SHA1, oid->size))
                return soapWrap::SHA1;
            break;
        case sizeof ASN_OBJECT_IDENTIFIER_BYTES_SHA256:
            if (SameBytes(oid, ASN_OBJECT_IDENTIFIER_BYTES_SHA256, oid->size))
                return soapWrap::SHA256;
            // The four SHA-2 identifiers have the same size and share this case. The comparison
            // reads oid->size bytes of each array, so an identifier of another size needs its own
            // case.
            if (SameBytes(oid, ASN_OBJECT_IDENTIFIER_BYTES_SHA512, oid->size))
                return soapWrap::SHA512;
            if (SameBytes(oid, ASN_OBJECT_IDENTIFIER_BYTES_SHA384, oid->size))
                return soapWrap::SHA384;
            if (SameBytes(oid, ASN_OBJECT_IDENTIFIER_BYTES_SHA224, oid->size))
                return soapWrap::SHA224;
            break;
        case sizeof ASN_OBJECT_IDENTIFIER_BYTES_MD5:
            if (SameBytes(oid, ASN_OBJECT_IDENTIFIER_BYTES_MD5, oid->size))
                return soapWrap::MD5;
            break;
        default:
            break;
        }
    }
    throw Pkcs7InnerException("Unknown object identifier for hash algorithm");
}

const char* Digest::GetOidString(soapWrap::HashAlgorithm algorithm)
{
    switch (algorithm)
    {
    case soapWrap::SHA1:
        return ASN_OBJECT_IDENTIFIER_SHA1;
    case soapWrap::MD5:
        throw NotImplementedException("Not implemented");
    case soapWrap::SHA224:
        return ASN_OBJECT_IDENTIFIER_SHA224;
    case soapWrap::SHA256:
        return ASN_OBJECT_IDENTIFIER_SHA256;
    case soapWrap::SHA384:
        return ASN_OBJECT_IDENTIFIER_SHA384;
    case soapWrap::SHA512:
        return ASN_OBJECT_IDENTIFIER_SHA512;
    // PE_HEADER_HASH and undefined values leave the switch here and end in the exception below.
    default:
        break;
    }
    throw Pkcs7InnerException("Unknown hash algorithm");
}

const char* Digest::GetName(soapWrap::HashAlgorithm algorithm)
{
    const AlgorithmRow* row = FindRow(algorithm);
    if (!row)
        throw NotSupportedException("Unknown hash algorithm");
    return row->name;
}

/*
 * Checks the Digest class against published answers, its lookup tables in both directions, and the
 * exception thrown for each refused value. The table kCases drives the main test: each row is
 * hashed whole and in pieces, then looked up by length, NID and name. Object identifiers are
 * compared with OpenSSL's own encoding. The last tests cover state: copying a half-fed digest, the
 * cached value, restarting, and feeding large input in blocks.
 */
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/objects.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using soapWrap::HashAlgorithm;

namespace {

std::string Hex(const unsigned char* bytes, unsigned int length)
{
    return Base::DumpBufferToString(bytes, length);
}

// The pointer from GetValue belongs to the local digest, so it is turned into text before the
// digest is destroyed.
std::string DigestOf(HashAlgorithm algorithm, const std::string& message)
{
    Digest digest(algorithm);
    digest.Update(message.data(), message.size());
    return Hex(digest.GetValue(), digest.GetLength());
}

// A value outside the supported algorithms, for the paths that must refuse an unknown enumerator.
const HashAlgorithm kUndefined = static_cast<HashAlgorithm>(7);

// One row per algorithm that can really be calculated. PE_HEADER_HASH is absent because the
// constructor refuses it.
struct AlgorithmCase
{
    HashAlgorithm algorithm;
    unsigned int length;
    // OpenSSL's number for the digest itself, which GetNID returns and EVP_MD_get_type must
    // confirm.
    int nid;
    // A second number that GetTypeByNid maps to the same algorithm. The mapping goes one way only:
    // GetNID gives back nid, never this one.
    unsigned int signatureNid;
    const char* typeName;
    const char* name;
    const char* abc; // FIPS 180 / RFC 1321 answer for "abc"
    const char* empty; // answer for no bytes
};

// The order matters: CachedValueCopyAndRestart takes its SHA-256 answers from kCases[3]. The
// lengths must stay distinct, since GetTypeByLength has to lead from each one back to a single
// algorithm.
const AlgorithmCase kCases[] = {
    { soapWrap::SHA1, 20, 64, 65, "SHA1", "SHA-1", "a9993e364706816aba3e25717850c26c9cd0d89d",
        "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
    { soapWrap::MD5, 16, 4, 8, "MD5", "MD-5", "900150983cd24fb0d6963f7d28e17f72",
        "d41d8cd98f00b204e9800998ecf8427e" },
    { soapWrap::SHA224, 28, 675, 671, "SHA224", "SHA-224",
        "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7",
        "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f" },
    { soapWrap::SHA256, 32, 672, 668, "SHA256", "SHA-256",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { soapWrap::SHA384, 48, 673, 669, "SHA384", "SHA-384",
        "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134"
        "c825a7",
        "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f148"
        "98b95b" },
    { soapWrap::SHA512, 64, 674, 670, "SHA512", "SHA-512",
        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3"
        "feebbd454d4423643ce80e2a9ac94fa54ca49f",
        "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d287"
        "7eec2f63b931bd47417a81a538327af927da3e" },
};

} // namespace

TEST(DigestTest, KnownAnswersAndTablesOfEveryAlgorithm)
{
    for (const AlgorithmCase& c : kCases)
    {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(DigestOf(c.algorithm, "abc"), c.abc);
        EXPECT_EQ(DigestOf(c.algorithm, ""), c.empty);

        // Fed one byte at a time, with empty updates between, the answer is the same.
        Digest pieces(c.algorithm);
        for (char ch : std::string("abc"))
        {
            pieces.Update(&ch, 1);
            // A null pointer is accepted as long as the size is 0, and it leaves the running state
            // unchanged.
            pieces.Update(nullptr, 0);
        }
        // Sized for the longest digest, the 64 bytes of SHA-512. For shorter ones only the first
        // c.length bytes are compared.
        unsigned char value[64] = {};
        pieces.GetValue(value);
        EXPECT_EQ(Hex(value, c.length), c.abc);

        Digest digest(c.algorithm);
        EXPECT_EQ(digest.GetType(), c.algorithm);
        EXPECT_EQ(digest.GetLength(), c.length);
        EXPECT_EQ(Digest::GetLength(c.algorithm), c.length);
        // Two spellings exist side by side: GetTypeName gives SHA256 where GetName gives SHA-256.
        EXPECT_EQ(digest.GetTypeName(), c.typeName);
        EXPECT_STREQ(Digest::GetName(c.algorithm), c.name);
        EXPECT_EQ(Digest::GetTypeByLength(c.length), c.algorithm);
        EXPECT_EQ(Digest::GetNID(c.algorithm), c.nid);
        EXPECT_EQ(Digest::GetTypeByNid(static_cast<unsigned int>(c.nid)), c.algorithm);
        EXPECT_EQ(Digest::GetTypeByNid(c.signatureNid), c.algorithm);
        ASSERT_NE(Digest::GetMd(c.algorithm), nullptr);
        EXPECT_EQ(EVP_MD_get_type(Digest::GetMd(c.algorithm)), c.nid);
    }
}

TEST(DigestTest, ObjectIdentifiers)
{
    struct OidCase
    {
        HashAlgorithm algorithm;
        const unsigned char* bytes;
        unsigned long size;
        const char* dotted;
    };
    // In the encoding the first two numbers share a byte, and large ones take several.
    // 1.3.14.3.2.26 becomes 2B 0E 03 02 1A, five bytes, because 1 * 40 + 3 = 43 = 0x2B. In the MD5
    // identifier 840 takes two bytes and 113549 three, so it has eight.
    const OidCase cases[] = {
        { soapWrap::SHA1, ASN_OBJECT_IDENTIFIER_BYTES_SHA1, 5, "1.3.14.3.2.26" },
        { soapWrap::MD5, ASN_OBJECT_IDENTIFIER_BYTES_MD5, 8, "1.2.840.113549.2.5" },
        { soapWrap::SHA224, ASN_OBJECT_IDENTIFIER_BYTES_SHA224, 9, "2.16.840.1.101.3.4.2.4" },
        { soapWrap::SHA256, ASN_OBJECT_IDENTIFIER_BYTES_SHA256, 9, "2.16.840.1.101.3.4.2.1" },
        { soapWrap::SHA384, ASN_OBJECT_IDENTIFIER_BYTES_SHA384, 9, "2.16.840.1.101.3.4.2.2" },
        { soapWrap::SHA512, ASN_OBJECT_IDENTIFIER_BYTES_SHA512, 9, "2.16.840.1.101.3.4.2.3" },
    };
    for (const OidCase& c : cases)
    {
        SCOPED_TRACE(c.dotted);
        // Binary holds a non-const pointer, hence the cast. It points straight at the constant
        // table, so GetTypeByOid must only read it.
        soapWrap::Binary oid{ const_cast<unsigned char*>(c.bytes), c.size };
        EXPECT_EQ(Digest::GetTypeByOid(&oid), c.algorithm);
        EXPECT_STREQ(Digest(c.algorithm).GetAlgorithmIdentifier(), c.dotted);
        // MD5 is left out because GetOidString throws for it, although GetAlgorithmIdentifier does
        // give its dotted text.
        if (c.algorithm != soapWrap::MD5)
        {
            EXPECT_STREQ(Digest::GetOidString(c.algorithm), c.dotted);
        }
        // The content bytes are the DER encoding of the dotted text.
        ASN1_OBJECT* object = OBJ_txt2obj(c.dotted, 1);
        // The flag 1 makes OpenSSL accept only the numeric form, so its encoding is worked out
        // from the dotted text alone.
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(static_cast<unsigned long>(OBJ_length(object)), c.size);
        EXPECT_EQ(std::memcmp(OBJ_get0_data(object), c.bytes, c.size), 0);
        ASN1_OBJECT_free(object);
    }
}

// The exception class depends on the function and not just on the value. PE_HEADER_HASH gives a
// DigestException from the constructor and GetMd, a NotSupportedFileFormatException from GetNID
// and a Pkcs7InnerException from GetOidString. Callers that catch by class rely on these
// differences.
TEST(DigestTest, RefusedValuesThrowTheirExceptions)
{
    const std::string digestError = "Digest calculation error: ";
    EXPECT_TRUE(ThrowsWithMessage<DigestException>([] { Digest d(soapWrap::PE_HEADER_HASH); },
        digestError + "Undefined type of digest"));
    EXPECT_TRUE(ThrowsWithMessage<DigestException>([] { Digest d(kUndefined); },
        digestError + "Undefined type of digest"));
    EXPECT_TRUE(ThrowsWithMessage<DigestException>([] { Digest::GetMd(soapWrap::PE_HEADER_HASH); },
        digestError + "Undefined type of digest"));
    EXPECT_TRUE(ThrowsWithMessage<DigestException>([] { Digest::GetLength(kUndefined); },
        digestError + "Undefined type of digest"));
    // 24 lies between the valid lengths 20 and 28, and 33 is one above 32, so the lookup must
    // match exactly and not round.
    for (unsigned int length : { 0u, 1u, 24u, 33u, 4096u })
    {
        EXPECT_TRUE(
            ThrowsWithMessage<DigestException>([length] { Digest::GetTypeByLength(length); },
                digestError + "Incorrect length of digest"));
    }
    EXPECT_TRUE(ThrowsWithMessage<NotSupportedFileFormatException>(
        [] { Digest::GetNID(soapWrap::PE_HEADER_HASH); },
        "File operation error: File format is not supported: "
        "The signature is built on a digest calculated with not supported hash algorithm"));
    // Several of these are neighbours of valid numbers: 66 follows 65, 676 follows 675, and 6 lies
    // between 4 and 8. The last is what -1 becomes when converted to unsigned.
    for (unsigned int nid : { 0u, 6u, 66u, 676u, 1096u, 0xFFFFFFFFu })
    {
        EXPECT_TRUE(
            ThrowsWithMessage<NotSupportedFileFormatException>([nid] { Digest::GetTypeByNid(nid); },
                "File operation error: File format is not supported: "
                "Unknown object Numerical Identifier (NID) for hash algorithm"));
    }
    EXPECT_TRUE(
        ThrowsWithMessage<NotImplementedException>([] { Digest::GetOidString(soapWrap::MD5); },
            "Not implemented: Not implemented"));
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>(
        [] { Digest::GetOidString(soapWrap::PE_HEADER_HASH); },
        "Error during processing PKCS7 structure: Unknown hash algorithm"));
    EXPECT_TRUE(ThrowsWithMessage<NotSupportedException>([] { Digest::GetName(kUndefined); },
        "Unknown hash algorithm"));
}

TEST(DigestTest, UnknownObjectIdentifiersAreRefused)
{
    // Wrong sizes, near misses of each size, and no bytes at all.
    const std::vector<std::vector<unsigned char>> cases = {
        {},
        { 0x2B, 0x0E, 0x03, 0x02, 0x1B },
        { 0x2B, 0x0E, 0x03, 0x02, 0x1A, 0x00 },
        { 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x05 },
        { 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x02, 0x04 },
        { 0x60, 0x86, 0x48, 0x01, 0x65, 0x03, 0x04, 0x02, 0x01, 0x00 },
    };
    // The SHA-1 and SHA-256 identifiers with an extra 00 show that a matching prefix is not
    // enough. The others differ from a known identifier only in the last byte, such as 1B in place
    // of SHA-1's 1A.
    for (const auto& bytes : cases)
    {
        std::vector<unsigned char> copy = bytes;
        // The empty case passes a null data pointer with size 0, which must be refused by its size
        // without being read.
        soapWrap::Binary oid{ copy.empty() ? nullptr : copy.data(), copy.size() };
        EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>([&oid] { Digest::GetTypeByOid(&oid); },
            "Error during processing PKCS7 structure: Unknown object identifier for hash "
            "algorithm"))
            << bytes.size() << " bytes";
    }
    // Here the Binary itself is missing, and this too has to end in the exception and not in a
    // null dereference.
    EXPECT_THROW(Digest::GetTypeByOid(nullptr), Pkcs7InnerException);
}

TEST(DigestTest, NameOnlyAlgorithmAndIdentifierOfUndefinedValue)
{
    // PE_HEADER_HASH is a name only; GetTypeName is reached through a digest of another
    // kind, so a small subclass stands in for it.
    struct NameOnly : DigestBase
    {
        explicit NameOnly(HashAlgorithm a)
            : DigestBase(a)
        {
        }
        // The overrides only make the class concrete. The checks below run GetTypeName and
        // GetAlgorithmIdentifier, which come from DigestBase.
        DigestBase* Copy() const override { return nullptr; }
        void Update(const void*, unsigned long) override { }
        unsigned int GetLength() const override { return 0; }
        void GetValue(unsigned char*) override { }
        const unsigned char* GetValue() override { return nullptr; }
    };
    EXPECT_EQ(NameOnly(soapWrap::PE_HEADER_HASH).GetTypeName(), "PE Header Hash");
    EXPECT_TRUE(ThrowsWithMessage<DigestException>([] { NameOnly(kUndefined).GetTypeName(); },
        "Digest calculation error: Undefined type of digest"));
    // The same value that has a type name has no identifier. The text begins in lower case here
    // while GetOidString writes "Unknown", and the comparison is exact.
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>(
        [] { NameOnly(soapWrap::PE_HEADER_HASH).GetAlgorithmIdentifier(); },
        "Error during processing PKCS7 structure: unknown hash algorithm"));
}

TEST(DigestTest, CachedValueCopyAndRestart)
{
    Digest digest(soapWrap::SHA256);
    digest.Update("ab", 2);
    // Copied after "ab", and the caller owns the result. Both digests then get their own "c", so
    // both reach the answer for "abc" only if the copy has a separate running state.
    std::unique_ptr<Digest> copy(digest.Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), soapWrap::SHA256);
    digest.Update("c", 1);
    copy->Update("c", 1);

    const unsigned char* first = digest.GetValue();
    const unsigned char* second = digest.GetValue();
    EXPECT_EQ(first, second) << "the second call must not finalise again";
    EXPECT_EQ(Hex(first, 32), kCases[3].abc);
    EXPECT_EQ(Hex(copy->GetValue(), 32), kCases[3].abc);

    // A spent context needs a restart; the restart keeps the cached value.
    digest.Reinitialize();
    digest.Update("", 0);
    unsigned char value[32];
    // This overload finalises the restarted context, which has seen no bytes, and so gives the
    // empty answer. The overload returning a pointer still hands out the value cached before the
    // restart, so after Reinitialize the two disagree.
    digest.GetValue(value);
    EXPECT_EQ(Hex(value, 32), kCases[3].empty);
    EXPECT_EQ(Hex(digest.GetValue(), 32), kCases[3].abc);
}

TEST(DigestTest, LargeInputInBlocksMatchesOneUpdate)
{
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 131 + 7);
    Digest whole(soapWrap::SHA512);
    whole.Update(data.data(), data.size());
    Digest blocks(soapWrap::SHA512);
    // 200000 bytes make three blocks of 65536 and a last one of 3392. std::min keeps that last
    // update within the data.
    for (size_t offset = 0; offset < data.size(); offset += 65536)
        blocks.Update(data.data() + offset, std::min<size_t>(65536, data.size() - offset));
    EXPECT_EQ(Hex(whole.GetValue(), 64), Hex(blocks.GetValue(), 64));
}

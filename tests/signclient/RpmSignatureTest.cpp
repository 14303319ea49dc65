// The RPM signature header reader over hand-made indexes and over the signature headers
// of real packages, and its header-building helpers.
#include "blocks/SignClient/RpmSignature.h"
#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/CertificateManager.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/RpmSigner.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/RpmTestPackages.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using rpmtest::Layout;
using rpmtest::Packages;

namespace {

// Index entries followed by the store, as the signer hands them over.
struct Buffer
{
    // Each index entry takes 16 bytes in network byte order; the store follows without a gap.
    std::vector<char> bytes;
    // The counts are in host order, unlike the entries in bytes.
    HeaderStructureHeader header;
};

// Entries are given in host order. Their offsets count from the start of the store, not from the
// start of the buffer.
Buffer MakeIndex(const std::vector<SignatureEntry>& entries, const std::string& store)
{
    Buffer buffer;
    buffer.header.entryCount = static_cast<std::uint32_t>(entries.size());
    buffer.header.storeSize = static_cast<std::uint32_t>(store.size());
    for (const SignatureEntry& entry : entries)
    {
        SignatureEntry e{ htonl(entry.tag), htonl(entry.type), htonl(entry.offset),
            htonl(entry.count) };
        const char* raw = reinterpret_cast<const char*>(&e);
        buffer.bytes.insert(buffer.bytes.end(), raw, raw + sizeof(e));
    }
    buffer.bytes.insert(buffer.bytes.end(), store.begin(), store.end());
    return buffer;
}

// Returns a new Digest that the caller must either own or hand to SetDigest.
Digest* DigestOf(soapWrap::HashAlgorithm algorithm, const std::string& data)
{
    Digest* digest = new Digest(algorithm);
    digest->Update(data.data(), data.size());
    return digest;
}

// Gives the text form in which the SHA1 entry keeps its hash; callers append the terminating NUL
// that a string entry needs.
std::string Sha1Hex(const std::string& data)
{
    std::unique_ptr<Digest> digest(DigestOf(soapWrap::SHA1, data));
    return Base::DumpBufferToString(digest->GetValue(), digest->GetLength());
}

// The MD5 entry holds the 16 raw bytes of the hash, not text.
std::string Md5Bytes(const std::string& data)
{
    std::unique_ptr<Digest> digest(DigestOf(soapWrap::MD5, data));
    return std::string(reinterpret_cast<const char*>(digest->GetValue()), 16);
}

// The two hash entries sit behind 300 unrelated ones. A reader that stopped early would miss them,
// and Verify would report an invalid structure instead of NotSigned.
TEST(RpmSignatureTest, LongIndexIsReadToItsLastEntry)
{
    std::string store = Sha1Hex("abc") + '\0';
    const std::uint32_t md5At = static_cast<std::uint32_t>(store.size());
    store += Md5Bytes("abc");
    // The header signature tag has to be the first entry of the index.
    std::vector<SignatureEntry> entries{ { RPMTAG_HEADERSIGNATURES, RPM_BIN_TYPE, 0, 16 } };
    for (int i = 0; i < 300; ++i)
        entries.push_back({ 5000u + i, RPM_INT32_TYPE, 0, 1 });
    entries.push_back({ RPMSIGTAG_SHA1, RPM_STRING_TYPE, 0, 1 });
    entries.push_back({ RPMSIGTAG_MD5, RPM_BIN_TYPE, md5At, 16 });
    Buffer buffer = MakeIndex(entries, store);

    // The constructor converts the index in place, so the buffer has to be writable and is no
    // longer in network order afterwards.
    RpmSignature signature(buffer.bytes.data(), buffer.header);
    EXPECT_FALSE(signature.HasRsaHeaderSignature());
    // One leading entry, 300 fillers and two hash entries make 303, so the MD5 entry has index
    // 302.
    const auto* converted = reinterpret_cast<const SignatureEntry*>(buffer.bytes.data());
    EXPECT_EQ(converted[302].offset, md5At) << "entries are rewritten to host order";
    EXPECT_EQ(converted[302].type, static_cast<std::uint32_t>(RPM_BIN_TYPE));

    // Verify needs its digests set beforehand. The exception must leave the text as it was, which
    // the later comparison with "unchanged" also covers.
    std::string text = "unchanged";
    EXPECT_TRUE(ThrowsWithMessage<InternalErrorException>([&] { signature.Verify(text); },
        "Digest object is NULL"));
    // Slot 0 is compared with the SHA1 header hash and slot 3 with the MD5 hash. Both match here,
    // so the only thing lacking is a signature, and that is a result rather than an error.
    signature.SetDigest(0, DigestOf(soapWrap::SHA1, "abc"));
    signature.SetDigest(3, DigestOf(soapWrap::MD5, "abc"));
    EXPECT_EQ(signature.Verify(text), ProcessingResult::NotSigned);
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(ThrowsWithMessage<NotDefinedException>([&] { signature.GetHashAlgorithm(); },
        "There are no PGP signatures."));
}

TEST(RpmSignatureTest, MissingDigestEntriesAreAnInvalidStructure)
{
    // Both cases share this store. In "no SHA1" the MD5 entry points at the hash text, which is
    // not the MD5 of "abc"; the missing SHA1 entry must be reported before that mismatch matters.
    const std::string sha1 = Sha1Hex("abc") + '\0';
    const struct
    {
        const char* name;
        std::vector<SignatureEntry> entries;
        std::string text;
    } cases[] = {
        { "no SHA1",
            { { RPMTAG_HEADERSIGNATURES, RPM_BIN_TYPE, 0, 16 },
                { RPMSIGTAG_MD5, RPM_BIN_TYPE, 0, 16 } },
            "The package does not contain SHA1 header hash" },
        { "no MD5",
            { { RPMTAG_HEADERSIGNATURES, RPM_BIN_TYPE, 0, 16 },
                { RPMSIGTAG_SHA1, RPM_STRING_TYPE, 0, 1 } },
            "The package does not contain MD5 hash" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Buffer buffer = MakeIndex(c.entries, sha1);
        RpmSignature signature(buffer.bytes.data(), buffer.header);
        // Digests are supplied in both cases, since without them Verify throws before it can
        // report a missing entry.
        signature.SetDigest(0, DigestOf(soapWrap::SHA1, "abc"));
        signature.SetDigest(3, DigestOf(soapWrap::MD5, "abc"));
        std::string text;
        EXPECT_EQ(signature.Verify(text), ProcessingResult::InvalidStructure);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RpmSignatureTest, SignAndUpdateDigestsDoNotSign)
{
    // The smallest index used here: just the leading header signature entry with 16 zero bytes of
    // store.
    Buffer buffer =
        MakeIndex({ { RPMTAG_HEADERSIGNATURES, RPM_BIN_TYPE, 0, 16 } }, std::string(16, '\0'));
    RpmSignature signature(buffer.bytes.data(), buffer.header);
    std::string text = "unchanged";
    // Sign must accept null arguments and leave the text alone, whereas UpdateDigests throws
    // because there is no RSA signature object.
    signature.Sign(nullptr, nullptr, text);
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(ThrowsWithMessage<NotInitializedException>([&] { signature.UpdateDigests(); },
        "Use of a non initialized object: RSA signature object is not initialized"));
    EXPECT_FALSE(signature.HasRsaHeaderSignature());
}

TEST(RpmSignatureTest, HeaderBuildingHelpers)
{
    const struct
    {
        // BoundaryAlign rounds the offset up to a multiple of the type's size and returns the
        // padding added: an 8-byte integer at 17 moves to 24, adding 7. Strings need no alignment,
        // and an offset already on a boundary stays put.
        RpmDataType type;
        unsigned int offset;
        unsigned int aligned;
        unsigned int added;
    } aligns[] = {
        { RPM_INT32_TYPE, 5, 8, 3 },
        { RPM_INT16_TYPE, 5, 6, 1 },
        { RPM_INT64_TYPE, 16, 16, 0 },
        { RPM_INT64_TYPE, 17, 24, 7 },
        { RPM_STRING_TYPE, 5, 5, 0 },
        { RPM_INT32_TYPE, 8, 8, 0 },
    };
    for (const auto& a : aligns)
    {
        // The offset is both input and output, so each case works on its own copy.
        unsigned int offset = a.offset;
        EXPECT_EQ(RpmSignature::BoundaryAlign(a.type, offset), a.added);
        EXPECT_EQ(offset, a.aligned);
    }

    // The array holds four bytes with its NUL. A string's size comes from its text plus the
    // terminator, a binary's from the count alone, and an integer's from its type even when the
    // count is 3.
    unsigned char abc[] = "abc";
    EXPECT_EQ(RpmSignature::GetEntryStorageSize(RPM_STRING_TYPE, abc, 1), 4u);
    EXPECT_EQ(RpmSignature::GetEntryStorageSize(RPM_BIN_TYPE, abc, 20), 20u);
    EXPECT_EQ(RpmSignature::GetEntryStorageSize(RPM_INT32_TYPE, abc, 3), 4u);
    EXPECT_EQ(RpmSignature::GetEntryStorageSize(RPM_INT64_TYPE, abc, 3), 8u);
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>(
        [&] { RpmSignature::GetEntryStorageSize(RPM_INT16_TYPE, abc, 1); },
        "Not implemented: GetEntryStorageSize() is not implemented for data type = 3"));

    SignatureEntry entry;
    // The tag is passed in network order already, while the function converts type, offset and
    // count itself. Passing the tag in host order would store it reversed on a little-endian
    // machine.
    RpmSignature::CreateHeaderEntry(&entry, htonl(RPMSIGTAG_MD5), RPM_BIN_TYPE, 16, 20);
    // Four big-endian words: tag 1004 (0x3EC), type 7, offset 16 (0x10) and count 20 (0x14).
    const unsigned char expected[16] = { 0, 0, 0x03, 0xEC, 0, 0, 0, 7, 0, 0, 0, 0x10, 0, 0, 0,
        0x14 };
    EXPECT_EQ(std::memcmp(&entry, expected, sizeof(expected)), 0);

    unsigned char store[16] = {};
    // For strings and integers the size is an output, so the 99 must be overwritten with 4.
    unsigned int size = 99;
    RpmSignature::CreateStorage(RPM_STRING_TYPE, store, abc, size);
    EXPECT_EQ(size, 4u);
    EXPECT_STREQ(reinterpret_cast<char*>(store), "abc");
    // Integer bytes are copied as they stand, without a byte swap, so the caller has to supply
    // them in the order wanted in the store.
    unsigned char number[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    RpmSignature::CreateStorage(RPM_INT32_TYPE, store, number, size);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(store, number, 4), 0);
    // For binary data the size is an input: the three bytes 6, 7 and 8 go to store[8] to
    // store[10].
    size = 3;
    RpmSignature::CreateStorage(RPM_BIN_TYPE, store + 8, number + 5, size);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(store[10], 8);
}

// The signature header of signed.rpm with extra tag 1002 entries that point at the
// header-only signature (valid RSA, wrong data for header and payload), placed before the
// package's own 1002 entry; kept: whether the package's own one stays.
struct Rebuilt
{
    std::vector<char> bytes;
    HeaderStructureHeader header;
};

Rebuilt WithForeignPayloadSignatures(const QByteArray& package, int extra, bool keepOwn,
    bool keepRsa = true)
{
    const Layout layout = rpmtest::LayoutOf(package);
    const int rsa = layout.FindTag(package, RPMSIGTAG_RSA);
    const int own = layout.FindTag(package, RPMSIGTAG_PGP);
    std::vector<char> entries;
    for (std::uint32_t i = 0; i < layout.signatureEntries; ++i)
    {
        // Entry gives the position of an index entry counted from the start of the package file.
        const char* entry = package.constData() + Layout::Entry(static_cast<int>(i));
        if (static_cast<int>(i) == rsa && !keepRsa)
            continue;
        if (static_cast<int>(i) == own)
        {
            for (int k = 0; k < extra; ++k)
            {
                // The copy is read from the package, so it works even if the RSA entry is left out
                // of the result. Only the tag changes; type, offset and count still lead to the
                // same signature bytes in the store.
                std::vector<char> copy(package.constData() + Layout::Entry(rsa),
                    package.constData() + Layout::Entry(rsa) + 16);
                const std::uint32_t tag = htonl(RPMSIGTAG_PGP);
                std::memcpy(copy.data(), &tag, 4);
                entries.insert(entries.end(), copy.begin(), copy.end());
            }
            // The check comes after the copies are added, so they take the own entry's place when
            // it is dropped.
            if (!keepOwn)
                continue;
        }
        entries.insert(entries.end(), entry, entry + 16);
    }
    Rebuilt rebuilt;
    rebuilt.bytes = entries;
    // The store is taken over whole and unchanged. Entry offsets are relative to it, so they stay
    // valid however many entries were added or dropped.
    rebuilt.bytes.insert(rebuilt.bytes.end(), package.constData() + layout.signatureStoreOffset,
        package.constData() + layout.signatureStoreOffset + layout.signatureStore);
    rebuilt.header.entryCount = static_cast<std::uint32_t>(entries.size() / 16);
    rebuilt.header.storeSize = layout.signatureStore;
    return rebuilt;
}

TEST(RpmSignatureTest, EveryPayloadSignatureIsTriedAndOneSuffices)
{
    Packages& rpms = Packages::Get();
    ASSERT_TRUE(rpms.IsValid());
    // The key file path is state of a shared instance, so it has to be set before Verify looks for
    // the key.
    CertificateManager::GetInstance()->SetPgpPublicKeyFilePath(rpms.KeyFile().toStdString());
    const QByteArray package = rpms.Bytes("signed.rpm");
    // Each failed attempt puts one message before the existing text and one after it. Two failures
    // around "unchanged" therefore give two prefixes and two suffixes.
    const std::string invalid = "RSA signature is not valid. ";
    const std::string mismatch = " Digest does not correspond to the signature";
    const struct
    {
        // A failed attempt leaves its messages in the text even when a later signature makes the
        // result Signed. Without the RSA header signature the result is NotSigned, although a
        // payload signature is present.
        const char* name;
        int extra;
        bool keepOwn;
        bool keepRsa;
        ProcessingResult result;
        std::string text;
    } cases[] = {
        { "own only", 0, true, true, ProcessingResult::Signed, "unchanged" },
        { "invalid, then valid", 1, true, true, ProcessingResult::Signed,
            invalid + "unchanged" + mismatch },
        { "two invalid", 2, false, true, ProcessingResult::InvalidSignature,
            "PGP signature is not valid: " + invalid + invalid + "unchanged" + mismatch
                + mismatch },
        { "no RSA header signature", 0, true, false, ProcessingResult::NotSigned, "unchanged" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rebuilt rebuilt = WithForeignPayloadSignatures(package, c.extra, c.keepOwn, c.keepRsa);
        RpmSignature signature(rebuilt.bytes.data(), rebuilt.header);
        EXPECT_EQ(signature.GetPgpSignatureCount(),
            static_cast<std::size_t>(c.extra + (c.keepOwn ? 1 : 0)));
        EXPECT_EQ(signature.HasRsaHeaderSignature(), c.keepRsa);
        // The signer serves only to compute digests over the real file. They match the package's
        // own signatures, so any failure comes from the rebuilt index.
        RpmSigner signer;
        signer.SetInputFile(new FileHelper(rpms.Package("signed.rpm").toStdString()));
        // The rebuilt index has a different length from the one in the file, so the main header
        // offset is taken from the package's layout.
        signer.PassDigestsToSignature(&signature,
            static_cast<unsigned long>(rpmtest::LayoutOf(package).mainHeaderOffset), false);
        std::string text = "unchanged";
        EXPECT_EQ(signature.Verify(text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

} // namespace

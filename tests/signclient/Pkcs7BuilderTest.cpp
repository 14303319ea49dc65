// The PKCS#7 builder: template parsing and checks, DER length patching, the macOS
// attributes and their hash, assembly; and a real detached signature built from a
// SignedData template, signed with a test key and accepted by the library's own check
// and by the openssl command-line tool.
#include "blocks/SignClient/Pkcs7Builder.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/LinuxDetachedSigner.h"
#include "blocks/SignClient/Pkcs7Validator.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/support/TestPki.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using pkcs7internal::Pkcs7BuilderForJar;
using pkcs7internal::Pkcs7BuilderForMacOS;
using TarvoInstaller::Test::ReadAll;
using TarvoInstaller::Test::TestPki;
using TarvoInstaller::Test::WriteAll;
using Bytes = std::vector<unsigned char>;

namespace {

// Big-endian, as the template stores its numbers. Higher bits are dropped silently, so positions
// and sizes must stay below 65536.
void Put16(Bytes& out, unsigned int value)
{
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// One stretch of the template data. The stretches follow each other without gaps, and their sizes
// must add up to the data, or the builder refuses the template.
struct Block
{
    unsigned int size;
    // Offsets of DER length fields in the template data, innermost element first, that grow when
    // the part belonging to this block is inserted.
    std::vector<unsigned int> positions;
};

// The serialised template: hash position, seven blocks, data.
Bytes MakeTemplate(unsigned int hashPosition, const std::vector<Block>& blocks, const Bytes& data)
{
    Bytes out;
    Put16(out, hashPosition);
    for (const Block& block : blocks)
    {
        Put16(out, block.size);
        // The count has a single octet, so a list can hold at most 255 positions.
        out.push_back(static_cast<unsigned char>(block.positions.size()));
        for (unsigned int position : block.positions)
            Put16(out, position);
    }
    Put16(out, static_cast<unsigned int>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A view without ownership: it goes stale when the vector is resized or destroyed, and its data
// must not be deleted.
soapWrap::Binary View(Bytes& bytes)
{
    soapWrap::Binary view;
    view.data = bytes.data();
    view.size = bytes.size();
    return view;
}

// Certificates for the builder: it takes over an array new block.
soapWrap::Binary NewBlock(const Bytes& bytes)
{
    soapWrap::Binary block;
    // The tests do not free this array again; a View in its place would let the builder delete
    // memory that belongs to a vector.
    block.data = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), block.data);
    block.size = bytes.size();
    return block;
}

// DumpSignature allocates the array and the caller frees it; the length has to be asked for
// separately with GetSignatureSize.
Bytes Dump(pkcs7internal::Pkcs7Builder& builder)
{
    unsigned char* out = nullptr;
    builder.DumpSignature(&out);
    Bytes bytes(out, out + builder.GetSignatureSize());
    delete[] out;
    return bytes;
}

// A template of one length field per list entry, all in block 0 except a trailing
// 4-byte placeholder (04 02 xx xx) in block 6; certificates are inserted after block 2.
struct LengthCase
{
    const char* name;
    Bytes data; // template data
    std::vector<unsigned int> list; // positions patched by the certificates
    unsigned int certificates; // bytes inserted
    Bytes patched; // template data afterwards
};

// A DER length below 0x80 takes one octet, up to 0xFF two (81 xx) and up to 0xFFFF three (82 xx
// xx). The rows step over these limits: 0x70 + 0x20 = 0x90 needs 81 90 and 0xF0 + 0x20 = 0x110
// needs 82 01 10, while 0x100 + 0x20 stays within its three octets.
TEST(Pkcs7BuilderTest, LengthFieldsArePatchedInPlaceOrGrown)
{
    const Bytes tail = { 0x04, 0x02, 0x00, 0x00 };
    // In the nested row the list { 3, 1 } runs from the inside out. The inner 0x7E + 2 = 0x80
    // becomes 81 80, one octet more, and the outer length must take that in: 0x7F + 2 + 1 = 0x82.
    // Patched the other way round, the outer length would come out as 0x81, one short.
    const LengthCase cases[] = {
        { "short-stays-short", { 0x30, 0x05 }, { 1 }, 10, { 0x30, 0x0F } },
        { "short-grows", { 0x30, 0x70 }, { 1 }, 0x20, { 0x30, 0x81, 0x90 } },
        { "long-grows", { 0x30, 0x81, 0xF0 }, { 1 }, 0x20, { 0x30, 0x82, 0x01, 0x10 } },
        { "long-in-place", { 0x30, 0x82, 0x01, 0x00 }, { 1 }, 0x20, { 0x30, 0x82, 0x01, 0x20 } },
        // The outer field grows by the data and by the octet the inner field gained.
        { "nested", { 0x30, 0x7F, 0x30, 0x7E }, { 3, 1 }, 2,
            { 0x30, 0x81, 0x82, 0x30, 0x81, 0x80 } },
    };
    for (const LengthCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes data = c.data;
        data.insert(data.end(), tail.begin(), tail.end());
        const unsigned int head = static_cast<unsigned int>(c.data.size());
        // The list sits in block 2 although the fields it points to lie in block 0: the block
        // tells where the certificates go in, not where the lengths are. Blocks of size 0 are
        // allowed.
        const std::vector<Block> blocks = { { head, {} }, { 0, {} }, { 0, c.list }, { 0, {} },
            { 0, {} }, { 0, {} }, { 4, {} } };
        Bytes templ = MakeTemplate(head + 2, blocks, data);
        Pkcs7BuilderForJar builder(View(templ));
        const soapWrap::Binary certificates = NewBlock(Bytes(c.certificates, 0xCC));
        builder.BuildSignatureFromTemplate(&certificates, nullptr, soapWrap::SHA1, nullptr, nullptr,
            nullptr, nullptr, false);
        Bytes expected = c.patched;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(builder.GetTemplateData(), expected);
        // Octets that the length fields themselves gained: 0, 1, 1, 0 and 2 in the order of the
        // rows. The certificates do not count, as they are kept apart from the template data;
        // block 0 and the hash position move by the same amount.
        const unsigned int grown = static_cast<unsigned int>(c.patched.size() - c.data.size());
        EXPECT_EQ(builder.GetBlockSize(0), head + grown);
        EXPECT_EQ(builder.GetEncryptedHashPosition(), head + 2 + grown);
        // The list is corrected too. In the nested row the outer field at 1 gains an octet, so the
        // inner one moves from 3 to 4; in the other rows nothing in front of the field grows.
        EXPECT_EQ(builder.GetPositionList(2).positions[0],
            c.list[0] + (c.name == std::string("nested") ? 1 : 0));
    }
}

TEST(Pkcs7BuilderTest, TruncatedOrInconsistentTemplatesAreRefused)
{
    const std::vector<Block> blocks = { { 2, { 1 } }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} },
        { 0, {} }, { 4, {} } };
    // 30 04 wraps 04 02 00 00: block 0 is the outer header with its length at offset 1, block 6
    // the placeholder, whose hash octets start at 4.
    const Bytes data = { 0x30, 0x04, 0x04, 0x02, 0x00, 0x00 };
    const Bytes good = MakeTemplate(4, blocks, data);
    // good has 2 + 7 * 3 + 2 + 2 + 6 = 33 octets. Each shorter prefix, the empty one included,
    // must be refused with the same text, wherever the cut falls.
    for (std::size_t cut = 0; cut < good.size(); ++cut)
    {
        Bytes truncated(good.begin(), good.begin() + cut);
        EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>(
            [&] { Pkcs7BuilderForJar builder(View(truncated)); },
            "Error during processing PKCS7 structure: Invalid signature template"))
            << cut;
    }
    struct Bad
    {
        const char* name;
        Bytes templ;
    };
    // Each row breaks one rule: the block sizes give 5 for 6 octets of data; position 9 lies past
    // the data; hash position 6 leaves no octet for the hash; the length octet 0x80 states no
    // length that could be patched.
    const Bad bad[] = {
        { "blocks-short-of-data",
            MakeTemplate(4,
                { { 1, { 1 } }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 4, {} } },
                data) },
        { "position-outside",
            MakeTemplate(4,
                { { 2, { 9 } }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 4, {} } },
                data) },
        { "hash-outside", MakeTemplate(6, blocks, data) },
        { "indefinite-length", MakeTemplate(4, blocks, { 0x30, 0x80, 0x04, 0x02, 0x00, 0x00 }) },
    };
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.name);
        Bytes templ = b.templ;
        EXPECT_THROW(Pkcs7BuilderForJar builder(View(templ)), Pkcs7InnerException);
    }
}

TEST(Pkcs7BuilderTest, DumpTemplateBlockCopiesOneBlockAndAdvances)
{
    // 24 octets of data: 10 zeros as block 0, seven marked octets as block 1, and 04 05 with 5
    // octets as block 6. The hash therefore begins at 10 + 7 + 2 = 19.
    Bytes data(10, 0x00);
    data.insert(data.end(),
        { 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x04, 0x05, 0, 0, 0, 0, 0 });
    Bytes templ = MakeTemplate(19,
        { { 10, {} }, { 7, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 7, {} } }, data);
    Pkcs7BuilderForJar builder(View(templ));
    // Both offsets are read as the start of the copy and come back moved on by the block size, so
    // calls for successive blocks can be chained. The template offset is the caller's; it is not
    // looked up from the block number.
    unsigned int in = 10;
    unsigned int out = 20;
    unsigned char target[64] = {};
    EXPECT_EQ(builder.DumpTemplateBlock(target, 1, &in, &out), 7u);
    EXPECT_EQ(in, 17u);
    EXPECT_EQ(out, 27u);
    EXPECT_EQ(Bytes(target + 20, target + 27), (Bytes{ 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17 }));
    in = 20;
    EXPECT_THROW(builder.DumpTemplateBlock(target, 1, &in, &out), Pkcs7InnerException)
        << "past the template";
}

TEST(Pkcs7BuilderTest, DigestAlgorithmIdentifiersAndAssembly)
{
    const std::vector<Block> blocks = { { 2, { 1 } }, { 0, {} }, { 0, {} }, { 0, {} }, { 2, { 3 } },
        { 0, {} }, { 4, {} } };
    // Two empty object identifiers, 06 00, with their lengths at offsets 1 and 3; the builder
    // fills them in after blocks 0 and 4.
    const Bytes data = { 0x06, 0x00, 0x06, 0x00, 0x04, 0x02, 0x00, 0x00 };
    // Octets of the identifier without tag and length, which come from the template.
    const std::map<soapWrap::HashAlgorithm, unsigned long> lengths = { { soapWrap::SHA1, 5 },
        { soapWrap::MD5, 8 }, { soapWrap::SHA224, 9 }, { soapWrap::SHA256, 9 },
        { soapWrap::SHA384, 9 }, { soapWrap::SHA512, 9 } };
    for (const auto& entry : lengths)
    {
        SCOPED_TRACE(entry.first);
        Bytes templ = MakeTemplate(6, blocks, data);
        Pkcs7BuilderForJar builder(View(templ));
        builder.BuildSignatureFromTemplate(nullptr, nullptr, entry.first, nullptr, nullptr, nullptr,
            nullptr, false);
        unsigned char* oid = nullptr;
        ASSERT_EQ(builder.PrepareDigestAlgorithmData(&oid), entry.second);
        const Bytes identifier(oid, oid + entry.second);
        delete[] oid;
        EXPECT_EQ(builder.PrepareDigestAlgorithmAdditionalData(&oid), 0u);
        // Without certificates, time stamps and attributes: the blocks with the
        // identifier after blocks 0 and 4.
        const unsigned char n = static_cast<unsigned char>(entry.second);
        // For SHA-1 n is 5, and the dump is 06 05 and five octets, the same again, then 04 02 00
        // 00: 18 octets. Both zero lengths have been patched to n.
        Bytes expected = { 0x06, n };
        expected.insert(expected.end(), identifier.begin(), identifier.end());
        expected.insert(expected.end(), { 0x06, n });
        expected.insert(expected.end(), identifier.begin(), identifier.end());
        expected.insert(expected.end(), { 0x04, 0x02, 0x00, 0x00 });
        EXPECT_EQ(Dump(builder), expected);
    }
    Bytes templ = MakeTemplate(6, blocks, data);
    Pkcs7BuilderForJar builder(View(templ));
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>(
        [&] {
            // The constructor has accepted the template by now; an unknown algorithm is refused
            // when the template is filled.
            builder.BuildSignatureFromTemplate(nullptr, nullptr,
                static_cast<soapWrap::HashAlgorithm>(7), nullptr, nullptr, nullptr, nullptr, false);
        },
        "Error during processing PKCS7 structure: Unknown hash algorithm"));
}

TEST(Pkcs7BuilderTest, TheEncryptedHashMustFitItsPlaceholder)
{
    const std::vector<Block> blocks = { { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} },
        { 0, {} }, { 5, {} } };
    // The hash octets start at offset 2 and run to the end, which leaves room for exactly three.
    Bytes templ = MakeTemplate(2, blocks, { 0x04, 0x03, 0x00, 0x00, 0x00 });
    Bytes shorter = { 1, 2 };
    Bytes longer = { 1, 2, 3, 4 };
    Bytes exact = { 7, 8, 9 };
    soapWrap::Binary view;
    for (Bytes* wrong : { &shorter, &longer })
    {
        Pkcs7BuilderForJar builder(View(templ));
        view = View(*wrong);
        EXPECT_TRUE(
            ThrowsWithMessage<Pkcs7InnerException>([&] { builder.InjectEncryptedHash(&view); },
                "Error during processing PKCS7 structure: The encrypted hash does not fit the "
                "placeholder of the signature "
                "template"));
    }
    Pkcs7BuilderForJar builder(View(templ));
    view = View(exact);
    soapWrap::Binary* signature = builder.InjectEncryptedHash(&view);
    EXPECT_EQ(Bytes(signature->data, signature->data + signature->size),
        (Bytes{ 0x04, 0x03, 7, 8, 9 }));
    // The data array is the caller's to free; the Binary behind the returned pointer is not
    // deleted here.
    delete[] signature->data;
    // Injecting is a one-time step: a second call throws even with a hash of the right size.
    EXPECT_THROW(builder.InjectEncryptedHash(&view), Pkcs7InnerException);
}

TEST(Pkcs7BuilderTest, MacAttributesAndTheirHash)
{
    const std::vector<Block> blocks = { { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} }, { 0, {} },
        { 0, {} }, { 4, {} } };
    Bytes digestBytes(32, 0xAB);
    soapWrap::Binary digest = View(digestBytes);
    // Content type attribute of 0x18 = 24 octets: its identifier (11) and a SET holding the
    // identifier of plain data (13).
    const Bytes contentType = { 0x30, 0x18, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01,
        0x09, 0x03, 0x31, 0x0B, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x01 };
    // 0x2F = 47: the identifier (11) and a SET of 2 + 34, where 34 is 04 20 and the 32 digest
    // octets appended below.
    Bytes messageDigest = { 0x30, 0x2F, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x09,
        0x04, 0x31, 0x22, 0x04, 0x20 };
    messageDigest.insert(messageDigest.end(), digestBytes.begin(), digestBytes.end());
    // 2023-11-14 22:13:20 UTC
    const Bytes signingTime = { 0x30, 0x1C, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01,
        0x09, 0x05, 0x31, 0x0F, 0x17, 0x0D, '2', '3', '1', '1', '1', '4', '2', '2', '1', '3', '2',
        '0', 'Z' };
    // Time 0 leaves the signing time out. The content has 26 + 49 = 75 octets without it and 105
    // with it.
    for (std::int64_t time : { std::int64_t(0), std::int64_t(1700000000) })
    {
        SCOPED_TRACE(time);
        Bytes templ = MakeTemplate(2, blocks, { 0x04, 0x02, 0x00, 0x00 });
        Pkcs7BuilderForMacOS builder(View(templ));
        pkcs7internal::AuthenticatedAttributes attributes;
        attributes.signingTime = time;
        builder.BuildSignatureFromTemplate(nullptr, nullptr, soapWrap::SHA256, &digest, &attributes,
            nullptr, nullptr, false);
        Bytes content = contentType;
        // DER wants the members of a SET OF in ascending order of their encoding, here 30 18, 30
        // 1C, 30 2F, so the signing time stands in the middle.
        if (time != 0)
            content.insert(content.end(), signingTime.begin(), signingTime.end());
        content.insert(content.end(), messageDigest.begin(), messageDigest.end());
        // expected writes the length as a single octet, which is valid only below 0x80.
        ASSERT_LT(content.size(), 0x80u);
        Bytes expected = { 0xA0, static_cast<unsigned char>(content.size()) };
        expected.insert(expected.end(), content.begin(), content.end());
        EXPECT_EQ(builder.GetAuthenticatedAttributes(), expected);

        std::unique_ptr<Digest> hash(builder.GetHashOfAuthenticatedAttributes(soapWrap::SHA256));
        ASSERT_TRUE(hash);
        // In the signature the attributes carry the tag A0, but CMS takes the hash over the same
        // octets with the SET tag 31 in front. A verifier does likewise, so a hash over A0 would
        // never match.
        Bytes setOf = expected;
        setOf[0] = 0x31;
        Digest direct(soapWrap::SHA256);
        direct.Update(setOf.data(), setOf.size());
        EXPECT_EQ(Bytes(hash->GetValue(), hash->GetValue() + 32),
            Bytes(direct.GetValue(), direct.GetValue() + 32));
        // The tag swapped for the hash must not stay in the stored attributes, because these go
        // into the signature.
        EXPECT_EQ(builder.GetAuthenticatedAttributes()[0], 0xA0);
    }
    Bytes templ = MakeTemplate(2, blocks, { 0x04, 0x02, 0x00, 0x00 });
    Pkcs7BuilderForJar jar(View(templ));
    // out starts as a non-null pointer, so the null afterwards shows that the call has written it.
    unsigned char* out = reinterpret_cast<unsigned char*>(&templ);
    EXPECT_EQ(jar.PrepareAuthenticatedAttributes(nullptr, &out), 0u);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(jar.GetHashOfAuthenticatedAttributes(soapWrap::SHA256), nullptr);
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>([&] { jar.GetContentType(); },
        "Not implemented: Pkcs7BuilderForJar::GetContentType is not implemented"));
    EXPECT_TRUE(
        ThrowsWithMessage<NotImplementedException>([&] { jar.GetMessageDigest(nullptr, &out); },
            "Not implemented: Pkcs7BuilderForJar::GetMessageDigest is not implemented"));
}

// A DER element tree that serialises with minimal lengths and records where each named
// element's length field and each cut (block boundary) lands.
struct Der
{
    unsigned char tag = 0; // 0: raw bytes; 1: a cut
    Bytes raw;
    std::vector<Der> kids;
    // Key in the positions map; two nodes of one name would overwrite each other's entry, so names
    // must be unique within a tree.
    std::string name;

    static Der Raw(Bytes bytes)
    {
        Der d;
        d.raw = std::move(bytes);
        return d;
    }
    static Der Cut()
    {
        Der d;
        d.tag = 1;
        return d;
    }
    static Der Node(unsigned char tag, std::string name, std::vector<Der> kids)
    {
        Der d;
        d.tag = tag;
        d.name = std::move(name);
        d.kids = std::move(kids);
        return d;
    }
    std::size_t ContentSize() const
    {
        std::size_t size = 0;
        for (const Der& kid : kids)
            size += kid.Size();
        return size;
    }
    std::size_t Size() const
    {
        if (tag == 0)
            return raw.size();
        if (tag == 1)
            return 0;
        const std::size_t content = ContentSize();
        // Tag and first length octet make 2; content of 0x80 to 0xFF adds one octet, longer
        // content two. Emit chooses the form by the same limits, and the two must agree or the
        // enclosing lengths come out wrong. Content of 0x10000 octets or more does not fit this
        // scheme.
        return 2 + (content < 0x80 ? 0 : content < 0x100 ? 1 : 2) + content;
    }
    // Positions and cuts are offsets into out, so it has to be empty when the root is written.
    void Emit(Bytes& out, std::map<std::string, unsigned int>& positions,
        std::vector<unsigned int>& cuts) const
    {
        if (tag == 0)
        {
            out.insert(out.end(), raw.begin(), raw.end());
            return;
        }
        if (tag == 1)
        {
            cuts.push_back(static_cast<unsigned int>(out.size()));
            return;
        }
        const std::size_t content = ContentSize();
        out.push_back(tag);
        // Recorded behind the tag: the offset is that of the first length octet, which is where
        // the builder patches.
        positions[name] = static_cast<unsigned int>(out.size());
        if (content < 0x80)
        {
            out.push_back(static_cast<unsigned char>(content));
        }
        else if (content < 0x100)
        {
            out.insert(out.end(), { 0x81, static_cast<unsigned char>(content) });
        }
        else
        {
            out.insert(out.end(),
                { 0x82, static_cast<unsigned char>(content >> 8),
                    static_cast<unsigned char>(content) });
        }
        for (const Der& kid : kids)
            kid.Emit(out, positions, cuts);
    }
};

// Given a null output pointer, the i2d functions allocate the buffer, hence OPENSSL_free. A
// negative length means failure and yields an empty vector.
template <typename T, int (*Encode)(const T*, unsigned char**)> Bytes Encoded(const T* object)
{
    unsigned char* der = nullptr;
    const int length = Encode(object, &der);
    Bytes bytes(der, der + (length > 0 ? length : 0));
    OPENSSL_free(der);
    return bytes;
}

X509* LoadCertificate(const std::string& pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(),
                                                      static_cast<int>(pem.size())),
        BIO_free);
    // Null if the text holds no readable certificate; the caller owns the result and frees it with
    // X509_free.
    return PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
}

// The template of a detached SignedData with one signer (RSA, 2048 bits) whose issuer
// and serial number are given; the variable parts are inserted at the cuts.
Bytes SignedDataTemplate(const Bytes& issuerAndSerial)
{
    // An OCTET STRING of 256 octets for a 2048-bit RSA value. It has to remain the last element of
    // the tree, since the hash position is counted back from the end.
    Bytes placeholder = { 0x04, 0x82, 0x01, 0x00 };
    placeholder.resize(placeholder.size() + 256, 0x00);
    // The data part inside names its type but has no content, which makes the signature detached.
    // oid1, oid2 and certs are empty and get their content at the cut inside them. A cut writes
    // nothing, so the sixth one, at the end of dai2, has the same offset as the octets behind
    // dai2, where the signed attributes have to stand.
    const Der tree = Der::Node(0x30, "ci",
        { Der::Raw({ 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02 }),
            Der::Node(0xA0, "a0",
                { Der::Node(0x30, "sd",
                    { Der::Raw({ 0x02, 0x01, 0x01 }),
                        Der::Node(0x31, "das",
                            { Der::Node(0x30, "dai1",
                                { Der::Node(0x06, "oid1", { Der::Cut() }), Der::Raw({ 0x05, 0x00 }),
                                    Der::Cut() }) }),
                        Der::Raw({ 0x30, 0x0B, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01,
                            0x07, 0x01 }),
                        Der::Node(0xA0, "certs", { Der::Cut() }),
                        Der::Node(0x31, "sis",
                            { Der::Node(0x30, "si",
                                { Der::Raw({ 0x02, 0x01, 0x01 }),
                                    Der::Node(0x30, "ias", { Der::Raw(issuerAndSerial) }),
                                    Der::Cut(),
                                    Der::Node(0x30, "dai2",
                                        { Der::Node(0x06, "oid2", { Der::Cut() }),
                                            Der::Raw({ 0x05, 0x00 }), Der::Cut() }),
                                    Der::Raw({ 0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7,
                                        0x0D, 0x01, 0x01, 0x01, 0x05, 0x00 }),
                                    Der::Raw(placeholder) }) }) }) }) });
    Bytes data;
    std::map<std::string, unsigned int> at;
    std::vector<unsigned int> cuts;
    tree.Emit(data, at, cuts);
    EXPECT_EQ(cuts.size(), 6u);
    // at() throws for a name the tree lacks, where [] would quietly give offset 0.
    auto list = [&](std::initializer_list<const char*> names) {
        std::vector<unsigned int> positions;
        for (const char* n : names)
            positions.push_back(at.at(n));
        return positions;
    };
    // Per block, the elements that grow with an insertion, from the inside out: certificates
    // lengthen certs, sd, a0 and ci. The last list names the elements around the signed
    // attributes, which lie in si but behind dai2, so dai2 is not in it.
    const std::vector<std::vector<unsigned int>> lists = {
        list({ "oid1", "dai1", "das", "sd", "a0", "ci" }), {}, list({ "certs", "sd", "a0", "ci" }),
        {}, list({ "oid2", "dai2", "si", "sis", "sd", "a0", "ci" }), {},
        list({ "si", "sis", "sd", "a0", "ci" })
    };
    std::vector<Block> blocks;
    unsigned int start = 0;
    for (std::size_t k = 0; k < 7; ++k)
    {
        // Six cuts give seven blocks, the last one reaching to the end. Each starts where the one
        // before ended, so the sizes add up to the data as the builder demands.
        const unsigned int end =
            k < 6 && k < cuts.size() ? cuts[k] : static_cast<unsigned int>(data.size());
        blocks.push_back({ end - start, lists[k] });
        start = end;
    }
    return MakeTemplate(static_cast<unsigned int>(data.size() - 256), blocks, data);
}

// RSA PKCS#1 v1.5 with SHA-256 over a ready hash, with a PEM private key: the step a
// signer does outside the builder.
Bytes RsaSign(const std::string& keyPem, const unsigned char* hash)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(keyPem.data(),
                                                      static_cast<int>(keyPem.size())),
        BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PrivateKey(bio.get(),
                                                                nullptr, nullptr, nullptr),
        EVP_PKEY_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(key
            ? EVP_PKEY_CTX_new(key.get(), nullptr)
            : nullptr,
        EVP_PKEY_CTX_free);
    Bytes signature(256);
    std::size_t length = signature.size();
    // The hash is signed as it stands. Naming SHA-256 makes OpenSSL wrap it in the DigestInfo
    // structure of PKCS#1 v1.5; without that the bare 32 octets would be padded and verification
    // would fail. A failing step, a missing key included, gives an empty vector.
    if (!context || EVP_PKEY_sign_init(context.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_CTX_set_signature_md(context.get(), EVP_sha256()) != 1
        || EVP_PKEY_sign(context.get(), signature.data(), &length, hash, 32) != 1)
        return Bytes();
    signature.resize(length);
    return signature;
}

TEST(Pkcs7BuilderTest, ATemplateBuildsAVerifiableDetachedSignature)
{
    TestPki& pki = TestPki::Get();
    ASSERT_TRUE(pki.IsValid());
    std::unique_ptr<X509, decltype(&X509_free)> leaf(LoadCertificate(pki.Certificate("codesign")),
        X509_free);
    std::unique_ptr<X509, decltype(&X509_free)> intermediate(LoadCertificate(
                                                                 pki.Certificate("intermediate")),
        X509_free);
    ASSERT_TRUE(leaf && intermediate);
    // CMS identifies the signer by issuer name and serial number; the two encodings one after the
    // other are the content of the ias sequence.
    Bytes issuerAndSerial = Encoded<X509_NAME, i2d_X509_NAME>(X509_get_issuer_name(leaf.get()));
    const Bytes serial = Encoded<ASN1_INTEGER, i2d_ASN1_INTEGER>(X509_get_serialNumber(leaf.get()));
    issuerAndSerial.insert(issuerAndSerial.end(), serial.begin(), serial.end());
    Bytes templ = SignedDataTemplate(issuerAndSerial);

    const QString file = pki.MakeFile("built.json", "{\"type\": \"package\"}");
    const std::string content = ReadAll(file);
    Digest fileDigest(soapWrap::SHA256);
    fileDigest.Update(content.data(), content.size());
    Bytes digestBytes(fileDigest.GetValue(), fileDigest.GetValue() + 32);
    soapWrap::Binary digest = View(digestBytes);
    // Leaf and intermediate simply follow each other as the content of certs; the root is left to
    // the verifier.
    Bytes certificates = Encoded<X509, i2d_X509>(leaf.get());
    const Bytes chain = Encoded<X509, i2d_X509>(intermediate.get());
    certificates.insert(certificates.end(), chain.begin(), chain.end());
    const soapWrap::Binary certificateBlock = NewBlock(certificates);

    Pkcs7BuilderForMacOS builder(View(templ));
    pkcs7internal::AuthenticatedAttributes attributes;
    attributes.signingTime = 1700000000;
    // Building comes first, as it creates the attributes; then they are hashed, that hash is
    // signed and the result injected. The file digest enters as the message digest attribute, so
    // the RSA value covers the file indirectly.
    builder.BuildSignatureFromTemplate(&certificateBlock, nullptr, soapWrap::SHA256, &digest,
        &attributes, nullptr, nullptr, false);
    std::unique_ptr<Digest> attributesHash(
        builder.GetHashOfAuthenticatedAttributes(soapWrap::SHA256));
    ASSERT_TRUE(attributesHash);
    Bytes encrypted = RsaSign(ReadAll(pki.Path("codesign.key")), attributesHash->GetValue());
    // Another size would not fit the placeholder; the empty vector of a failed RsaSign stops here
    // as well.
    ASSERT_EQ(encrypted.size(), 256u);
    soapWrap::Binary encryptedView = View(encrypted);
    soapWrap::Binary* signature = builder.InjectEncryptedHash(&encryptedView);
    // QByteArray copies the octets, so the array can be freed before the file is written.
    const QByteArray signatureBytes(reinterpret_cast<const char*>(signature->data),
        static_cast<int>(signature->size));
    delete[] signature->data;
    ASSERT_TRUE(WriteAll(file + ".sig", signatureBytes));

    // The signature brings leaf and intermediate along, but the root that ends the chain has to be
    // known to the validator beforehand.
    pkcs7internal::Pkcs7Validator::AddCA(pki.Certificate("root").c_str());
    LinuxDetachedSigner signer;
    signer.SetInputFile(new FileHelper(file.toStdString()));
    signer.SetSignatureFilename((file + ".sig").toStdString());
    std::string detail;
    EXPECT_EQ(signer.Process(true, false, false, true, detail), ProcessingResult::Signed) << detail;

    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -binary keeps the content from being converted as text, which could change its digest;
    // -purpose any lifts the default demand for a certificate fit for S/MIME.
    openssl.start(TARVO_OPENSSL_EXECUTABLE,
        { "cms", "-verify", "-binary", "-inform", "DER", "-in", file + ".sig", "-content", file,
            "-CAfile", pki.Path("root.pem"), "-purpose", "any", "-out", "/dev/null" });
    ASSERT_TRUE(openssl.waitForFinished(60000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAll().toStdString();
}

} // namespace

/*
 * Pins down when a Signature owns its digests and when it merely borrows them. TrackedDigest
 * enters itself in a set on construction and leaves it on destruction, so the tests can ask after
 * each step which digests still exist. A single digest set with SetDigest() stays with the caller;
 * a second SetDigest() moves the digests into a map that the signature releases. ReplaceDigest(),
 * additional info and the default operations of the base class are checked with the same minimal
 * subclass.
 */
#include "blocks/SignClient/DigestBase.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/Signature.h"
#include "tests/signclient/ExpectThrow.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// A digest that records its own destruction, so ownership can be observed.
class TrackedDigest : public DigestBase
{
public:
    // The set is held by reference, so it has to outlive all digests registered in it.
    TrackedDigest(std::set<const TrackedDigest*>& alive)
        : DigestBase(soapWrap::SHA256)
        , m_alive(alive)
    {
        m_alive.insert(this);
    }
    ~TrackedDigest() override { m_alive.erase(this); }
    // A copy registers itself in the same set, so it is tracked like its source.
    DigestBase* Copy() const override { return new TrackedDigest(m_alive); }
    void Update(const void*, unsigned long) override { }
    unsigned int GetLength() const override { return 0; }
    void GetValue(unsigned char*) override { }
    const unsigned char* GetValue() override { return nullptr; }

private:
    std::set<const TrackedDigest*>& m_alive;
};

// The smallest concrete signature: only the abstract operations are supplied.
class PlainSignature : public Signature
{
public:
    // Overriding this form hides the other Verify() overloads of the base class; the using
    // declaration makes the two-argument form callable again.
    ProcessingResult Verify(std::string&) const override { return ProcessingResult::Signed; }
    using Signature::Verify;
    void Sign(soapWrap::Binary*, const soapWrap::Binary*, std::string&) override { }
    soapWrap::HashAlgorithm GetHashAlgorithm() override { return soapWrap::SHA256; }
};

class SignatureBaseTest : public ::testing::Test
{
protected:
    TrackedDigest* NewDigest() { return new TrackedDigest(alive); }
    // Compares the address without dereferencing it, so it may be asked about a digest that is
    // already deleted.
    bool IsAlive(const TrackedDigest* digest) const { return alive.count(digest) == 1; }

    std::set<const TrackedDigest*> alive;
};

} // namespace

TEST_F(SignatureBaseTest, SingleDigestIsLentNotOwned)
{
    // Lives on the stack, so a signature that released it would delete memory it must not.
    TrackedDigest lent(alive);
    {
        PlainSignature signature;
        signature.SetDigest(0, &lent);
        EXPECT_EQ(signature.GetDigest(0), &lent);
        EXPECT_EQ(signature.GetDigest(1), nullptr);
    }
    EXPECT_TRUE(IsAlive(&lent));
}

TEST_F(SignatureBaseTest, SecondDigestMovesAllIntoTheOwnedMap)
{
    TrackedDigest* a = NewDigest();
    TrackedDigest* b = NewDigest();
    TrackedDigest* c = NewDigest();
    {
        PlainSignature signature;
        signature.SetDigest(0, a);
        // The second call builds the map and takes over a as well, although a was just borrowed
        // until now.
        signature.SetDigest(1, b);
        EXPECT_EQ(signature.GetDigest(0), a);
        EXPECT_EQ(signature.GetDigest(1), b);
        // A later digest for a slot replaces the entry; the replaced one is not released.
        signature.SetDigest(1, c);
        EXPECT_EQ(signature.GetDigest(1), c);
        EXPECT_TRUE(IsAlive(b));
        signature.SetDigest(2, nullptr);
        EXPECT_EQ(signature.GetDigest(2), nullptr);
        EXPECT_EQ(signature.GetDigest(3), nullptr);
        EXPECT_TRUE(
            ThrowsWithMessage<NotImplementedException>([&] { signature.ReplaceDigest(0, nullptr); },
                "Not implemented: Multiple digest replacement is not implemented."));
        // The refused replacement left the map as it was.
        EXPECT_EQ(signature.GetDigest(0), a);
    }
    EXPECT_FALSE(IsAlive(a));
    EXPECT_FALSE(IsAlive(c));
    EXPECT_TRUE(IsAlive(b));
    // Replaced in its slot and so no longer held by the signature; the test has to release it.
    delete b;
}

TEST_F(SignatureBaseTest, SameSlotTwiceAndNullFirstDigest)
{
    TrackedDigest* a = NewDigest();
    TrackedDigest* b = NewDigest();
    {
        PlainSignature signature;
        signature.SetDigest(0, a);
        // Two calls suffice for the map, even with the same slot.
        signature.SetDigest(0, b); // second call builds the map; only b is held
        EXPECT_EQ(signature.GetDigest(0), b);
    }
    EXPECT_FALSE(IsAlive(b));
    EXPECT_TRUE(IsAlive(a));
    delete a;

    TrackedDigest lent(alive);
    {
        PlainSignature signature;
        signature.SetDigest(0, nullptr); // leaves the signature without a digest
        signature.SetDigest(1, &lent); // becomes the single digest: no map
        EXPECT_EQ(signature.GetDigest(1), &lent);
        EXPECT_EQ(signature.GetDigest(0), nullptr);
    }
    EXPECT_TRUE(IsAlive(&lent));
}

TEST_F(SignatureBaseTest, ReplaceDigestReleasesTheSingleDigest)
{
    TrackedDigest* a = NewDigest();
    TrackedDigest* b = NewDigest();
    PlainSignature signature;
    signature.ReplaceDigest(3, a); // on a new signature: nothing to release
    EXPECT_EQ(signature.GetDigest(3), a);
    // Releases the held digest although it was set under another slot, 3 instead of 4.
    signature.ReplaceDigest(4, b);
    EXPECT_FALSE(IsAlive(a));
    EXPECT_EQ(signature.GetDigest(3), nullptr);
    EXPECT_EQ(signature.GetDigest(4), b);
    // Passing null frees the last digest. Without this step b would leak, since a single digest is
    // not released by the signature's destructor.
    signature.ReplaceDigest(4, nullptr);
    EXPECT_FALSE(IsAlive(b));
}

TEST_F(SignatureBaseTest, AdditionalInfoIsReplacedAndNeverReleased)
{
    // Both structures point to this stack array, so a signature that tried to free the info would
    // fail here.
    unsigned char bytes[2] = { 1, 2 };
    soapWrap::Binary x{ bytes, 1 };
    soapWrap::Binary y{ bytes, 2 };
    PlainSignature signature;
    EXPECT_EQ(signature.GetAdditionalInfo(0), nullptr);
    signature.SetAdditionalInfo(0, &x);
    signature.SetAdditionalInfo(0, &y);
    // Slots may be negative and are kept apart from each other.
    signature.SetAdditionalInfo(-5, &x);
    EXPECT_EQ(signature.GetAdditionalInfo(0), &y);
    EXPECT_EQ(signature.GetAdditionalInfo(-5), &x);
    EXPECT_EQ(signature.GetAdditionalInfo(1), nullptr);
}

TEST_F(SignatureBaseTest, BaseFormsAndSizes)
{
    PlainSignature signature;
    std::string text = "kept";
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>([&] { signature.Verify(true, text); },
        "Not implemented: Signature::Verify method is not implemented"));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(signature.GetPublicKeyAlgorithm(), 1);
    EXPECT_EQ(signature.GetSignedHashSize(), 256u);
    // Without digests there is nothing to update; the call just has to return.
    signature.UpdateDigests();
    struct OtherKeySignature : PlainSignature
    {
        // The size of 256 above depends on algorithm 1; any override that returns 2 makes
        // GetSignedHashSize() throw.
        int GetPublicKeyAlgorithm() const override { return 2; }
    };
    EXPECT_TRUE(
        ThrowsWithMessage<NotImplementedException>([] { OtherKeySignature().GetSignedHashSize(); },
            "Not implemented: "));

    // Destroyed through the common base, the most-derived destructor runs.
    TrackedDigest* owned = NewDigest();
    // Two digests are needed, because a single one would be borrowed and survive the signature.
    TrackedDigest* second = NewDigest();
    std::unique_ptr<Base> base(new PlainSignature);
    static_cast<Signature*>(base.get())->SetDigest(0, owned);
    static_cast<Signature*>(base.get())->SetDigest(1, second);
    base.reset();
    EXPECT_FALSE(IsAlive(owned));
    EXPECT_FALSE(IsAlive(second));
}

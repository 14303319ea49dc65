// The built-in trust anchors: the compiled-in texts are the project's roots/*.pem, the
// store built on first use holds exactly those three, once, even when many threads ask
// at the same moment, and a test root is trusted only after AddCA.
#include "blocks/SignClient/EmbeddedRoots.h"
#include "blocks/SignClient/Pkcs7Validator.h"
#include "tests/support/TestPki.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

using pkcs7internal::Pkcs7Validator;
using TarvoInstaller::Test::ReadAll;
using TarvoInstaller::Test::TestPki;

namespace {

// The buffer starts zeroed, so a subject without a common name gives an empty string: OpenSSL then
// returns -1 and leaves the buffer alone. Names over 255 characters are cut.
std::string CommonName(X509* certificate)
{
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name,
        sizeof(name));
    return name;
}

// Collects the common names in a set, so two certificates with the same name count once. The
// object stack is borrowed from the store and must not be freed.
std::set<std::string> StoreNames(X509_STORE* store)
{
    std::set<std::string> names;
    STACK_OF(X509_OBJECT)* objects = X509_STORE_get0_objects(store);
    for (int i = 0; i < sk_X509_OBJECT_num(objects); ++i)
    {
        // Null for an entry that is not a certificate, such as a revocation list; those are
        // skipped.
        X509* certificate = X509_OBJECT_get0_X509(sk_X509_OBJECT_value(objects, i));
        if (certificate)
            names.insert(CommonName(certificate));
    }
    return names;
}

// Declared first: it must be the process's first use of the store.
TEST(DefaultRootsTest, ConcurrentFirstUseBuildsOneStore)
{
    constexpr int threads = 8;
    std::vector<X509_STORE*> seen(threads, nullptr);
    // Works as a starting gate: each thread counts itself in and spins until all eight have
    // arrived, so that the calls to GetCA_Store overlap as closely as possible.
    std::atomic<int> ready{ 0 };
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
    {
        workers.emplace_back([&, i]() {
            ++ready;
            while (ready.load() < threads)
            {
            }
            // Each thread writes only its own element, and the vector is not resized meanwhile, so
            // no lock is needed. The joins make the values visible to the checks.
            seen[i] = Pkcs7Validator::GetCA_Store();
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [&](X509_STORE* s) { return s == seen[0]; }));
    // Counts the stored objects themselves, because StoreNames would merge entries with equal
    // names.
    EXPECT_EQ(sk_X509_OBJECT_num(X509_STORE_get0_objects(seen[0])), 3);
}

TEST(DefaultRootsTest, TheStoreHoldsTheThreeBuiltInRoots)
{
    EXPECT_EQ(StoreNames(Pkcs7Validator::GetCA_Store()),
        (std::set<std::string>{ "Apple Root CA", "COMODO RSA Certification Authority",
            "DigiCert Global Root CA" }));
}

TEST(DefaultRootsTest, CompiledInTextsAreTheRootFilesInOrder)
{
    const char* const expectedNames[] = { "Apple Root CA", "COMODO RSA Certification Authority",
        "DigiCert Global Root CA" };
    const pkcs7internal::EmbeddedRoot* roots = pkcs7internal::EmbeddedRoots();
    // expectedNames is indexed by the same counter, so another embedded root needs its common name
    // added at the same position.
    for (std::size_t i = 0; i < pkcs7internal::EmbeddedRootCount; ++i)
    {
        SCOPED_TRACE(roots[i].name);
        const std::string file =
            ReadAll(QStringLiteral(TARVO_SOURCE_DIR "/blocks/SignClient/roots/") + roots[i].name);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(std::string(roots[i].pem, roots[i].length), file);
        // The terminator lies just past length and is not counted in it. The BIO below relies on
        // it: a length of -1 makes OpenSSL measure the text with strlen.
        EXPECT_EQ(roots[i].pem[roots[i].length], '\0');
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(roots[i].pem, -1), BIO_free);
        std::unique_ptr<X509, decltype(&X509_free)> certificate(PEM_read_bio_X509(bio.get(),
                                                                    nullptr, nullptr, nullptr),
            X509_free);
        ASSERT_TRUE(certificate);
        EXPECT_EQ(CommonName(certificate.get()), expectedNames[i]);
    }
}

// AddCA changes the store shared by the whole process and nothing here takes the root out again.
// The test therefore has to run after those that expect exactly three roots, which its place at
// the end ensures in declaration order.
TEST(DefaultRootsTest, ATestRootIsTrustedOnlyAfterAddCa)
{
    TestPki& pki = TestPki::Get();
    ASSERT_TRUE(pki.IsValid());
    const std::string pem = pki.Certificate("root");
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(),
                                                      static_cast<int>(pem.size())),
        BIO_free);
    std::unique_ptr<X509, decltype(&X509_free)> root(PEM_read_bio_X509(bio.get(), nullptr, nullptr,
                                                         nullptr),
        X509_free);
    ASSERT_TRUE(root);
    EXPECT_EQ(StoreNames(Pkcs7Validator::GetCA_Store()).count(CommonName(root.get())), 0u);
    Pkcs7Validator::AddCA(pem.c_str());
    EXPECT_EQ(StoreNames(Pkcs7Validator::GetCA_Store()).count(CommonName(root.get())), 1u);
    // Three built-in roots plus the test root; AddCA must add to the store and not replace it.
    EXPECT_EQ(StoreNames(Pkcs7Validator::GetCA_Store()).size(), 4u);
}

} // namespace

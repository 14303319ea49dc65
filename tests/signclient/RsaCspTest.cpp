// RSA verification against real keys and signatures made by the openssl command-line
// tool at test time (PKCS#1 v1.5 and PSS with several salt lengths).
#include "blocks/SignClient/RsaCsp.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"
#include "tests/signclient/ExpectThrow.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsaerr.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using soapWrap::HashAlgorithm;

namespace {

using PKeyPtr = std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)>;

// Returns an empty string on success. The argument list is appended to the error text, so a
// failure gives a non-empty result even when openssl printed nothing, for instance because it
// could not be started or ran out of time.
QString RunOpenssl(const QStringList& arguments)
{
    QProcess process;
    process.start(TARVO_OPENSSL_EXECUTABLE, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError()) + " (openssl "
            + arguments.join(' ') + ")";
    return QString();
}

// Serves as openssl option name and as trace text. Values without a case of their own come out as
// sha512, so a further algorithm needs its own case here.
const char* MdName(HashAlgorithm algorithm)
{
    switch (algorithm)
    {
    case soapWrap::SHA1:
        return "sha1";
    case soapWrap::MD5:
        return "md5";
    case soapWrap::SHA224:
        return "sha224";
    case soapWrap::SHA256:
        return "sha256";
    case soapWrap::SHA384:
        return "sha384";
    default:
        return "sha512";
    }
}

// The folder, the message and the key pairs are shared by the whole suite, because generating RSA
// keys is slow. Signatures are made by the tests as they need them.
class RsaCspTest : public ::testing::Test
{
protected:
    // Runs once before the first test. An ASSERT here only leaves this function, so the steps
    // after it are skipped.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        // 48 bytes repeated 37 times give 1776 bytes, which is many blocks for each of the hashes
        // and not a whole number of them (27.75 blocks of 64 bytes, 13.875 of 128).
        s_message = QByteArray("Detached signatures outlive their certificates.\n").repeated(37);
        QFile message(Path("message.bin"));
        ASSERT_TRUE(message.open(QIODevice::WriteOnly));
        ASSERT_EQ(message.write(s_message), s_message.size());
        // Closing flushes the buffered data; openssl reads this file from another process and has
        // to see all of it.
        message.close();
        // 2048 bits, an odd modulus size (1025 bits: the PSS block has a leading zero
        // byte), and an EC key that is no RSA key.
        for (const auto& key : { std::make_pair("rsa2048", "rsa_keygen_bits:2048"),
                 std::make_pair("rsa1025", "rsa_keygen_bits:1025") })
        {
            const QString error = RunOpenssl({ "genpkey", "-algorithm", "RSA", "-pkeyopt",
                key.second, "-out", Path(key.first + QString(".key")) });
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            // Sign() uses the private .key file and LoadPublicKey() the .pub file, so both are
            // written under the same base name.
            const QString pubError = RunOpenssl({ "pkey", "-in", Path(key.first + QString(".key")),
                "-pubout", "-out", Path(key.first + QString(".pub")) });
            ASSERT_TRUE(pubError.isEmpty()) << pubError.toStdString();
        }
        const QString ecError = RunOpenssl({ "genpkey", "-algorithm", "EC", "-pkeyopt",
            "ec_paramgen_curve:P-256", "-out", Path("ec.key") });
        ASSERT_TRUE(ecError.isEmpty()) << ecError.toStdString();
        ASSERT_TRUE(RunOpenssl({ "pkey", "-in", Path("ec.key"), "-pubout", "-out", Path("ec.pub") })
                        .isEmpty());
    }

    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with its keys and signatures.
        delete s_dir;
        s_dir = nullptr;
    }

    // Usable only between suite setup and teardown, while s_dir points to a folder.
    static QString Path(const QString& name) { return s_dir->filePath(name); }

    // Returns null if the file holds no readable public key. The checks in here do not stop the
    // calling test, so a caller that would use the key regardless should assert on it.
    static PKeyPtr LoadPublicKey(const QString& name)
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray pem = file.readAll();
        // The memory BIO reads straight from pem without copying, so pem has to stay alive until
        // the key is parsed.
        BIO* bio = BIO_new_mem_buf(pem.constData(), pem.size());
        PKeyPtr key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr), EVP_PKEY_free);
        BIO_free(bio);
        EXPECT_NE(key, nullptr);
        return key;
    }

    // Signs the message with the key; saltLength empty means PKCS#1 v1.5.
    static std::vector<unsigned char> Sign(const QString& key, HashAlgorithm algorithm,
        const QString& saltLength)
    {
        // The counter gives each signature its own file, so several signatures made within one
        // test do not overwrite each other.
        static int counter = 0;
        const QString out = Path(QString("sig%1.bin").arg(++counter));
        // openssl hashes the message file itself, so the signature does not depend on the Digest
        // class used by HashOf().
        QStringList arguments{ "dgst", QString("-") + MdName(algorithm), "-sign",
            Path(key + ".key"), "-out", out };
        if (!saltLength.isEmpty())
        {
            // The mask generation hash is set to the message hash. The salt length is a number of
            // bytes, or "max" for the longest salt that fits the key.
            arguments << "-sigopt"
                      << "rsa_padding_mode:pss"
                      << "-sigopt"
                      << "rsa_pss_saltlen:" + saltLength << "-sigopt"
                      << QString("rsa_mgf1_md:") + MdName(algorithm);
        }
        // The file name has to come last, since openssl stops reading options at the first
        // argument that is not one.
        arguments << Path("message.bin");
        const QString error = RunOpenssl(arguments);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QFile file(out);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    }

    // Hashes the in-memory message, whose bytes are the same as those of message.bin. A successful
    // verification therefore also shows that Digest and openssl agree on the hash.
    static std::vector<unsigned char> HashOf(HashAlgorithm algorithm)
    {
        Digest digest(algorithm);
        digest.Update(s_message.constData(), static_cast<unsigned long>(s_message.size()));
        const unsigned char* value = digest.GetValue();
        // The value is copied into the vector while the local digest still exists.
        return std::vector<unsigned char>(value, value + digest.GetLength());
    }

    // Takes the NID from the algorithm, so identifier and hash belong together. Tests that need
    // them to disagree call csp.Verify() themselves.
    static int VerifyWith(RsaCsp& csp, HashAlgorithm algorithm,
        const std::vector<unsigned char>& hash, const std::vector<unsigned char>& signature)
    {
        return csp.Verify(static_cast<unsigned int>(Digest::GetNID(algorithm)), hash.data(),
            static_cast<unsigned int>(hash.size()), signature.data(),
            static_cast<unsigned int>(signature.size()));
    }

    static QTemporaryDir* s_dir;
    static QByteArray s_message;
};

QTemporaryDir* RsaCspTest::s_dir = nullptr;
QByteArray RsaCspTest::s_message;

} // namespace

// Verify() is given the NID, the hash and the signature but no word about the padding, so these
// cases also show that it copes with both schemes unaided.
TEST_F(RsaCspTest, ValidSignaturesOfBothSchemesVerify)
{
    struct Case
    {
        const char* key;
        HashAlgorithm algorithm;
        const char* saltLength; // empty: PKCS#1 v1.5
    };
    // The longest PSS salt is block length - hash length - 2. For SHA-256 that is 256 - 32 - 2 =
    // 222 bytes with the 2048-bit key, and 128 - 32 - 2 = 94 with the 1025-bit key, whose
    // signatures are 129 bytes long.
    const Case cases[] = {
        { "rsa2048", soapWrap::SHA256, "" },
        { "rsa2048", soapWrap::SHA1, "" },
        { "rsa2048", soapWrap::MD5, "" },
        { "rsa2048", soapWrap::SHA224, "" },
        { "rsa2048", soapWrap::SHA384, "" },
        { "rsa2048", soapWrap::SHA512, "" },
        { "rsa2048", soapWrap::SHA256, "0" },
        { "rsa2048", soapWrap::SHA256, "32" },
        { "rsa2048", soapWrap::SHA256, "max" },
        { "rsa2048", soapWrap::SHA512, "64" },
        { "rsa2048", soapWrap::SHA1, "20" },
        { "rsa1025", soapWrap::SHA256, "max" },
        { "rsa1025", soapWrap::SHA256, "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(
            std::string(c.key) + " " + MdName(c.algorithm) + " salt '" + c.saltLength + "'");
        // Declared before csp, so the key object outlives the verifier made from it.
        PKeyPtr key = LoadPublicKey(QString(c.key) + ".pub");
        ASSERT_NE(key, nullptr);
        // A new verifier for each case, so the null checks below speak for this case alone.
        RsaCsp csp(key.get());
        EXPECT_EQ(VerifyWith(csp, c.algorithm, HashOf(c.algorithm),
                      Sign(c.key, c.algorithm, c.saltLength)),
            1);
        EXPECT_EQ(csp.GetLastError(), nullptr);
        EXPECT_EQ(csp.GetRawBlock(), nullptr);
    }
}

TEST_F(RsaCspTest, KeyFromNumbersVerifiesLikeTheKeyObject)
{
    PKeyPtr key = LoadPublicKey("rsa2048.pub");
    // Both must start as null: EVP_PKEY_get_bn_param() then allocates the numbers and leaves them
    // to the caller.
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    ASSERT_EQ(EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n), 1);
    ASSERT_EQ(EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_E, &e), 1);
    // BN_num_bytes() counts without leading zeros, which matches the big-endian output of
    // BN_bn2bin(). An exponent of 65537 takes three bytes: 01 00 01.
    std::vector<unsigned char> modulus(BN_num_bytes(n)), exponent(BN_num_bytes(e));
    BN_bn2bin(n, modulus.data());
    BN_bn2bin(e, exponent.data());

    const std::vector<unsigned char> signature = Sign("rsa2048", soapWrap::SHA256, "");
    RsaCsp fromBytes(modulus.data(), static_cast<unsigned int>(modulus.size()), exponent.data(),
        static_cast<unsigned int>(exponent.size()));
    EXPECT_EQ(VerifyWith(fromBytes, soapWrap::SHA256, HashOf(soapWrap::SHA256), signature), 1);
    // Comes after the byte copies were taken, and the test has no BN_free() of its own, because n
    // and e belong to this object from here on.
    RsaCsp fromNumbers(n, e); // takes ownership of both
    EXPECT_EQ(VerifyWith(fromNumbers, soapWrap::SHA256, HashOf(soapWrap::SHA256), signature), 1);
}

TEST_F(RsaCspTest, Pkcs1FailureKeepsErrorTextAndRawBlock)
{
    PKeyPtr key = LoadPublicKey("rsa2048.pub");
    const std::vector<unsigned char> signature = Sign("rsa2048", soapWrap::SHA256, "");
    std::vector<unsigned char> hash = HashOf(soapWrap::SHA256);
    // One flipped bit in the hash leaves the signature intact, so the padding is still recovered
    // correctly and just the digest comparison fails.
    hash[7] ^= 0x01;
    RsaCsp csp(key.get());
    EXPECT_EQ(VerifyWith(csp, soapWrap::SHA256, hash, signature), 0);
    ASSERT_NE(csp.GetLastError(), nullptr);
    EXPECT_STRNE(csp.GetLastError(), "");
    ASSERT_NE(csp.GetRawBlock(), nullptr);
    // 2048 bits are 256 bytes. For SHA-256 the block is 00 01, then 202 bytes of FF, a 00 and 51
    // bytes that name the hash and carry it.
    EXPECT_EQ(csp.GetRawBlockLength(), 256);
    const unsigned char opening[] = { 0x00, 0x01, 0xFF, 0xFF };
    EXPECT_EQ(std::memcmp(csp.GetRawBlock(), opening, 4), 0);

    // A later success leaves the kept failure as it was.
    EXPECT_EQ(VerifyWith(csp, soapWrap::SHA256, HashOf(soapWrap::SHA256), signature), 1);
    // A non-null error text therefore says nothing about the latest call; the return value of
    // Verify() does.
    EXPECT_NE(csp.GetLastError(), nullptr);
}

TEST_F(RsaCspTest, WrongInputsGiveZero)
{
    PKeyPtr key = LoadPublicKey("rsa2048.pub");
    const std::vector<unsigned char> v15 = Sign("rsa2048", soapWrap::SHA256, "");
    const std::vector<unsigned char> pss = Sign("rsa2048", soapWrap::SHA256, "32");
    const std::vector<unsigned char> hash = HashOf(soapWrap::SHA256);
    std::vector<unsigned char> wrongHash = hash;
    wrongHash[0] ^= 0x80;
    std::vector<unsigned char> changedPss = pss;
    changedPss[100] ^= 0x04;
    std::vector<unsigned char> tooLong = v15;
    // 257 bytes, one more than the modulus has.
    tooLong.push_back(0);
    const std::vector<unsigned char> tiny = { 0x01, 0x02, 0x03 };
    const std::vector<unsigned char> allOnes(256, 0xFF); // larger than the modulus

    struct Case
    {
        const char* what;
        unsigned int nid;
        std::vector<unsigned char> hash;
        std::vector<unsigned char> signature;
    };
    // 672 and 673 are OpenSSL's NIDs for SHA-256 and SHA-384. They are written out so that a case
    // can pair an identifier with a hash that does not belong to it.
    const std::vector<Case> cases = {
        { "PSS over a wrong digest", 672, wrongHash, pss },
        { "PSS signature changed", 672, hash, changedPss },
        { "v1.5 with the NID of another hash", 673, hash, v15 },
        { "signature longer than the modulus", 672, hash, tooLong },
        { "signature value above the modulus", 672, hash, allOnes },
        { "three-byte signature", 672, hash, tiny },
        { "PSS with a digest shorter than its hash", 672,
            std::vector<unsigned char>(hash.begin(), hash.begin() + 20), pss },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The error text outlives later calls, so a verifier shared between the cases could
        // satisfy the checks below with an old failure.
        RsaCsp csp(key.get());
        EXPECT_EQ(csp.Verify(c.nid, c.hash.data(), static_cast<unsigned int>(c.hash.size()),
                      c.signature.data(), static_cast<unsigned int>(c.signature.size())),
            0);
        ASSERT_NE(csp.GetLastError(), nullptr);
        EXPECT_STRNE(csp.GetLastError(), "");
    }
    // A PSS failure leaves the raw block alone.
    RsaCsp csp(key.get());
    // Needs a new verifier too, because a block kept from an earlier PKCS#1 v1.5 failure would
    // still be there.
    EXPECT_EQ(VerifyWith(csp, soapWrap::SHA256, wrongHash, pss), 0);
    EXPECT_EQ(csp.GetRawBlock(), nullptr);
}

TEST_F(RsaCspTest, UnknownDigestOnPssPathAndNonRsaKeyThrow)
{
    PKeyPtr key = LoadPublicKey("rsa2048.pub");
    const std::vector<unsigned char> pss = Sign("rsa2048", soapWrap::SHA256, "32");
    const std::vector<unsigned char> hash = HashOf(soapWrap::SHA256);
    RsaCsp csp(key.get());
    // NID 6 is rsaEncryption, a key algorithm and no digest. An unusable identifier raises an
    // exception here, whereas a signature that does not match gives 0.
    EXPECT_TRUE(ThrowsWithMessage<NotSupportedFileFormatException>(
        [&] { csp.Verify(6, hash.data(), 32, pss.data(), static_cast<unsigned int>(pss.size())); },
        "File operation error: File format is not supported: "
        "Unknown object Numerical Identifier (NID) for hash algorithm"));

    PKeyPtr ec = LoadPublicKey("ec.pub");
    EXPECT_TRUE(ThrowsWithMessage<Pkcs7InnerException>([&] { RsaCsp bad(ec.get()); },
        "Error during processing PKCS7 structure: "
        "Unsupported format of the public key"));
    // The cast gives the null pointer the type of the key-object constructor.
    EXPECT_THROW(RsaCsp(static_cast<EVP_PKEY*>(nullptr)), Pkcs7InnerException);
}

TEST_F(RsaCspTest, ErrorMessageOfAnEmptyQueueIsEmpty)
{
    // OpenSSL keeps its error queue per thread, so entries left by earlier tests have to be
    // removed first.
    ERR_clear_error();
    // The caller owns the returned array and frees it with delete[]. An empty queue gives an empty
    // string, not null.
    std::unique_ptr<char[]> text(RsaCsp::GetErrorMessage());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "");

    ERR_raise(ERR_LIB_RSA, RSA_R_DATA_TOO_LARGE_FOR_MODULUS);
    std::unique_ptr<char[]> queued(RsaCsp::GetErrorMessage());
    // Searches for the reason text, since the message may hold other parts around it.
    EXPECT_NE(std::string(queued.get()).find("data too large for modulus"), std::string::npos)
        << queued.get();
    // Still one error raised, but the previous call has taken it off the queue.
    std::unique_ptr<char[]> emptied(RsaCsp::GetErrorMessage());
    EXPECT_STREQ(emptied.get(), "");
}

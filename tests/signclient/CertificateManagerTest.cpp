// The certificate manager over real OpenPGP keys made with gpg at test time.
#include "blocks/SignClient/CertificateManager.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpCertificate.h"
#include "blocks/SignClient/RsaCsp.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/GpgTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The gpg home and the key files are made once for the suite and only read by the tests. The
// manager is one object for the whole process, so it is destroyed before and after each test;
// otherwise a path or certificate stored by one test would be seen by the next.
class CertificateManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        home = new gpgtest::GpgHome;
        const QString fingerprint =
            home->GenerateKey(QStringLiteral("Manager Test <manager@example.invalid>"));
        ASSERT_FALSE(fingerprint.isEmpty());
        // The same key goes out twice, differing only in the flag given to ExportKey, so the load
        // test can run one set of checks over both forms.
        ASSERT_TRUE(gpgtest::WriteFile(home->Path("key.asc"), home->ExportKey(fingerprint, true)));
        ASSERT_TRUE(gpgtest::WriteFile(home->Path("key.gpg"), home->ExportKey(fingerprint, false)));
        // The explicit length 10 covers three leading bytes and the seven letters. Without it
        // QByteArray would stop at the NUL and hold two bytes.
        ASSERT_TRUE(
            gpgtest::WriteFile(home->Path("garbage.bin"), QByteArray("\xA0\x01\x00garbage", 10)));
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }
    // A fresh manager for every test.
    void SetUp() override { delete CertificateManager::GetInstance(); }
    void TearDown() override { delete CertificateManager::GetInstance(); }

    // Usable only between SetUpTestSuite and TearDownTestSuite, because it goes through home.
    static std::string Path(const char* name) { return home->Path(name).toStdString(); }
    static gpgtest::GpgHome* home;
};

gpgtest::GpgHome* CertificateManagerTest::home = nullptr;

TEST_F(CertificateManagerTest, OneInstanceUntilDestroyed)
{
    CertificateManager* manager = CertificateManager::GetInstance();
    EXPECT_EQ(CertificateManager::GetInstance(), manager);
    manager->SetPgpPublicKeyFilePath("key.asc");
    ASSERT_NE(manager->LoadCertificateFromFile(Path("key.asc"), soapWrap::PgpPublicKey), nullptr);
    // The new instance is judged by its empty path and empty slot, not by its address, since the
    // allocator may hand out the same address again.
    delete manager;
    CertificateManager* fresh = CertificateManager::GetInstance();
    EXPECT_EQ(fresh->GetPgpPublicKeyFilePath(), "");
    EXPECT_EQ(fresh->GetCertificate(soapWrap::PgpPublicKey), nullptr);
}

TEST_F(CertificateManagerTest, LoadsReplaceTheEntryAndEarlierCertificatesStayUsable)
{
    CertificateManager* manager = CertificateManager::GetInstance();
    for (const char* name : { "key.asc", "key.gpg" })
    {
        SCOPED_TRACE(name);
        Certificate* first = manager->LoadCertificateFromFile(Path(name), soapWrap::PgpPublicKey);
        Certificate* second = manager->LoadCertificateFromFile(Path(name), soapWrap::PgpPublicKey);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The first certificate must still be alive here. If the second load had freed it, the two
        // key checks on first below would read released memory.
        EXPECT_NE(first, second);
        EXPECT_EQ(manager->GetCertificate(soapWrap::PgpPublicKey), second);
        EXPECT_EQ(first->GetKeySize(), 2048);
        EXPECT_NE(first->GetCsp(), nullptr);
    }
    manager->SetPgpPublicKeyFilePath(Path("key.asc"));
    Certificate* loaded = manager->LoadPgpPublicKey();
    EXPECT_EQ(manager->GetCertificate(soapWrap::PgpPublicKey), loaded);
    // The pointer differs from loaded although path and file are unchanged, so callers must not
    // take two results for the same object.
    EXPECT_NE(manager->LoadPgpPublicKey(), loaded) << "the key file is read again on every call";

    const QByteArray bytes = gpgtest::ReadFile(home->Path("key.gpg"));
    Certificate* created = manager->CreateCertificate(bytes.constData(),
        static_cast<unsigned long long>(bytes.size()), soapWrap::PgpPublicKey);
    EXPECT_EQ(manager->GetCertificate(soapWrap::PgpPublicKey), created);

    // Releasing empties the slots but not the settings, so a later LoadPgpPublicKey would still
    // find its path.
    manager->ReleaseCertificates();
    EXPECT_EQ(manager->GetCertificate(soapWrap::PgpPublicKey), nullptr);
    EXPECT_EQ(manager->GetPgpPublicKeyFilePath(), Path("key.asc")) << "the key path stays";
}

TEST_F(CertificateManagerTest, FailuresStoreNothing)
{
    CertificateManager* manager = CertificateManager::GetInstance();
    const std::string missing = Path("missing.asc");
    const std::string notImplemented = "Not implemented: Not implemented certificate format";
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>(
        [&] { manager->LoadCertificateFromFile(Path("key.asc"), soapWrap::X509Der); },
        notImplemented));
    EXPECT_TRUE(ThrowsWithMessage<FileNotFoundException>(
        [&] { manager->LoadCertificateFromFile(missing, soapWrap::X509Der); },
        "File operation error: File not found: Cannot get status for '" + missing
            + "': No such file or directory"))
        << "the file is read before the format is checked";
    EXPECT_TRUE(ThrowsWithMessage<NotImplementedException>(
        [&] { manager->CreateCertificate("x", 1, soapWrap::X509Pem); }, notImplemented));
    // SetUp dropped the old manager and no path was set in this one, so the empty path itself
    // reaches the status check and appears between the quotes.
    EXPECT_TRUE(ThrowsWithMessage<FileNotFoundException>([&] { manager->LoadPgpPublicKey(); },
        "File operation error: File not found: Cannot get status for '': No such file or "
        "directory"));
    // This file exists and can be read, so the error comes from parsing its bytes and not from
    // file access.
    EXPECT_TRUE(ThrowsWithMessage<DataFormatException>(
        [&] { manager->LoadCertificateFromFile(Path("garbage.bin"), soapWrap::PgpPublicKey); },
        "Invalid format of data: Unsupported packet tag"));
    // Only the common base class is required for empty input; which exception it is stays open.
    EXPECT_THROW(manager->CreateCertificate("", 0, soapWrap::PgpPublicKey), std::exception);
    // Checked after all the failures above, so a slot filled by any one of them before it threw
    // would show up here.
    EXPECT_EQ(manager->GetCertificate(soapWrap::PgpPublicKey), nullptr);
    EXPECT_EQ(manager->GetCertificate(soapWrap::X509Der), nullptr);
}

} // namespace

// A "trusted-roots.pem" beside the running executable replaces the built-in roots. The
// file is looked for beside /proc/self/exe, so each case copies this test executable
// into its own temporary folder, writes the file there and runs the copy as a child
// that performs the checks of the TrustedRootsChild tests (told by the environment).
#include "blocks/SignClient/Pkcs7Validator.h"
#include "blocks/SignClient/sv_lib.h"
#include "tests/signclient/TestPki.h"

#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <string>

using signtest::TestPki;

namespace {

const char ChildVariable[] = "TARVO_TRUSTED_ROOTS_CHILD";

struct Outcome
{
    int status;
    std::string text;
};

Outcome Check(const QString& file, const QString& signature)
{
    VerificationResult result =
        verify_detached_x509(file.toUtf8().constData(), signature.toUtf8().constData(), true);
    Outcome outcome{ result.status, result.text ? result.text : "" };
    std::free(result.text);
    return outcome;
}

// Runs the copy of this executable beside the given anchors; the child's gtest filter
// picks the checks; returns its output and exit code.
int RunChild(const QString& anchors, const QString& filter, const QString& pkiDir, QString& output)
{
    // In the build tree: a temporary folder may lie on a file system mounted noexec.
    QTemporaryDir folder(QStringLiteral(TARVO_TEST_BINARY_DIR "/trusted-roots-XXXXXX"));
    if (!folder.isValid())
        return -1;
    const QString exe = folder.filePath("signclient_child");
    if (!QFile::copy(QStringLiteral("/proc/self/exe"), exe)
        || !QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return -1;
    if (!anchors.isNull()
        && !signtest::WriteAll(folder.filePath("trusted-roots.pem"), anchors.toUtf8()))
        return -1;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ChildVariable, pkiDir);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(exe, QStringList{ "--gtest_filter=" + filter });
    if (!child.waitForFinished(120000))
    {
        child.kill();
        child.waitForFinished(5000);
    }
    output = QString::fromLocal8Bit(child.readAll());
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

class TrustedRootsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet(ChildVariable))
            GTEST_SKIP() << "runs in the parent only";
        ASSERT_TRUE(TestPki::Get().IsValid());
    }
    QString Pem(const char* name)
    {
        return QString::fromStdString(TestPki::Get().Certificate(name));
    }
};

TEST_F(TrustedRootsFileTest, TheFileReplacesTheBuiltInRoots)
{
    QString output;
    EXPECT_EQ(RunChild(Pem("root"), "TrustedRootsChild.OnlyTheTestRootIsTrusted",
                  TestPki::Get().Dir(), output),
        0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(TrustedRootsFileTest, EveryCertificateOfTheFileIsAnAnchor)
{
    QString output;
    EXPECT_EQ(RunChild(Pem("root") + Pem("foreign-root"), "TrustedRootsChild.BothRootsAreTrusted",
                  TestPki::Get().Dir(), output),
        0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(TrustedRootsFileTest, ABrokenFileTrustsNothing)
{
    QString output;
    EXPECT_EQ(RunChild("-----BEGIN CERTIFICATE-----\nbroken\n-----END CERTIFICATE-----\n",
                  "TrustedRootsChild.NothingIsTrusted", TestPki::Get().Dir(), output),
        0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(TrustedRootsFileTest, WithoutTheFileTheBuiltInRootsHold)
{
    QString output;
    EXPECT_EQ(RunChild(QString(), "TrustedRootsChild.TheTestRootIsNotTrusted", TestPki::Get().Dir(),
                  output),
        0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// The checks below run in the child only, against the PKI folder the parent names.
class TrustedRootsChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pki = qEnvironmentVariable(ChildVariable);
        if (m_pki.isEmpty())
            GTEST_SKIP() << "runs in the child only";
        ASSERT_TRUE(m_folder.isValid());
    }
    // A file of the child's own, signed by the given certificate.
    QString Signed(const char* signer)
    {
        const QString file = m_folder.filePath(QStringLiteral("%1.json").arg(signer));
        EXPECT_TRUE(signtest::WriteAll(file, "{\"type\": \"installer\"}"));
        const QString error = signtest::RunPkiScript({ "sign", m_pki, file, "--signer", signer });
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return file;
    }

    QString m_pki;
    QTemporaryDir m_folder;
};

TEST_F(TrustedRootsChild, OnlyTheTestRootIsTrusted)
{
    const QString file = Signed("codesign");
    const Outcome outcome = Check(file, file + ".sig");
    EXPECT_EQ(outcome.status, 0) << outcome.text;
    EXPECT_EQ(outcome.text, file.toStdString() + " is signed.");
    EXPECT_EQ(Check(Signed("foreign"), m_folder.filePath("foreign.json.sig")).status, 3);
    // The shared library's store is its own; this one is read the same way.
    EXPECT_EQ(sk_X509_OBJECT_num(
                  X509_STORE_get0_objects(pkcs7internal::Pkcs7Validator::GetCA_Store())),
        1);
}

TEST_F(TrustedRootsChild, BothRootsAreTrusted)
{
    EXPECT_EQ(Check(Signed("codesign"), m_folder.filePath("codesign.json.sig")).status, 0);
    EXPECT_EQ(Check(Signed("foreign"), m_folder.filePath("foreign.json.sig")).status, 0);
}

TEST_F(TrustedRootsChild, NothingIsTrusted)
{
    const QString file = Signed("codesign");
    const Outcome outcome = Check(file, file + ".sig");
    EXPECT_EQ(outcome.status, 5);
    const std::string expected = "Internal error occured while verifying " + file.toStdString()
        + ". Error during processing PKCS7 structure: Incorrect certificate in ";
    EXPECT_EQ(outcome.text.substr(0, expected.size()), expected) << outcome.text;
    EXPECT_NE(outcome.text.find("trusted-roots.pem"), std::string::npos);
    // A failed build leaves no store: the next check tries again and fails the same way.
    EXPECT_EQ(Check(file, file + ".sig").status, 5);
}

TEST_F(TrustedRootsChild, TheTestRootIsNotTrusted)
{
    EXPECT_EQ(Check(Signed("codesign"), m_folder.filePath("codesign.json.sig")).status, 3);
    EXPECT_EQ(sk_X509_OBJECT_num(
                  X509_STORE_get0_objects(pkcs7internal::Pkcs7Validator::GetCA_Store())),
        3);
}

} // namespace

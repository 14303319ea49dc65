// A "trusted-roots.pem" beside the running executable replaces the built-in roots. The
// file is looked for beside /proc/self/exe, so each case copies this test executable
// into its own temporary folder, writes the file there and runs the copy as a child
// that performs the checks of the TrustedRootsChild tests (told by the environment).
#include "blocks/SignClient/Pkcs7Validator.h"
#include "blocks/SignClient/sv_lib.h"
#include "tests/support/TestPki.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <openssl/x509.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

using TarvoInstaller::Test::RunPkiScript;
using TarvoInstaller::Test::TestPki;
using TarvoInstaller::Test::WriteAll;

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

// How the trust-anchor file and the folder of the child lie.
struct Layout
{
    QFile::Permissions fileMode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::Permissions folderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    bool link = false; // the file is a link to a file beside it
    bool foreignFile = false; // owned by nobody (needs root)
    bool foreignFolder = false;
};

bool Arrange(const QString& folder, const QString& anchors, const Layout& layout)
{
    const QString file = QDir(folder).filePath("trusted-roots.pem");
    const QString target = layout.link ? QDir(folder).filePath("roots.pem") : file;
    if (!WriteAll(target, anchors.toUtf8()) || !QFile::setPermissions(target, layout.fileMode)
        || (layout.link && !QFile::link("roots.pem", file)))
        return false;
    if (layout.foreignFile && ::chown(file.toLocal8Bit().constData(), 65534, 65534) != 0)
        return false;
    if (layout.foreignFolder && ::chown(folder.toLocal8Bit().constData(), 65534, 65534) != 0)
        return false;
    return QFile::setPermissions(folder, layout.folderMode);
}

// Runs the copy of this executable beside the given anchors (none when null); the
// child's gtest filter picks the checks; returns its output and exit code.
int RunChild(const QString& anchors, const QString& filter, const QString& pkiDir, QString& output,
    const Layout& layout = Layout())
{
    // In the build tree: a temporary folder may lie on a file system mounted noexec. A
    // user who cannot write there (a run as nobody) takes the temporary folder.
    std::unique_ptr<QTemporaryDir> folder(
        new QTemporaryDir(QStringLiteral(TARVO_TEST_BINARY_DIR "/trusted-roots-XXXXXX")));
    if (!folder->isValid())
        folder.reset(new QTemporaryDir(QDir::temp().filePath("trusted-roots-XXXXXX")));
    if (!folder->isValid())
        return -1;
    const QString exe = folder->filePath("signclient_child");
    if (!QFile::copy(QStringLiteral("/proc/self/exe"), exe)
        || !QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return -1;
    if (!anchors.isNull() && !Arrange(folder->path(), anchors, layout))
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
    QFile::setPermissions(folder->path(), layout.folderMode | QFile::WriteOwner);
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

TEST_F(TrustedRootsFileTest, OnlyAFileThatOnlyRootOrThisUserCanChangeIsHonoured)
{
    const QFile::Permissions readable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions privateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const bool root = ::geteuid() == 0;
    const struct
    {
        const char* name;
        Layout layout;
        bool honoured;
    } cases[] = {
        { "protected", Layout(), true },
        { "group-writable file", { readable | QFile::WriteGroup, privateFolder }, false },
        { "others-writable file", { readable | QFile::WriteOther, privateFolder }, false },
        { "group-writable folder",
            { readable, privateFolder | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup },
            false },
        { "others-writable folder",
            { readable, privateFolder | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther },
            false },
        { "link", { readable, privateFolder, true }, false },
        { "file of another user", { readable, privateFolder, false, true }, false },
        { "folder of another user", { readable, privateFolder, false, false, true }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if ((c.layout.foreignFile || c.layout.foreignFolder) && !root)
            continue; // only root can give a file away
        QString output;
        EXPECT_EQ(RunChild(Pem("root"),
                      c.honoured ? "TrustedRootsChild.OnlyTheTestRootIsTrusted"
                                 : "TrustedRootsChild.TheTestRootIsNotTrusted",
                      TestPki::Get().Dir(), output, c.layout),
            0)
            << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        const QString line = c.honoured
            ? "trusted-roots.pem replace the built-in roots.\n"
            : "trusted-roots.pem is ignored: it and its folder must belong to root or this user "
              "and must not be writable by group or others.\n";
        EXPECT_TRUE(output.contains("<Pkcs7Validator>: ") && output.contains(line))
            << output.toStdString();
    }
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
    EXPECT_FALSE(output.contains("<Pkcs7Validator>")) << output.toStdString();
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
        EXPECT_TRUE(WriteAll(file, "{\"type\": \"installer\"}"));
        const QString error = RunPkiScript({ "sign", m_pki, file, "--signer", signer });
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

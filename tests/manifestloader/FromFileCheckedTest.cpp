// The signature-checked loader with real signatures: the test PKI made by the project's
// script, its root trusted through the signing library's addCA (process-wide, so this
// test has its own executable).

#include "manifestloader/FieldReaders.h"
#include "manifestloader/ManifestLoader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestPki.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TarvoInstaller {
namespace DataModel {

// Adds one string to Manifest so that a test can tell whether kind-specific fields arrive along
// with the common ones. The field is public because the tests read it directly.
class ProbeCheckedManifest : public Manifest
{
public:
    void SetLogFolderPrefix(QString const& value) { logFolderPrefix = value; }
    QString logFolderPrefix;
};

} // namespace DataModel

namespace ManifestLoader {

// This specialisation is what lets the loader template work for a type that exists only in this
// test. It must sit in the ManifestLoader namespace and come before the first use that would
// instantiate it.
template <> struct ManifestKindReader<DataModel::ProbeCheckedManifest>
{
    static std::unique_ptr<DataModel::ProbeCheckedManifest> Read(Core::Json::JsonObject const& json)
    {
        // Held by unique_ptr from the start, so a throw from either reader below frees the
        // half-filled manifest.
        auto manifest = std::make_unique<DataModel::ProbeCheckedManifest>();
        // The expected type passed here decides what is refused: a document whose type is
        // "component" fails with a schema error that names both types.
        SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::PackageManager);
        SetValue(QStringLiteral("logFolderPrefix"), manifest.get(), json,
            &DataModel::ProbeCheckedManifest::SetLogFolderPrefix,
            &Core::Json::JsonValueBase::GetString, {});
        return manifest;
    }
};

} // namespace ManifestLoader
} // namespace TarvoInstaller

using namespace TarvoInstaller;
using DataModel::ProbeCheckedManifest;
using ManifestLoader::FromFileChecked;
using Test::TestPki;
using Test::Thrown;

namespace {

// Lower-case "logs" occurs only once in these bytes, as the field's value, which lets the
// tampering test change that value and nothing else.
QByteArray const validManifest =
    R"({"id":"pm","version":"1.0","type":"packagemanager","logFolderPrefix":"logs"})";

// GoogleTest builds a new fixture object per test, so the files of one test never meet those of
// another. Only the trusted root is shared between them.
class FromFileCheckedTest : public ::testing::Test
{
protected:
    // Runs once, before the first test of the suite, because the root stays trusted for the rest
    // of the process.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(TestPki::Get().IsValid());
        // An empty string means success. Comparing with it, rather than testing a flag, prints the
        // returned text when trusting the root fails.
        ASSERT_EQ(TestPki::Get().TrustRoot(), "");
    }

    // WriteOnly truncates, so writing to an existing name replaces its content. The QFile
    // destructor flushes and closes on return, before the caller uses the path. The open check is
    // an EXPECT because ASSERT macros cannot be used in a function that returns a value.
    QString Write(QString const& name, QByteArray const& content)
    {
        QString const path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Writes the manifest and its detached signature by signer.
    QString WriteSigned(QString const& name, QByteArray const& content,
        QString const& signer = "codesign")
    {
        // The signature ends up beside the manifest as the same path plus ".sig", a layout the
        // refusal test relies on when it copies one.
        return TestPki::Get().WriteSigned(folder.filePath(name), content,
            { QStringLiteral("--signer"), signer });
    }

    // The exception text is the same for a wrong signature, a missing signature and a missing
    // manifest. Tests that need to tell these apart have to look at the log.
    static std::string SignatureFailure(QString const& path)
    {
        return "signature: Failed to load manifest file.\nCannot validate digital signature of "
               "JSON document "
            + path.toStdString() + ", signature is incorrect of signature file is missing.";
    }

    // Removed with its contents when the fixture is destroyed, including the signatures and any
    // subfolder a test makes.
    QTemporaryDir folder;
};

} // namespace

TEST_F(FromFileCheckedTest, LoadsASignedManifest)
{
    QString const path = WriteSigned(QStringLiteral("packagemanager.json"), validManifest);
    TarvoInstaller::Test::LogCapture capture;
    // Declared outside the lambda because Thrown hands back only the error text, with "" standing
    // for no exception.
    std::unique_ptr<ProbeCheckedManifest> manifest;
    EXPECT_EQ(Thrown([&] { manifest = FromFileChecked<ProbeCheckedManifest>(path); }), "");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("pm,v=1.0"));
    EXPECT_EQ(manifest->logFolderPrefix, QStringLiteral("logs"));

    std::vector<std::string> const texts = capture.Texts();
    // The closing quote comes after "Checking signature." here but straight after the path in the
    // next text. The search compares whole lines, so neither can be found in place of the other.
    std::string const checking =
        "Loading manifest file '" + path.toStdString() + ". Checking signature.'";
    std::string const loading = "Loading manifest file '" + path.toStdString() + "'";
    auto const first = std::find(texts.begin(), texts.end(), checking);
    auto const second = std::find(texts.begin(), texts.end(), loading);
    auto const deserialize =
        std::find(texts.begin(), texts.end(), "Deserialize JSON to manifest data model.");
    ASSERT_NE(first, texts.end());
    ASSERT_NE(second, texts.end());
    // std::find returns end() for a missing line, and end() compares greater than a real position.
    // The last condition is therefore needed: without it a missing deserialize line would still
    // pass the order check.
    EXPECT_TRUE(first < second && second < deserialize && deserialize != texts.end());
    // What was verified is the private copy, not the file that stays open to others.
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](std::string const& text) {
        // Position 0 means the line starts with this text. Such a line must also name a path
        // containing "tarvo-manifest-"; other lines are ignored.
        return text.find("Signature for '") == 0
            && text.find("tarvo-manifest-") == std::string::npos;
    }));
}

TEST_F(FromFileCheckedTest, RefusesWhatDoesNotVerifyBeforeParsingIt)
{
    QString const tampered = WriteSigned(QStringLiteral("tampered.json"), validManifest);
    // Overwrites the manifest after signing, so the ".sig" still belongs to the old bytes. The
    // result stays valid JSON of the same length, leaving the signature as the only reason to
    // refuse it. The replace works on a copy, since validManifest is shared.
    Write(QStringLiteral("tampered.json"), QByteArray(validManifest).replace("logs", "LOGS"));
    // Differs from the manifest that loads only in its signer, so this row tests who signed rather
    // than what was signed.
    QString const foreign =
        WriteSigned(QStringLiteral("foreign.json"), validManifest, QStringLiteral("foreign"));
    QString const unsignedFile = Write(QStringLiteral("unsigned.json"), validManifest);
    // Broken in two ways at once. Getting the signature error and not the parse error shows that
    // the content was never parsed.
    QString const unsignedGarbage = Write(QStringLiteral("garbage.json"), "not json at all");
    QString const missing = folder.filePath(QStringLiteral("missing.json"));
    // Has a signature but no manifest. The log must complain about the manifest itself, as it does
    // when both are absent.
    QString const signatureOnly = folder.filePath(QStringLiteral("gone.json"));
    QFile::copy(tampered + ".sig", signatureOnly + ".sig");

    struct Row
    {
        QString path;
        std::string logged; // the signature service's line for this case
    };
    Row const rows[] = {
        { tampered, "" },
        { foreign, "" },
        { unsignedFile, "Signature file '" + unsignedFile.toStdString() + ".sig' does not exist" },
        { unsignedGarbage,
            "Signature file '" + unsignedGarbage.toStdString() + ".sig' does not exist" },
        { missing, "File '" + missing.toStdString() + "' does not exist." },
        { signatureOnly, "File '" + signatureOnly.toStdString() + "' does not exist." },
    };
    for (Row const& row : rows)
    {
        // A new capture per row, so the first text belongs to this row's load and not to an
        // earlier one.
        TarvoInstaller::Test::LogCapture capture;
        EXPECT_EQ(Thrown([&] { FromFileChecked<ProbeCheckedManifest>(row.path); }),
            SignatureFailure(row.path))
            << row.path.toStdString();
        std::vector<std::string> const texts = capture.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(),
            "Loading manifest file '" + row.path.toStdString() + ". Checking signature.'");
        // A successful load logs this line once the check has passed. A count of zero shows that
        // loading stopped before that point.
        EXPECT_EQ(std::count(texts.begin(), texts.end(),
                      "Loading manifest file '" + row.path.toStdString() + "'"),
            0)
            << row.path.toStdString();
        if (!row.logged.empty())
        {
            EXPECT_NE(std::find(texts.begin(), texts.end(), row.logged), texts.end())
                << row.path.toStdString();
        }
    }
}

TEST_F(FromFileCheckedTest, ParsesAndReadsOnlyAfterTheSignatureHolds)
{
    QString const garbage = WriteSigned(QStringLiteral("garbage.json"), "not json at all");
    EXPECT_EQ(Thrown([&] { FromFileChecked<ProbeCheckedManifest>(garbage); }),
        "parse: Failed to load manifest file.\nCannot read JSON document " + garbage.toStdString()
            + ", it is corrupted or has wrong format.");
    // Valid JSON, but an array at the top level. It is refused with the same text as content that
    // is not JSON.
    QString const array = WriteSigned(QStringLiteral("array.json"), "[1]");
    EXPECT_EQ(Thrown([&] { FromFileChecked<ProbeCheckedManifest>(array); }),
        "parse: Failed to load manifest file.\nCannot read JSON document " + array.toStdString()
            + ", it is corrupted or has wrong format.");
    // Signed and well formed, so it gets as far as the kind reader, where the type comparison
    // refuses it.
    QString const wrongKind = WriteSigned(QStringLiteral("component.json"),
        R"({"id":"c","version":"1","type":"component"})");
    EXPECT_EQ(Thrown([&] { FromFileChecked<ProbeCheckedManifest>(wrongKind); }),
        "schema: Manifest type 'component' doesn't match expected type 'packagemanager'.");
}

TEST_F(FromFileCheckedTest, LeavesNoPrivateCopyBehind)
{
    QString const path = WriteSigned(QStringLiteral("packagemanager.json"), validManifest);
    QDir const temp(folder.filePath(QStringLiteral("tmp")));
    ASSERT_TRUE(temp.mkpath(QStringLiteral(".")));
    // Set only after signing, so nothing the signing step puts in the temporary folder can end up
    // in the one being checked.
    TarvoInstaller::Test::ScopedEnvironment const tmpdir("TMPDIR", temp.path().toLocal8Bit());
    // Qt takes its temporary path from TMPDIR. If the change had not taken effect, an empty folder
    // at the end would prove nothing.
    ASSERT_EQ(QDir::tempPath(), temp.path());

    EXPECT_EQ(Thrown([&] { FromFileChecked<ProbeCheckedManifest>(path); }), "");
    QString const missing = folder.filePath(QStringLiteral("missing.json"));
    EXPECT_EQ(Thrown([&] { FromFileChecked<ProbeCheckedManifest>(missing); }),
        SignatureFailure(missing));
    // Looks at the folder after one successful and one refused load. Hidden is needed to see dot
    // files, and NoDotAndDotDot because "." and ".." would otherwise keep the list from being
    // empty.
    EXPECT_TRUE(temp.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(FromFileCheckedTest, AManifestTheUserCannotReadIsRefused)
{
    QString const path = WriteSigned(QStringLiteral("locked.json"), validManifest);
    // An empty permission set removes the owner's read right too, so the test's own user is locked
    // out unless it is root.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    // Kept in a string so that the permissions are restored before the result is judged.
    std::string const thrown = Thrown([&] { FromFileChecked<ProbeCheckedManifest>(path); });
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Root reads through the permissions; an ordinary user (the unprivileged run) cannot.
    EXPECT_EQ(thrown, geteuid() == 0 ? std::string() : SignatureFailure(path));
}

TEST_F(FromFileCheckedTest, WithoutAPrivateFolderNothingIsLoaded)
{
    QString const path = WriteSigned(QStringLiteral("packagemanager.json"), validManifest);
    TarvoInstaller::Test::LogCapture capture;
    // The parent folders do not exist either, so no private copy can be created there. The loader
    // must then refuse, not fall back to reading the original file.
    TarvoInstaller::Test::ScopedEnvironment const tmpdir("TMPDIR",
        folder.filePath(QStringLiteral("no/such/folder")).toLocal8Bit());
    EXPECT_EQ(Thrown([&] { FromFileChecked<ProbeCheckedManifest>(path); }), SignatureFailure(path));
    // Entries carry the level and the source in front of the message, which Texts leaves out. This
    // test needs both to pin an error from the loader.
    std::vector<std::string> const entries = capture.Entries();
    std::string const prefix = "ERROR : <ManifestLoader> Cannot read manifest file '"
        + path.toStdString() + "' for its signature check: ";
    // Only the start of the entry is compared; the reason after the colon is left open.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
        [&](std::string const& entry) { return entry.rfind(prefix, 0) == 0; }));
}

// File-list manifests: the document's own rules and its reader.

#include "datamodel/FileListManifest.h"
#include "core/CoreException.h"
#include "manifestloader/FileListManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using Core::ChecksumAlgorithm;
using DataModel::File;
using DataModel::FileListManifest;
using DataModel::ManifestType;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Parses the text and runs it through the general entry point, which also checks the manifest
// type. Exceptions pass through to the caller. The parsed document is gone when this returns, so
// the tests rely on the manifest not needing it.
std::unique_ptr<FileListManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<FileListManifest>(json.Object());
}

// "name:sha256=AA,sha512=CC" per file.
std::vector<std::string> Describe(QList<File> const& files)
{
    // Indexed by the numeric value of the algorithm: 0, 1 and 2. A new or reordered enumerator
    // needs a matching change here.
    static char const* const names[] = { "sha256", "sha384", "sha512" };
    std::vector<std::string> described;
    for (File const& file : files)
    {
        std::string text = file.GetFileName().toStdString() + ":";
        for (DataModel::CheckSum const& checkSum : file.GetCheckSums())
        {
            // The text ends in a colon until the first checksum is added, so the comma goes
            // between checksums and not before the first. A file without any comes out as "f:".
            if (text.back() != ':')
                text += ",";
            text += std::string(names[static_cast<int>(checkSum.GetAlgorithm())]) + "="
                + checkSum.GetValue().toStdString();
        }
        described.push_back(text);
    }
    return described;
}

// Has no braces, so that a row can add further members after it, starting with a comma.
std::string const head = R"("id":"fl","version":"1","type":"filelistmanifest")";

} // namespace

TEST(FileListManifest, StartsEmptyOfItsKindAndKeepsRepeatedFiles)
{
    FileListManifest manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::FileListManifest);
    EXPECT_TRUE(manifest.GetFiles().isEmpty());
    EXPECT_TRUE(manifest.GetFolderMapping().isEmpty());

    File file;
    file.SetFileName(QStringLiteral("a"));
    // Appended twice on purpose: the list does not merge files of the same name.
    manifest.AppendFile(file);
    manifest.AppendFile(file);
    EXPECT_EQ(Describe(manifest.GetFiles()), (std::vector<std::string>{ "a:", "a:" }));
}

TEST(FileListManifest, FolderMappingKeepsTheFirstValueOfAKey)
{
    // Has to exist before the first insertion in order to catch the warning.
    TarvoInstaller::Test::LogCapture capture;
    FileListManifest manifest;
    manifest.InsertFolderMapping(QStringLiteral("[B]"), QStringLiteral("/b"));
    manifest.InsertFolderMapping(QStringLiteral("[A]"), QStringLiteral("/a"));
    // Keys are case-sensitive, so this is a third entry and not a repeat of [A].
    manifest.InsertFolderMapping(QStringLiteral("[a]"), QStringLiteral("/lower"));
    manifest.InsertFolderMapping(QStringLiteral("[B]"), QStringLiteral("/other"));

    QMap<QString, QString> const expected{ { QStringLiteral("[A]"), QStringLiteral("/a") },
        { QStringLiteral("[B]"), QStringLiteral("/b") },
        { QStringLiteral("[a]"), QStringLiteral("/lower") } };
    EXPECT_EQ(manifest.GetFolderMapping(), expected);
    // The warning shows the value that was kept, /b, and not the rejected /other. The double
    // brackets appear because the key [B] contains brackets itself. Being the sole entry, it also
    // shows that the first three insertions log nothing.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <FileListManifest::InsertFolderMapping>. "
                                   "folderMapping already has value [/b] for key [[B]]" }));
}

TEST(ConvertToFileListManifest, ReadsFilesAndMappingAndRefusesBadValues)
{
    struct Row
    {
        std::string json;
        std::string thrown;
        std::vector<std::string> files; // when nothing is thrown
        int mappings;
    };
    // An entry without fileName is skipped even if it has checksums, but an empty fileName is kept
    // and described as ":". Checksums come out in algorithm order, not document order: sha512
    // written before sha256 is listed after it. Of the four mappings a, empty key, c with empty
    // value, and d, two remain, since an empty key or value is dropped.
    Row const rows[] = {
        { "{" + head + "}", "", {}, 0 },
        { "{" + head + R"(,"files":[{"sha256":"AA","sha512":"BB"}]})", "", {}, 0 },
        { "{" + head + R"(,"files":[{"fileName":"f","sha512":"CC","other":1,"sha256":"aa09"}]})",
            "", { "f:sha256=aa09,sha512=CC" }, 0 },
        { "{" + head + R"(,"files":[{"fileName":"f"},{"fileName":"f","sha384":"B"}]})", "",
            { "f:", "f:sha384=B" }, 0 },
        { "{" + head + R"(,"files":[{"fileName":""}]})", "", { ":" }, 0 },
        // Neither an array of files nor an object of mappings: passed over.
        { "{" + head + R"(,"files":{"fileName":"f"},"folderMapping":[{"a":"b"}]})", "", {}, 0 },
        { "{" + head + R"(,"files":"f","folderMapping":"a"})", "", {}, 0 },
        { "{" + head + R"(,"folderMapping":{"a":"1","":"2","c":"","d":"4"}})", "", {}, 2 },
        // Failures.
        { R"({"id":"fl","version":"1","type":"statemanifest"})",
            "schema: Manifest type 'statemanifest' doesn't match expected type 'filelistmanifest'.",
            {}, 0 },
        { R"({"id":"f l","version":"1","type":"filelistmanifest"})",
            "logic: Incorrect id format: f l", {}, 0 },
        { "{" + head + R"(,"files":["f"]})", "logic: JSON value '' is not object", {}, 0 },
        { "{" + head + R"(,"files":[{"fileName":7}]})",
            "logic: JSON value 'fileName' is not string", {}, 0 },
        { "{" + head + R"(,"files":[{"fileName":"f","sha384":true}]})",
            "logic: JSON value 'sha384' is not string", {}, 0 },
        { "{" + head + R"(,"files":[{"fileName":"f","sha256":"ab-cd"}]})",
            "logic: Incorrect checkSum format: ab-cd", {}, 0 },
        { "{" + head + R"(,"files":[{"fileName":"f","sha512":"ab cd"}]})",
            "logic: Incorrect checkSum format: ab cd", {}, 0 },
        { "{" + head + R"(,"files":[{"fileName":"f","sha256":""}]})",
            "logic: Incorrect checkSum format: ", {}, 0 },
        { "{" + head + R"(,"folderMapping":{"a":["b"]}})", "logic: JSON value '' is not string", {},
            0 },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.json);
        // Declared outside the lambda so that it can be checked after a throw. The assignment is
        // then never made, and it stays null.
        std::unique_ptr<FileListManifest> manifest;
        EXPECT_EQ(Thrown([&] { manifest = Read(row.json); }), row.thrown);
        if (!row.thrown.empty())
        {
            EXPECT_EQ(manifest, nullptr);
            // Skips the checks below, which would dereference the null pointer.
            continue;
        }
        ASSERT_NE(manifest, nullptr);
        // The object id joins id and version, so "fl" and "1" give "fl,v=1".
        EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("fl,v=1"));
        EXPECT_EQ(Describe(manifest->GetFiles()), row.files);
        EXPECT_EQ(manifest->GetFolderMapping().size(), row.mappings);
    }
}

TEST(ConvertToFileListManifest, LoadsAFileListFromDisk)
{
    TarvoInstaller::Test::LogCapture capture;
    Core::Json::JsonDocument document;
    // The macro is joined to the text next to it by the preprocessor, so the build must define it
    // as a string literal.
    QString const path = QStringLiteral(TARVO_TEST_DATA_DIR "/filelistmanifest/filelist.json");
    // ParseJsonFile returns 0 on success. Going on after a failure would test the reader on a
    // document that was not loaded.
    ASSERT_EQ(document.ParseJsonFile(path), 0);
    // The no-installer mode parses the file itself and calls the reader directly.
    std::unique_ptr<FileListManifest> const manifest =
        ManifestLoader::ConvertToFileListManifest(document.GetJsonObject());

    EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("tools.files,v=1.0"));
    // The placeholder [InstallDir] is still in the names although the mapping defines it, so the
    // reader does not expand it. bin/tool is listed twice, the second time without checksums, and
    // both entries are kept in order.
    EXPECT_EQ(Describe(manifest->GetFiles()),
        (std::vector<std::string>{ "[InstallDir]/bin/tool:sha256=AA,sha512=CC",
            "[InstallDir]/lib/libtool.so:sha384=dd01", "[InstallDir]/bin/tool:" }));
    QMap<QString, QString> const mapping{ { QStringLiteral("[Cache]"),
                                              QStringLiteral("/var/cache/tools") },
        { QStringLiteral("[InstallDir]"), QStringLiteral("/opt/tools") } };
    EXPECT_EQ(manifest->GetFolderMapping(), mapping);
    // The exact list also fixes the order. The warning stands between the start and done messages,
    // so the mapping is filled while reading, and a repeated key in the file is reported without
    // stopping the load.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Deserializing File List Manifest from JSON",
            "WARNING : <FileListManifest::InsertFolderMapping>. folderMapping already "
            "has value [/opt/tools] for key [[InstallDir]]",
            "MESSAGE : Deserializing File List Manifest from JSON - done." }));
}

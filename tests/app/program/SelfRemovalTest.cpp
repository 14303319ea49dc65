// The self-removal mode of the installer program on temporary trees: whole folders, signed
// file lists, and what it must leave alone (the targets of symbolic links, files outside the
// folder, the home folder).

#include "tests/app/program/InstallerProgramFixture.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace TarvoInstaller;
using TarvoInstaller::Test::InstallerRun;
using TarvoInstaller::Test::ReadBytes;
using TarvoInstaller::Test::WriteBytes;

namespace {

// Each test starts with root/outside in place as a witness. It lies next to the folders handed to
// the program and is reached from them by a link, by a ".." path or by its absolute path, so a
// removal that strays shows up in ExpectOutsideUntouched().
class SelfRemovalTest : public Test::InstallerProgramFixture
{
protected:
    void SetUp() override
    {
        InstallerProgramFixture::SetUp();
        ASSERT_TRUE(WriteBytes(Path("outside/keep.txt"), "keep"));
        ASSERT_TRUE(WriteBytes(Path("outside/deep/keep.txt"), "keep"));
    }

    // root/<name>: two files, a subfolder and a symbolic link to root/outside.
    void MakeTree(const QString& name)
    {
        ASSERT_TRUE(WriteBytes(Path(name + "/a.txt"), "a"));
        ASSERT_TRUE(WriteBytes(Path(name + "/lib/b.so"), "b"));
        ASSERT_TRUE(WriteBytes(Path(name + "/lib/c.so"), "c"));
        // The link leads to a folder with content. A removal that walked through it instead of
        // unlinking it would delete outside/keep.txt.
        ASSERT_TRUE(QFile::link(Path("outside"), Path(name + "/link")));
    }

    // Writes root/<folder>/filelist.json. With sign set to false the same manifest is written as
    // plain bytes, so the signature is the one thing that differs between the two cases.
    void WriteFileList(const QString& folder, const QJsonArray& files,
        const QJsonObject& mapping = {}, bool sign = true)
    {
        const QJsonObject manifest{ { "id", "tarvo.sample.files" }, { "version", "1.0.0" },
            { "type", "filelistmanifest" }, { "files", files }, { "folderMapping", mapping } };
        const QString path = Path(folder + "/filelist.json");
        if (sign)
            ASSERT_EQ(TarvoInstaller::Test::TestPki::Get().WriteSigned(path,
                          QJsonDocument(manifest).toJson()),
                path);
        else
            ASSERT_TRUE(WriteBytes(path, QJsonDocument(manifest).toJson()));
    }

    // Numbers the folders from 0 in the order given: two folders become
    // --property=location0=<first> and --property=location1=<second>. The folder is filled in
    // last, so a percent sign in it is not taken for a placeholder.
    InstallerRun Remove(const QStringList& folders)
    {
        QStringList arguments{ "--self-remove" };
        int index = 0;
        for (const QString& folder : folders)
            arguments << QStringLiteral("--property=location%1=%2").arg(index++).arg(folder);
        return Run(arguments);
    }

    // Lists files, folders and links as sorted relative paths. A link to a folder is listed but
    // not entered, because the iterator is not told to follow links. Sorting is needed since the
    // iterator promises no order.
    QStringList Files(const QString& folder) const
    {
        QStringList files;
        QDirIterator it(Path(folder),
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(Path(folder)).relativeFilePath(it.next()));
        files.sort();
        return files;
    }

    void ExpectOutsideUntouched() const
    {
        EXPECT_EQ(Files("outside"), QStringList({ "deep", "deep/keep.txt", "keep.txt" }));
        EXPECT_EQ(ReadBytes(Path("outside/keep.txt")), "keep");
    }
};

TEST_F(SelfRemovalTest, FolderWithoutFileListGoesWholeAndLinksAreNotFollowed)
{
    MakeTree("victim");
    const InstallerRun run = Remove({ Path("victim") });
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("victim")));
    ExpectOutsideUntouched();
}

TEST_F(SelfRemovalTest, SignedFileListDeletesOnlyItsFilesInsideTheFolder)
{
    MakeTree("victim");
    // The first two entries lie inside the folder: a.txt directly, and bin/b.so as lib/b.so
    // through the mapping of bin to lib. The other three lead to outside by the link, by ".." and
    // by an absolute path.
    WriteFileList("victim",
        QJsonArray{ QJsonObject{ { "fileName", "a.txt" } },
            QJsonObject{ { "fileName", "bin/b.so" } },
            QJsonObject{ { "fileName", "link/keep.txt" } },
            QJsonObject{ { "fileName", "../outside/deep/keep.txt" } },
            QJsonObject{ { "fileName", Path("outside/keep.txt") } } },
        QJsonObject{ { "bin", "lib" } });
    const InstallerRun run = Remove({ Path("victim") });
    // Entries that lead out are refused and make the run fail; the rest is deleted.
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    // lib/c.so and link stay because no entry names them, and lib stays because it still holds
    // c.so. The file list itself must be gone too.
    EXPECT_EQ(Files("victim"), QStringList({ "lib", "lib/c.so", "link" }));
    ExpectOutsideUntouched();
}

TEST_F(SelfRemovalTest, UnsignedFileListIsNotTrusted)
{
    MakeTree("victim");
    // If this list were honoured, only a.txt would be named and lib would stay. The whole folder
    // going shows that an unsigned list counts as no list.
    WriteFileList("victim", QJsonArray{ QJsonObject{ { "fileName", "a.txt" } } }, {}, false);
    const InstallerRun run = Remove({ Path("victim") });
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("victim")));
    ExpectOutsideUntouched();
}

TEST_F(SelfRemovalTest, RefusedLocationsStayAndTheOthersGo)
{
    MakeTree("victim");
    ASSERT_TRUE(WriteBytes(Path("home/notes.txt"), "mine"));
    ASSERT_TRUE(WriteBytes(Path("single.txt"), "file"));
    // The accepted locations come last, so their removal also proves that the refusals before them
    // do not end the run. The third path names outside by way of "..", and single.txt shows that a
    // location may be a plain file.
    const InstallerRun run = Remove({ Path("home"), "relative/folder", Path("victim/../outside"),
        Path("single.txt"), Path("victim") });
    // One refused location is enough for exit code 1, even though the others were removed.
    EXPECT_EQ(run.exitCode, 1) << run.output.toStdString();
    EXPECT_EQ(ReadBytes(Path("home/notes.txt")), "mine");
    EXPECT_FALSE(QFileInfo::exists(Path("single.txt")));
    EXPECT_FALSE(QFileInfo::exists(Path("victim")));
    ExpectOutsideUntouched();
}

TEST_F(SelfRemovalTest, NoLocationsIsNothingToDo)
{
    MakeTree("victim");
    // Run() is called directly here, so no location property is passed. That counts as success and
    // must not touch victim.
    const InstallerRun run = Run({ "--self-remove" });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(Path("victim/a.txt")));
}

} // namespace

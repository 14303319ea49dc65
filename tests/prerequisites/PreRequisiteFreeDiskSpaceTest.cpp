/*
 * Checks the free space comparison with a storage whose figures the test controls, then the trial
 * write on the real file system. Check runs the prerequisite once for a set of folders and sizes.
 * The first test lets TestStorage replace the free space or refuse writes and reads back which
 * writes were requested. The second uses the system storage and verifies that files already
 * present under the name of the trial file survive.
 */
#include "prerequisites/PreRequisiteFreeDiskSpace.h"

#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Core::InstallMode;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

constexpr int64_t GB = 1024LL * 1024 * 1024;

// The real file system, except for the free space it is told and the writes it refuses.
class TestStorage : public StorageAccess
{
public:
    // A negative value means the real figure, so 0 can still stand for a full volume. The row with
    // an empty directory needs the real call, since that is where its error text arises.
    qint64 FreeBytes(const QString& path) const override
    {
        return free < 0 ? StorageAccess::FreeBytes(path) : free;
    }
    bool TestWrite(const QString& directory, qint64 bytes) const override
    {
        // Recorded before the refusal is looked at, so a refused write still counts as requested.
        // When refused, the real write is not attempted.
        writes.append(qMakePair(directory, bytes));
        return !refuse && StorageAccess::TestWrite(directory, bytes);
    }

    qint64 free = -1;
    bool refuse = false;
    mutable QList<QPair<QString, qint64>> writes;
};

// The storage is shared, so a caller that keeps its own pointer can read the recorded writes after
// the check is gone.
ExecutedPrerequisites Check(const QHash<QString, int64_t>& sizes,
    std::shared_ptr<const StorageAccess> storage)
{
    MetaVariables::MetaVariablesManager manager;
    PreRequisiteFreeDiskSpace check({}, sizes, std::move(storage));
    return check.Execute(manager, InstallMode::Install, Sequence::BeforeInstall, {});
}

// Hidden and System bring in dot files and broken links too, so a leftover trial file of that kind
// would not go unnoticed.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

TEST(PreRequisiteFreeDiskSpaceTest, VolumesSummedComparedAndWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a")));
    const QString a = folder.filePath(QStringLiteral("a"));
    // Not created on purpose: its nearest existing ancestor is the temporary folder, which puts it
    // on the same volume as a.
    const QString b = folder.filePath(QStringLiteral("b/not/made"));
    const QString root = QStorageInfo(folder.path()).rootPath();
    // Sizes on one volume are added before they are compared: 3 GB + 2 GB = 5 GB exceeds 4 GB,
    // while 4096 + 4096 = 8192 exactly fits 8192. Negative sizes are space given back, so 8192 -
    // 4096 leaves 4096 to test. A sum of zero or less, such as 0 - 1, needs no write. A written
    // value of -1 means that no write is expected.
    const struct
    {
        const char* name;
        QHash<QString, int64_t> sizes;
        qint64 free;
        bool refuse;
        bool passes;
        std::vector<std::string> warnings;
        QString description;
        qint64 written;
    } rows[] = {
        { "two folders on one mount summed", { { a, 3 * GB }, { b, 2 * GB } }, 4 * GB, false, false,
            { "WARNING : Drive " + root.toStdString() + " has 4 GB available. 5 GB is required" },
            QStringLiteral(
                "[FixedPrereqErrorDescrNotEnoughSpace|Drive[%1]|Available[4 GB]|Required[5 GB]]")
                .arg(QDir::toNativeSeparators(root)),
            -1 },
        { "exactly enough space passes and is written", { { a, 4096 }, { b, 4096 } }, 8192, false,
            true, {}, QString(), 8192 },
        { "freed space counts against needed space", { { a, 8192 }, { b, -4096 } }, 4096, false,
            true, {}, QString(), 4096 },
        { "nothing needed: no test write", { { a, 0 }, { b, -1 } }, 0, false, true, {}, QString(),
            -1 },
        { "quota refuses the writes", { { b, 8192 } }, 4 * GB, true, false,
            { "WARNING : Cannot reserve 8 KB in " + root.toStdString()
                + " during free space check." },
            QStringLiteral("[FixedPrereqErrorDescrNotEnoughSpaceQuota|Drive[%1]|Required[8 KB]]")
                .arg(root),
            8192 },
        { "empty directory text", { { QString(), 1 } }, -1, false, false,
            { "WARNING : Exception occured during free space check.",
                "Cannot get free space: failed to get last existing directory in the path ''" },
            QStringLiteral(
                "[FixedPrereqErrorDescrNotEnoughSpaceIncorrectPath|Reason[Cannot get free "
                "space: failed to get last existing directory in the path '']]"),
            -1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto storage = std::make_shared<TestStorage>();
        storage->free = row.free;
        storage->refuse = row.refuse;
        TarvoInstaller::Test::LogCapture capture;
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(Check(row.sizes, storage), "free-disk-space");
        EXPECT_EQ(result.IsEmpty(), row.passes);
        // An entry without " : " that follows a warning is taken as its continuation. This keeps
        // the second line of the empty directory case, whose colon has no blank before it.
        std::vector<std::string> warnings;
        for (const std::string& line : TarvoInstaller::Test::OwnEntries(capture))
            if (line.rfind("WARNING", 0) == 0
                || (!warnings.empty() && line.find(" : ") == std::string::npos))
                warnings.push_back(line);
        EXPECT_EQ(warnings, row.warnings);
        if (!row.passes)
        {
            EXPECT_EQ(result.preRequisiteId.GetType(), DataModel::PreRequisiteType::CriticalRetry);
            EXPECT_EQ(result.description, row.description);
            EXPECT_EQ(result.title, QStringLiteral("[FixedPrereqErrorBriefNotEnoughSpace]"));
        }
        // One write at most per volume, in its first writable folder (the ancestor of b).
        ASSERT_EQ(storage->writes.size(), row.written < 0 ? 0 : 1);
        if (row.written >= 0)
        {
            EXPECT_EQ(storage->writes.first().second, row.written);
            // The sizes sit in a QHash, whose order is not fixed, so the write may go to either
            // folder.
            EXPECT_TRUE(QStringList({ a, folder.path() }).contains(storage->writes.first().first));
        }
        // Only a is left, so the trial file has been removed and the missing folders of b were not
        // created.
        EXPECT_EQ(Entries(folder.path()), QStringList{ QStringLiteral("a") });
    }
}

// The inode reveals a file that was deleted and written anew with the same content, which a
// comparison of the text alone would miss.
struct FileIdentity
{
    ino_t inode = 0;
    QByteArray content;
};

FileIdentity Identify(const QString& path)
{
    // Zeroed first, so a path that cannot be examined yields inode 0. lstat describes a link
    // itself, whereas the read below follows it to its target.
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return { status.st_ino, file.readAll() };
}

TEST(PreRequisiteFreeDiskSpaceTest, TheTestWriteLeavesFilesAtItsFixedNameAlone)
{
    QTemporaryDir folder;
    QTemporaryDir outside;
    const QString existing = folder.filePath(QStringLiteral("tmp.XXXXXX"));
    const QString victim = outside.filePath(QStringLiteral("victim"));
    for (const QString& path : { existing, victim })
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    QDir(folder.path()).mkdir(QStringLiteral("linked"));
    // A link under the trial file's name that leads out of the folder. Opening that name for
    // writing would follow the link and overwrite the victim.
    const QString link = folder.filePath(QStringLiteral("linked/tmp.XXXXXX"));
    ASSERT_TRUE(QFile::link(victim, link));
    const FileIdentity before = Identify(existing);
    const FileIdentity victimBefore = Identify(victim);

    // Each folder already has an entry with that name, a plain file in one and a link in the
    // other. The check must still pass, so the trial write of 1 MB has to work around both.
    for (const QString& directory : { folder.path(), folder.filePath(QStringLiteral("linked")) })
    {
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(Check({ { directory, 1024 * 1024 } },
                                           StorageAccess::System()),
                "free-disk-space");
        EXPECT_TRUE(result.IsEmpty()) << result.description.toStdString();
    }
    const FileIdentity after = Identify(existing);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.content, before.content);
    EXPECT_EQ(Identify(victim).content, victimBefore.content);
    // Nothing was added or removed in either folder, and the link still leads to the same file.
    EXPECT_EQ(Entries(folder.path()), (QStringList{ "linked", "tmp.XXXXXX" }));
    EXPECT_EQ(Entries(folder.filePath(QStringLiteral("linked"))), QStringList{ "tmp.XXXXXX" });
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), victim);
}

} // namespace

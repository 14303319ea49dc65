/*
 * Runs the check for unsupported file systems against a fake storage that reports whatever name
 * the table row gives it. The name and the row's list go into the check, Execute returns a hash of
 * results, and Only picks the single entry under the expected id. The log lines, the result and
 * the folder the storage was asked about are then compared with the row.
 */
#include "prerequisites/PreRequisiteUnsupportedFileSystems.h"

#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using DataModel::FileSystemType;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// A volume of the type it is told, noting the folder it was asked about.
class TypedStorage : public StorageAccess
{
public:
    explicit TypedStorage(QByteArray type)
        : type(std::move(type))
    {
    }
    QByteArray FileSystemType(const QString& path) const override
    {
        asked = path;
        return type;
    }

    QByteArray type;
    // Mutable because the const query records its argument here; the test reads it after Execute
    // through the shared pointer it kept.
    mutable QString asked;
};

TEST(PreRequisiteUnsupportedFileSystemsTest, TypeOfTheNearestExistingFolderAgainstTheList)
{
    QTemporaryDir folder;
    // None of these three levels is created, so the check has to climb to the temporary folder
    // before it asks the storage, while its messages still name this full path.
    const QString installDir = folder.filePath(QStringLiteral("not/made/yet"));
    const QVector<FileSystemType> ntfsExt{ FileSystemType::Ntfs, FileSystemType::Ext };
    const QVector<FileSystemType> ntfsCifs{ FileSystemType::Ntfs, FileSystemType::Cifs };
    const struct
    {
        const char* name;
        QByteArray type;
        QVector<FileSystemType> list;
        // The fixed word followed by the listed types in lower case; an empty list leaves the word
        // alone.
        QString id;
        // The name expected in the title, empty when the check passes. "ext4" is reported as
        // "ext", but "NTFS" keeps its capitals and loses what follows the zero byte.
        QString failedName;
        std::vector<std::string> lines;
    } rows[] = {
        { "ext4 with ext listed", "ext4", ntfsExt, "unsupported-file-systems ntfs ext", "ext",
            { "WARNING : ext is not allowed" } },
        { "ext4 with ext not listed", "ext4", ntfsCifs, "unsupported-file-systems ntfs cifs", "",
            {} },
        { "upper case name", QByteArray("NTFS\0junk", 9), ntfsCifs,
            "unsupported-file-systems ntfs cifs", "NTFS", { "WARNING : NTFS is not allowed" } },
        { "a name no manifest can list", "btrfs", ntfsExt, "unsupported-file-systems ntfs ext", "",
            { "MESSAGE : File system 'btrfs' of '" + installDir.toStdString()
                + "' is not one the manifests can name; the check passes" } },
        { "overlay", "overlay", ntfsExt, "unsupported-file-systems ntfs ext", "",
            { "MESSAGE : File system 'overlay' of '" + installDir.toStdString()
                + "' is not one the manifests can name; the check passes" } },
        { "empty list", "ntfs", {}, "unsupported-file-systems", "", {} },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto storage = std::make_shared<TypedStorage>(row.type);
        PreRequisiteUnsupportedFileSystems check({}, installDir, row.list, storage);
        MetaVariables::MetaVariablesManager manager;
        TarvoInstaller::Test::LogCapture capture;
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(check.Execute(manager, Core::InstallMode::Modify,
                                           Sequence::AfterComponentSelection, {}),
                row.id);
        EXPECT_EQ(TarvoInstaller::Test::OwnEntries(capture), row.lines);
        // A passing check still files an entry under its id, as Only demands one; the pass shows
        // as an empty result.
        EXPECT_EQ(result.IsEmpty(), row.failedName.isEmpty());
        EXPECT_EQ(storage->asked, folder.path());
        if (!row.failedName.isEmpty())
        {
            EXPECT_EQ(result.preRequisiteId.GetType(), DataModel::PreRequisiteType::CriticalRetry);
            EXPECT_EQ(result.title,
                QStringLiteral("[FixedPrereqErrorBriefUnsupportedFileSystems|FileSystem[%1]]")
                    .arg(row.failedName));
        }
    }
}

} // namespace

// Run as root and, from CTest, as nobody, who cannot write to a read-only folder.

#include "prerequisites/PreRequisiteRequireTempFolder.h"

#include "core/GlobalVariables.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// The check looks at the temp folder or, where that is missing, at the closest folder above it
// that exists, and asks whether it can be written to.
TEST(PreRequisiteRequireTempFolderTest, TheFolderOrItsNearestExistingAncestorMustBeWritable)
{
    QTemporaryDir folder;
    QDir base(folder.path());
    ASSERT_TRUE(base.mkdir(QStringLiteral("readOnly")));
    QFile file(base.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString readOnly = base.filePath(QStringLiteral("readOnly"));
    // Read and search rights remain, so the folder can still be found and examined; only writing
    // to it is denied.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    const bool root = ::geteuid() == 0;
    // For new/deeper neither level exists, so the climb ends at the writable base. The path of a
    // file leads to the folder holding it. The read-only row passes for root alone. The empty row
    // fails for root too, as there is nothing to examine; the permission check, by contrast, lets
    // a null path pass.
    const struct
    {
        const char* name;
        QString tempFolder;
        bool passes;
    } rows[] = {
        { "writable folder", folder.path(), true },
        { "folder not made yet", base.filePath(QStringLiteral("new/deeper")), true },
        { "a file: its folder is examined", base.filePath(QStringLiteral("file")), true },
        { "read-only folder", readOnly, root },
        { "empty", QString(), false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        MetaVariables::MetaVariablesManager manager;
        manager.SetVariable(Core::tempFolderVariableName(), row.tempFolder);
        PreRequisiteRequireTempFolder check({}, true);
        TarvoInstaller::Test::LogCapture capture;
        // Remove mode is used on purpose of coverage: the check gives a result there too, whereas
        // an installation condition is skipped in that mode.
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(check.Execute(manager, Core::InstallMode::Remove,
                                           Sequence::AfterLoading, {}),
                "require-temp-folder");
        // The folder is logged as configured, not as the ancestor that was examined in its place.
        EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
            "MESSAGE : Temp Folder = [" + row.tempFolder.toStdString() + "]"));
        EXPECT_EQ(result.IsEmpty(), row.passes);
        EXPECT_EQ(TarvoInstaller::Test::HasLine(capture, "WARNING : Temp folder is required"),
            !row.passes);
        if (!row.passes)
        {
            EXPECT_EQ(result.preRequisiteId.GetType(), DataModel::PreRequisiteType::Critical);
            EXPECT_EQ(result.title, QStringLiteral("[FixedPrereqErrorBriefTempFolder]"));
            EXPECT_EQ(result.description, QStringLiteral("[FixedPrereqErrorDescrTempFolder]"));
            // The doubled brackets are correct: the message puts its own pair around a title that
            // is itself a bracketed text reference.
            EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
                "MESSAGE : Error [[FixedPrereqErrorBriefTempFolder]]"));
        }
    }
    // Write access is restored before the temporary folder is deleted at the end of the test.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// Run as root and, from CTest, as nobody: root may write anywhere, so the refusals are
// checked where an ordinary user runs it.

#include "prerequisites/PreRequisitePermission.h"

#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Core::InstallMode;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// Each call gets a fresh manager and an empty set of collected results, so no row of the table can
// influence the next one.
ExecutedPrerequisites Check(const QVector<QString>& directories)
{
    MetaVariables::MetaVariablesManager manager;
    PreRequisitePermission check({}, directories);
    return check.Execute(manager, InstallMode::Install, Sequence::BeforeInstall, {});
}

// The description stays an unresolved text reference that carries the folder as a parameter:
// /tmp/a gives [FixedPrereqErrorDescrNoPermission|DirectoryName[/tmp/a]].
QString Line(const QString& directory)
{
    return QStringLiteral("[FixedPrereqErrorDescrNoPermission|DirectoryName[%1]]").arg(directory);
}

TEST(PreRequisitePermissionTest, ExistingAncestorsExaminedOnceEach)
{
    QTemporaryDir folder;
    QDir base(folder.path());
    const QString path = folder.path();
    for (const char* name : { "open", "readOnly", "writeOnly", "notSearchable" })
        ASSERT_TRUE(base.mkdir(QLatin1String(name)));
    // For a folder the execute bit means the right to search it, so each of the three calls below
    // leaves out exactly one of read, write and search. An ASSERT inside the lambda leaves only
    // the lambda, not the test.
    const auto set = [&](const char* name, QFile::Permissions permissions) {
        ASSERT_TRUE(QFile::setPermissions(base.filePath(QLatin1String(name)), permissions));
    };
    set("readOnly", QFile::ReadOwner | QFile::ExeOwner);
    set("writeOnly", QFile::WriteOwner | QFile::ExeOwner);
    set("notSearchable", QFile::ReadOwner | QFile::WriteOwner);
    // Permission bits do not hold root back, so under root the same rows are expected to end
    // without refusals.
    const bool root = ::geteuid() == 0;

    // The column examined counts existing folders looked at, not paths passed in. The three paths
    // of the second row all lead to readOnly, so it is examined and refused once. In the dotted
    // row x/../y is cleaned to y, which does not exist, and the climb ends at readOnly. A null
    // path has no existing ancestor, so nothing is examined and nothing is refused.
    const struct
    {
        const char* name;
        QVector<QString> directories;
        QStringList refused;
        int examined;
    } rows[] = {
        { "folder not made yet under an open parent", { path + "/open/new/deeper" }, {}, 1 },
        { "two folders under one read-only ancestor",
            { path + "/readOnly/one", path + "/readOnly/two", path + "/readOnly" },
            { path + "/readOnly" }, 1 },
        { "writable but not readable", { path + "/writeOnly" }, { path + "/writeOnly" }, 1 },
        { "readable and writable but not searchable", { path + "/notSearchable" },
            { path + "/notSearchable" }, 1 },
        { "dotted relative path shown clean and absolute",
            { QDir::current().relativeFilePath(path + "/readOnly/x/../y") }, { path + "/readOnly" },
            1 },
        { "nothing above exists", { QString() }, {}, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TarvoInstaller::Test::LogCapture capture;
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(Check(row.directories), "permissions");
        EXPECT_EQ(TarvoInstaller::Test::CountLines(capture, "MESSAGE : Path exists"), row.examined);
        const QStringList refused = root ? QStringList() : row.refused;
        QStringList lines;
        for (const QString& directory : refused)
            lines.append(Line(directory));
        // The description holds one line for each refused folder, parted by newlines. With no
        // refusals it must be empty.
        EXPECT_EQ(result.description, lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')));
        EXPECT_EQ(result.IsEmpty(), refused.isEmpty());
        for (const QString& directory : refused)
        {
            EXPECT_EQ(TarvoInstaller::Test::CountLines(capture,
                          "WARNING : Not enough permissions for directory "
                              + directory.toStdString()),
                1);
        }
        // The type is read only from a failed result; a refusal here is expected to be one the
        // user can retry, unlike the plain critical type of the admin rights check.
        if (!refused.isEmpty())
        {
            EXPECT_EQ(result.preRequisiteId.GetType(), DataModel::PreRequisiteType::CriticalRetry);
        }
    }
    // The owner's rights are given back before the destructor of QTemporaryDir has to list and
    // delete these folders as an ordinary user.
    for (const char* name : { "readOnly", "writeOnly", "notSearchable" })
        set(name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

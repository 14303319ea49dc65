/*
 * Checks the session store: a Session is built from an id and a folder, loads the matching JSON
 * manifest or starts a new one, takes actions through Append and writes them with Save, which
 * returns true on failure. A malformed id throws when the Session is built, while a refused folder
 * or file is kept in GetError. The fixture points TMPDIR at a folder of its own, because below the
 * temporary folder sessions get private modes and checks for links and owners, and elsewhere the
 * folder is used as given. Results are compared with the bytes on disk and the captured log.
 */
#include "packagemanagercommon/Session.h"

#include "core/CoreException.h"
#include "datamodel/DeferredCustomAction.h"
#include "datamodel/IDEPlugin.h"
#include "datamodel/IntegrationActions.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using TarvoInstaller::PackageManagerCommon::Session;
using TarvoInstaller::Test::IsRoot;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::ReadAll;
using TarvoInstaller::Test::S;
using TarvoInstaller::Test::ScopedEnvironment;
using TarvoInstaller::Test::WriteFile;
namespace DataModel = TarvoInstaller::DataModel;
namespace Core = TarvoInstaller::Core;

namespace {

// Returns the permission bits of the entry itself, or -1 if it cannot be read. lstat does not
// follow a link, so a link is never reported with the mode of its target.
int Mode(QString const& path)
{
    struct stat info = {};
    // The mask drops the file type bits: a regular file with st_mode 0100600 gives 0600.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777)
                                                                    : -1;
}

// The exact text of a session without actions: the eclipse, visualStudio and deferred sections are
// left out rather than written empty, and no newline follows the last brace.
std::string HeaderOnly(QString const& id)
{
    return "{\n    \"id\": \"" + id.toStdString()
        + "\",\n    \"version\": \"1.0\",\n    \"type\": \"sessionmanifest\"\n}";
}

// The effective user id is part of the name, so users who share one temporary folder get separate
// session folders.
QString PrivateFolderName()
{
    return QStringLiteral("tarvo-sessions-%1").arg(::geteuid());
}

// A root of its own with a shared temporary folder "tmp" (TMPDIR) and a folder "other"
// outside it, where a folder is used as given.
class SessionStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The chmod after this gives the folder mode 01777, as a shared /tmp usually has: everyone
        // may create entries, and the sticky bit keeps users from removing those of others. It is
        // set separately because the umask limits the mode at creation.
        ASSERT_TRUE(QDir().mkpath(Temp()));
        ::chmod(QFile::encodeName(Temp()).constData(), 01777);
        ASSERT_TRUE(QDir().mkpath(Other()));
        tmpdir = std::make_unique<ScopedEnvironment>("TMPDIR", QFile::encodeName(Temp()));
        // Qt takes the temporary path from TMPDIR. If the override did not work, the tests would
        // run in the real temporary folder, so the test stops here.
        ASSERT_EQ(QDir::tempPath(), Temp());
    }

    QString Temp() const { return root.path() + QStringLiteral("/tmp"); }
    QString Other() const { return root.path() + QStringLiteral("/other"); }
    // Names the folder without creating it; tests that need it beforehand make it themselves.
    QString Private() const { return Temp() + QLatin1Char('/') + PrivateFolderName(); }
    // For the id "bad" this gives "bad,v=1.0.json": the object id of the session plus the
    // extension.
    static QString FileName(QString const& id) { return id + QStringLiteral(",v=1.0.json"); }

    // Declared before tmpdir and so destroyed after it: the folder still exists while the
    // environment object that points to it goes away.
    QTemporaryDir root;
    std::unique_ptr<ScopedEnvironment> tmpdir;
};

TEST_F(SessionStoreTest, SessionIdsAndObjectIds)
{
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const qint64 before = now();
    const QString id = Session::GenerateSessionId();
    const qint64 after = now();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^tarvo\\.sessionmanifest\\.([0-9]+)$")).match(id);
    ASSERT_TRUE(match.hasMatch()) << S(id);
    // The number has to lie between two clock readings in microseconds taken around the call,
    // which fixes both its unit and its epoch.
    EXPECT_GE(match.captured(1).toLongLong(), before);
    EXPECT_LE(match.captured(1).toLongLong(), after);

    // Made one after the other (the installer makes two in a row), ids still differ and
    // grow: the clock alone repeats itself within a microsecond.
    qint64 previous = match.captured(1).toLongLong();
    for (int i = 0; i < 1000; ++i)
    {
        const QString next = Session::GenerateSessionId();
        // Takes the digits after the last dot, since the prefix contains dots too.
        const qint64 value = next.mid(next.lastIndexOf(QLatin1Char('.')) + 1).toLongLong();
        // Strictly greater, starting from the first id above, so neither a repeated id nor a step
        // back gets through.
        ASSERT_GT(value, previous) << S(next);
        previous = value;
    }

    EXPECT_EQ(S(Session::GenerateSessionObjectId(
                  QStringLiteral("tarvo.sessionmanifest.1734672000123456"))),
        "tarvo.sessionmanifest.1734672000123456,v=1.0");
    // An empty id is passed on as it is here, whereas the Session constructor replaces it with
    // "tarvo.sessionmanifest.0".
    EXPECT_EQ(S(Session::GenerateSessionObjectId(QString())), ",v=1.0");
}

TEST_F(SessionStoreTest, NewSessionWritesTheHeaderOnly)
{
    // Starts before the Session is built, because the constructor already tries to load the file
    // and logs that.
    LogCapture capture;
    const QString path =
        Other() + QLatin1Char('/') + FileName(QStringLiteral("tarvo.sessionmanifest.7"));
    Session session(QStringLiteral("tarvo.sessionmanifest.7"), Other());
    EXPECT_EQ(session.GetPath(), Other());
    EXPECT_EQ(session.GetFilePath(), path);
    EXPECT_TRUE(session.GetEclipsePath().isEmpty());
    EXPECT_TRUE(session.GetDeferredCustomActions().isEmpty());
    EXPECT_TRUE(session.GetEclipseInstallActions().isEmpty());
    EXPECT_TRUE(session.GetVSInstallActions().isEmpty());
    // False means success: Save returns whether it failed.
    EXPECT_FALSE(session.Save());
    EXPECT_EQ(ReadAll(path), HeaderOnly(QStringLiteral("tarvo.sessionmanifest.7")));
    // The order matters as well: the first three lines come from the constructor, which finds no
    // file, and the last three from Save.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "MESSAGE : Loading manifest file '" + S(path) + "'",
            "WARNING : <JsonDocument> Json file '" + S(path) + "' is not found",
            "MESSAGE : <Session> Session manifest with id tarvo.sessionmanifest.7 was not opened. "
            "New manifest will be created.",
            "MESSAGE : Writing manifest content to file '" + S(path) + "'",
            "MESSAGE : Writing Session Manifest content to JSON document",
            "MESSAGE : Writing Session Manifest content to JSON document - done",
        }));
}

TEST_F(SessionStoreTest, SaveCreatesAMissingFolderOutsideTheTemporaryFolder)
{
    const QString folder = Other() + QStringLiteral("/a/b");
    // Neither "a" nor "b" exists yet, so Save has to make both levels. The empty id leads to the
    // file for "tarvo.sessionmanifest.0".
    Session session(QString(), folder);
    EXPECT_EQ(session.GetFilePath(),
        folder + QStringLiteral("/tarvo.sessionmanifest.0,v=1.0.json"));
    EXPECT_FALSE(session.Save());
    EXPECT_EQ(ReadAll(session.GetFilePath()),
        HeaderOnly(QStringLiteral("tarvo.sessionmanifest.0")));

    // A folder that is a file cannot hold the session: failure, nothing thrown.
    WriteFile(Other() + QStringLiteral("/plain"), "x");
    // Building the Session on such a path does not throw; the failure is reported by Save, and the
    // file in the way keeps its content.
    Session blocked(QString(), Other() + QStringLiteral("/plain"));
    EXPECT_TRUE(blocked.Save());
    EXPECT_EQ(ReadAll(Other() + QStringLiteral("/plain")), "x");
}

TEST_F(SessionStoreTest, TheTemporaryFolderHoldsSessionsInTheUsersPrivateFolder)
{
    // Empty folder, and the temporary folder named explicitly, lead to the same place.
    for (const QString& folder : { QString(), Temp(), Temp() + QStringLiteral("/") })
    {
        Session session(QString(), folder);
        // The three spellings, including the one with a slash at the end, must give the same path,
        // or one user's sessions would be spread over two places.
        EXPECT_EQ(session.GetPath(), Private()) << S(folder);
        EXPECT_EQ(session.GetFilePath(),
            Private() + QStringLiteral("/tarvo.sessionmanifest.0,v=1.0.json"));
    }
    // The braces are needed: with round brackets this line would declare a function that takes two
    // functions, not create a Session.
    Session session{ QString(), QString() };
    EXPECT_FALSE(session.Save());
    EXPECT_TRUE(session.GetError().isEmpty());
    EXPECT_EQ(Mode(Private()), 0700);
    EXPECT_EQ(Mode(session.GetFilePath()), 0600);
    // The second Save meets a file that already exists, and replacing it must not loosen the mode
    // 0600.
    EXPECT_FALSE(session.Save());
    EXPECT_EQ(Mode(session.GetFilePath()), 0600);
    EXPECT_EQ(ReadAll(session.GetFilePath()),
        HeaderOnly(QStringLiteral("tarvo.sessionmanifest.0")));

    // Below the temporary folder, a folder of the user that others could write into is
    // closed to them, one they may only read and enter stays as it is, and missing ones are
    // made private.
    ASSERT_TRUE(QDir().mkpath(Temp() + QStringLiteral("/open/shared")));
    ::chmod(QFile::encodeName(Temp() + QStringLiteral("/open")).constData(), 0755);
    ::chmod(QFile::encodeName(Temp() + QStringLiteral("/open/shared")).constData(), 0777);
    // One Save passes through three levels here: "open" keeps 0755, "shared" goes from 0777 to
    // 0700, and "x", which does not exist yet, is made with 0700.
    Session below(QString(), Temp() + QStringLiteral("/open/shared/x"));
    EXPECT_FALSE(below.Save());
    EXPECT_EQ(Mode(Temp() + QStringLiteral("/open")), 0755);
    EXPECT_EQ(Mode(Temp() + QStringLiteral("/open/shared")), 0700);
    EXPECT_EQ(Mode(Temp() + QStringLiteral("/open/shared/x")), 0700);
    EXPECT_EQ(Mode(below.GetFilePath()), 0600);
}

// Fills each part that the round trip compares later. The dependency carries a version range, not
// a single version, so the range notation has to survive in the file too.
DataModel::ActionInstall EclipseInstall(QString const& id, QString const& version)
{
    DataModel::ActionInstall action;
    action.SetId(id);
    action.SetVersion(version);
    action.SetFileName(id + QStringLiteral(".jar"));
    DataModel::PluginDependency dependency;
    dependency.SetId(QStringLiteral("core"));
    dependency.SetVersion(QStringLiteral("[1.0,2.0)"));
    action.PushBackPluginDependency(dependency);
    return action;
}

// A remove action names a range of versions, where an install action names exactly one.
DataModel::ActionRemove EclipseRemove(QString const& id, QString const& range)
{
    DataModel::ActionRemove action;
    action.SetId(id);
    action.SetVersionRange(range);
    return action;
}

// Derives the file name from the id, so "d1" gives "libd1.so". The parameter "b c" contains a
// space to show that parameters are stored one by one and not joined and split again.
DataModel::DeferredCustomAction Deferred(QString const& id)
{
    DataModel::DeferredCustomAction action(id);
    action.SetFileName(QStringLiteral("lib") + id + QStringLiteral(".so"));
    action.SetFunction(QStringLiteral("Run"));
    action.SetIgnoreFailure(true);
    action.PushBackParameter(QStringLiteral("--a"));
    action.PushBackParameter(QStringLiteral("b c"));
    return action;
}

TEST_F(SessionStoreTest, SaveThenLoadKeepsEveryAction)
{
    const QString id = QStringLiteral("tarvo.sessionmanifest.42");
    {
        // The writing Session ends with this block, so what is checked below can come only from
        // the file.
        Session session(id, QString());
        // A manifest with eclipse actions but no eclipse path cannot be loaded again, as the table
        // of unusable files shows, so the path has to be set here.
        session.SetEclipsePath(QStringLiteral("/opt/eclipse"));
        session.Append(QVector<DataModel::ActionInstall>{ EclipseInstall("p1", "1.0"),
            EclipseInstall("p2", "2.1") });
        session.Append(QVector<DataModel::ActionRemove>{ EclipseRemove("old", "[1.0,2.0)") });
        // Deferred actions can be appended singly or as a list. Together the two calls give the
        // order d1, d2, d1.
        session.Append(Deferred(QStringLiteral("d1")));
        session.Append(QVector<DataModel::DeferredCustomAction>{ Deferred("d2"), Deferred("d1") });
        ASSERT_FALSE(session.Save());
    }
    LogCapture capture;
    Session loaded(id, QString());
    // There is no "was not opened" line in this list, which tells a real load from a new, empty
    // manifest.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "MESSAGE : Loading manifest file '" + S(loaded.GetFilePath()) + "'",
            "MESSAGE : Deserialize JSON to manifest data model.",
            "MESSAGE : Deserializing Session Manifest from JSON",
            "MESSAGE : Deserializing Session Manifest from JSON - done.",
        }));
    EXPECT_EQ(S(loaded.GetEclipsePath()), "/opt/eclipse");
    const auto installs = loaded.GetEclipseInstallActions();
    ASSERT_EQ(installs.size(), 2);
    EXPECT_EQ(S(installs[0].GetId()), "p1");
    EXPECT_EQ(S(installs[1].GetId()), "p2");
    // The expected text is made by Version itself, so the test does not depend on how a version
    // such as "2.1" is printed.
    EXPECT_EQ(S(installs[1].GetVersion().ToString()),
        S(Core::Version(QStringLiteral("2.1")).ToString()));
    EXPECT_EQ(S(installs[1].GetFileName()), "p2.jar");
    ASSERT_EQ(installs[1].GetPluginDependencies().size(), 1);
    EXPECT_EQ(S(installs[1].GetPluginDependencies()[0].GetId()), "core");
    const auto removes = loaded.GetEclipseRemoveActions();
    ASSERT_EQ(removes.size(), 1);
    EXPECT_EQ(S(removes[0].GetId()), "old");
    // The id "x" plays no part; the helper is used just to build the same range for the
    // comparison.
    EXPECT_TRUE(removes[0].GetVersion() == EclipseRemove("x", "[1.0,2.0)").GetVersion());
    const auto deferred = loaded.GetDeferredCustomActions();
    ASSERT_EQ(deferred.size(), 3); // deferred actions keep duplicates
    EXPECT_EQ(S(deferred[1].GetId()), "d2");
    // Index 2 is the second "d1", so its fields also show that a repeated action is stored in
    // full.
    EXPECT_EQ(S(deferred[2].GetFileName()), "libd1.so");
    EXPECT_EQ(S(deferred[2].GetFunction()), "Run");
    EXPECT_TRUE(deferred[2].GetIgnoreFailure());
    EXPECT_EQ(deferred[2].GetParameters(), (QVector<QString>{ "--a", "b c" }));
}

TEST_F(SessionStoreTest, DuplicateEclipseActionsAreDroppedWithTheManifestsWarning)
{
    Session session(QStringLiteral("s1"), Other());
    // Starts after the Session is built, so the log holds just what Append writes.
    LogCapture capture;
    // Id and version together decide what a duplicate is, and case counts: the second p1 1.0 is
    // dropped, while "P1" 1.0 and p1 2.0 stay, which leaves three actions and one warning.
    session.Append(QVector<DataModel::ActionInstall>{ EclipseInstall("p1", "1.0"),
        EclipseInstall("p1", "1.0"), EclipseInstall("P1", "1.0"), EclipseInstall("p1", "2.0") });
    EXPECT_EQ(session.GetEclipseInstallActions().size(), 3);
    const std::string version = S(Core::Version(QStringLiteral("1.0")).ToString());
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <SessionManifest::PushBackEclipseActionInstall>. "
                                   "SessionManifest [s1] already has "
                                   "ActionInstall [p1] with version ["
            + version + "]" }));
}

TEST_F(SessionStoreTest, VisualStudioActionsFromAFileSurviveASave)
{
    const QString path = Other() + QLatin1Char('/') + FileName(QStringLiteral("vs"));
    // Both shapes are covered: "install" is a single object and "remove" a list, and "vsVersion"
    // is once a list of two and once a plain text. The counts of 2 and 1 below come from this.
    WriteFile(path,
        R"json({"id": "vs", "version": "1.0", "type": "sessionmanifest", "visualStudio": {
        "install": {"id": "ext", "version": "3.0", "fileName": "ext.vsix", "vsVersion": ["15.0", "16.0"]},
        "remove": [{"id": "gone", "version": "[1.0,)", "vsVersion": "16.0"}]}})json");
    {
        // The actions are loaded and saved again unchanged; there is no Append in between that
        // could have put them there.
        Session session(QStringLiteral("vs"), Other());
        ASSERT_EQ(session.GetVSInstallActions().size(), 1);
        ASSERT_FALSE(session.Save());
    }
    Session again(QStringLiteral("vs"), Other());
    const auto installs = again.GetVSInstallActions();
    ASSERT_EQ(installs.size(), 1);
    EXPECT_EQ(S(installs[0].GetFileName()), "ext.vsix");
    EXPECT_EQ(installs[0].GetVSVersions().size(), 2);
    const auto removes = again.GetVSRemoveActions();
    ASSERT_EQ(removes.size(), 1);
    EXPECT_EQ(S(removes[0].GetId()), "gone");
    EXPECT_EQ(removes[0].GetVSVersions().size(), 1);
    EXPECT_TRUE(again.GetEclipseInstallActions().isEmpty());
}

// Files the session cannot use: a new manifest is started and the next Save replaces them.
TEST_F(SessionStoreTest, UnusableFilesStartANewManifest)
{
    struct Case
    {
        const char* name;
        QByteArray bytes; // null: no file
    };
    // QByteArray() is null and writes no file, while QByteArray("") is empty but not null and
    // writes a file of zero bytes. The last entry states its length of 11 (4 bytes and the 7 of
    // "garbage") because the zero byte would otherwise end the text after two.
    const std::vector<Case> cases = {
        { "missing", QByteArray() },
        { "empty", QByteArray("") },
        { "not JSON", QByteArray("{\"id\": ") },
        { "root array",
            QByteArray("[{\"id\": \"x\", \"version\": \"1.0\", \"type\": \"sessionmanifest\"}]") },
        { "other kind",
            QByteArray(R"json({"id": "x", "version": "1.0", "type": "statemanifest"})json") },
        { "no id", QByteArray(R"json({"version": "1.0", "type": "sessionmanifest"})json") },
        { "eclipse without path",
            QByteArray(R"json({"id": "x", "version": "1.0", "type": "sessionmanifest",
            "eclipse": {"install": [{"id": "p", "version": "1.0", "fileName": "p.jar"}]}})json") },
        { "binary", QByteArray("\xff\xfe\x00\x01garbage", 11) },
    };
    for (const Case& c : cases)
    {
        // A folder for each case, since the Save at the end of a case leaves a valid manifest that
        // the next one would load.
        QTemporaryDir folder(Other() + QStringLiteral("/XXXXXX"));
        const QString path = folder.path() + QLatin1Char('/') + FileName(QStringLiteral("bad"));
        if (!c.bytes.isNull())
            WriteFile(path, c.bytes);
        LogCapture capture;
        Session session(QStringLiteral("bad"), folder.path());
        EXPECT_TRUE(capture.ContainsText(
            "<Session> Session manifest with id bad was not opened. New manifest will be created."))
            << c.name;
        EXPECT_TRUE(session.GetEclipseInstallActions().isEmpty()) << c.name;
        EXPECT_FALSE(session.Save()) << c.name;
        // Shows that the unusable content was replaced as a whole and that nothing from it, such
        // as the id "x", reached the new manifest.
        EXPECT_EQ(ReadAll(path), HeaderOnly(QStringLiteral("bad"))) << c.name;
    }
}

TEST_F(SessionStoreTest, AnIdThatIsNoIdIsRefusedBeforeAnyFile)
{
    // The first two ids would lead to another folder. The last one is there because "$" in a
    // regular expression also matches before a final newline, so a simple pattern would let it
    // pass.
    for (const char* id : { "../escape", "a/b", "x y", "tarvo.sessionmanifest.1\n" })
    {
        try
        {
            Session session(QString::fromUtf8(id), Other());
            // Reached only if the constructor accepts the id, which counts as a failure of the
            // test.
            ADD_FAILURE() << id;
        }
        catch (Core::LogicErrorException const& error)
        {
            EXPECT_EQ(S(error.GetReason()), std::string("Incorrect id format: ") + id);
        }
    }
    // The System filter also lists broken links and special files, so the folder has to be free of
    // those too.
    EXPECT_TRUE(
        QDir(Other()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
}

// A link or a non-folder on the road in the temporary folder: not read, not written.
TEST_F(SessionStoreTest, LinksInTheTemporaryFolderAreRefused)
{
    const QString planted =
        Other() + QLatin1Char('/') + FileName(QStringLiteral("tarvo.sessionmanifest.0"));
    // A valid manifest with one deferred action: if a Session followed the link and read it,
    // GetDeferredCustomActions would not be empty.
    const QByteArray plantedBytes =
        R"json({"id": "tarvo.sessionmanifest.0", "version": "1.0", "type": "sessionmanifest",
        "deferredCustomActions": {"id": "evil", "fileName": "/tmp/evil.so"}})json";
    WriteFile(planted, plantedBytes);
    const QString file = Private() + QStringLiteral("/tarvo.sessionmanifest.0,v=1.0.json");
    struct Case
    {
        const char* name;
        std::function<void()> plant;
        QString reason;
    };
    // The entries are planted by functions, not at once, because each needs the private folder's
    // path cleared first. They refer to planted and file, which outlive the table.
    const std::vector<Case> cases = {
        { "folder is a link", [&] { QFile::link(Other(), Private()); },
            "<Session> Session folder \"" + Private() + "\" is a symbolic link, refused" },
        { "folder is a file", [&] { WriteFile(Private(), "x"); },
            "<Session> Path \"" + Private()
                + "\" passed as session folder is not a directory, refused" },
        { "file is a link",
            [&] {
                QDir().mkdir(Private());
                QFile::link(planted, file);
            },
            "<Session> Session manifest file \"" + file + "\" is a symbolic link, refused" },
        { "file is a folder", [&] { QDir().mkpath(file); },
            "<Session> Session manifest file \"" + file + "\" is not a regular file, refused" },
    };
    for (const Case& c : cases)
    {
        // The link (or file) goes first, so the folder it leads to is not emptied.
        QFile::remove(Private());
        // QFile::remove takes away a link or a plain file but not a real folder; that is left for
        // this call.
        QDir(Private()).removeRecursively();
        c.plant();
        LogCapture capture;
        Session session{ QString(), QString() };
        EXPECT_EQ(session.GetError(), c.reason) << c.name;
        // There is no "Loading manifest file" line: the refusal comes before any attempt to read.
        EXPECT_EQ(capture.Entries(),
            (std::vector<std::string>{ "ERROR : " + S(c.reason),
                "MESSAGE : <Session> Session manifest with id tarvo.sessionmanifest.0 was not "
                "opened. New manifest "
                "will be created." }))
            << c.name;
        EXPECT_TRUE(session.GetDeferredCustomActions().isEmpty()) << c.name;
        // The refusal found while building still holds when saving: Save fails, the reason stays
        // the same, and the file outside keeps its bytes.
        EXPECT_TRUE(session.Save()) << c.name;
        EXPECT_EQ(session.GetError(), c.reason) << c.name;
        EXPECT_EQ(ReadAll(planted), plantedBytes.toStdString()) << c.name;
    }
    QFile::remove(Private());
    QDir(Private()).removeRecursively();

    // A folder given below the temporary folder is checked the same way.
    QFile::link(Other(), Temp() + QStringLiteral("/linked"));
    // The link is not the session folder but a level above it. The error names "linked", the level
    // where the check stopped, and "deeper" is not created behind the link.
    Session below(QString(), Temp() + QStringLiteral("/linked/deeper"));
    EXPECT_EQ(below.GetError(),
        "<Session> Session folder \"" + Temp() + "/linked\" is a symbolic link, refused");
    EXPECT_TRUE(below.Save());
    EXPECT_FALSE(QFileInfo::exists(Other() + QStringLiteral("/deeper")));
}

// As root the folder and the file are handed to nobody; as nobody the root-owned shared
// folder "/tmp" stands below a temporary folder "/".
TEST_F(SessionStoreTest, FoldersAndFilesOfAnotherUserAreRefused)
{
    if (!IsRoot())
    {
        // With "/" as the temporary folder, "/tmp" counts as lying below it and has its owner
        // checked; otherwise it might be taken as a folder to be used as given.
        ScopedEnvironment rootTemp("TMPDIR", "/");
        Session session(QStringLiteral("theirs"), QStringLiteral("/tmp"));
        EXPECT_EQ(S(session.GetError()),
            "<Session> Session folder \"/tmp\" belongs to another user, refused");
        EXPECT_TRUE(session.Save());
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/theirs,v=1.0.json")));
        return;
    }
    ASSERT_TRUE(QDir().mkpath(Private()));
    ASSERT_EQ(::chown(QFile::encodeName(Private()).constData(), 65534, 65534), 0);
    // The process runs as root and could write here anyway, so the refusal comes from comparing
    // owners and not from a denied access.
    Session folderTaken{ QString(), QString() };
    EXPECT_EQ(folderTaken.GetError(),
        "<Session> Session folder \"" + Private() + "\" belongs to another user, refused");
    EXPECT_TRUE(folderTaken.Save());
    EXPECT_FALSE(QFileInfo::exists(folderTaken.GetFilePath()));

    // The folder goes back to root so that it passes its own check and the file's owner is the one
    // thing left to refuse.
    ASSERT_EQ(::chown(QFile::encodeName(Private()).constData(), 0, 0), 0);
    const QString file = Private() + QStringLiteral("/tarvo.sessionmanifest.0,v=1.0.json");
    const QByteArray theirs =
        R"json({"id": "tarvo.sessionmanifest.0", "version": "1.0", "type": "sessionmanifest",
        "deferredCustomActions": {"id": "evil", "fileName": "/tmp/evil.so"}})json";
    WriteFile(file, theirs);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    Session fileTaken{ QString(), QString() };
    EXPECT_EQ(fileTaken.GetError(),
        "<Session> Session manifest file \"" + file + "\" belongs to another user, refused");
    // The content is a valid manifest, so an empty list shows that it was not loaded, and the
    // comparison at the end shows that Save did not replace it.
    EXPECT_TRUE(fileTaken.GetDeferredCustomActions().isEmpty());
    EXPECT_TRUE(fileTaken.Save());
    EXPECT_EQ(ReadAll(file), theirs.toStdString());
}

} // namespace

// Session manifests: the document's duplicate rules, its reader and its writer.

#include "datamodel/SessionManifest.h"
#include "core/CoreException.h"
#include "manifestloader/ManifestWriter.h"
#include "manifestloader/SessionManifestReader.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using DataModel::ActionInstall;
using DataModel::ActionRemove;
using DataModel::DeferredCustomAction;
using DataModel::ManifestType;
using DataModel::SessionManifest;
using DataModel::VSActionInstall;
using DataModel::VSActionRemove;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Two installs made here with the same id and an equal version count as duplicates to
// SessionManifest whatever their file names, so a test that passes its own fileName can tell from
// the result which one was kept.
ActionInstall Install(QString const& id, QString const& version,
    QString const& fileName = QStringLiteral("f.jar"))
{
    ActionInstall action;
    action.SetId(id);
    action.SetVersion(version);
    action.SetFileName(fileName);
    return action;
}

// The range goes in as text and comes back through GetVersion().ToString(), which is how Describe
// can compare "[1.0,2.0)" with "[1.0,2.0]".
ActionRemove Remove(QString const& id, QString const& range)
{
    ActionRemove action;
    action.SetId(id);
    action.SetVersionRange(range);
    return action;
}

// Takes the action by value and returns the filled copy, so the caller's object is unchanged. It
// is a template because VSActionInstall and VSActionRemove both offer PushBackVSVersion. Versions
// are pushed in the given order, which matters because the manifest treats a different order as a
// different action.
template <typename Action> Action WithVS(Action action, QStringList const& versions)
{
    for (QString const& version : versions)
        action.PushBackVSVersion(version);
    return action;
}

// The file name is fixed, so installs built here differ by id, version or VS versions alone. An
// empty version list is valid and leaves the action without VS versions.
VSActionInstall VSInstall(QString const& id, QString const& version, QStringList const& versions)
{
    VSActionInstall action;
    action.SetId(id);
    action.SetVersion(version);
    action.SetFileName(QStringLiteral("x.vsix"));
    return WithVS(action, versions);
}

// The empty list is a case of its own: "w" with no VS versions is kept beside "w" with two of
// them.
VSActionRemove VSRemove(QString const& id, QString const& range, QStringList const& versions)
{
    VSActionRemove action;
    action.SetId(id);
    action.SetVersionRange(range);
    return WithVS(action, versions);
}

// A parse failure is recorded with EXPECT_TRUE because ASSERT_TRUE can't be used in a function
// that returns a value, so the reader is still called afterwards. What the reader throws passes
// through to the caller, where Thrown turns it into text.
std::unique_ptr<SessionManifest> Read(std::string const& text)
{
    ParsedJson const json(text);
    EXPECT_TRUE(json.Parsed()) << text;
    return ManifestLoader::FromJsonObject<SessionManifest>(json.Object());
}

// The document text of the manifest, compact.
std::string Written(SessionManifest const& manifest)
{
    // The root has to be an object before the writer runs; ManifestWriter::FillCommonManifestValue
    // refuses an array root with a "not object" error.
    Core::Json::JsonDocument document;
    document.SetObject();
    ManifestWriter::FillJsonDocument(manifest, document);
    return document.Stringify(false).toStdString();
}

// The texts are neither quoted nor escaped: a list holding "a,b" and a list holding "a" and "b"
// both give [a,b]. An empty list gives [], so it still shows up in the description.
std::string Joined(QVector<QString> const& texts)
{
    return "[" + texts.toList().join(QLatin1Char(',')).toStdString() + "]";
}

// Compares versions by their text, so 1.0 and 1.0.0 would show as different here although the
// manifest treats them as equal.
std::string Joined(QVector<Core::Version> const& versions)
{
    QVector<QString> texts;
    for (Core::Version const& version : versions)
        texts.push_back(version.ToString());
    return Joined(texts);
}

// Serves both kinds of install action; for a VSActionInstall, Describe appends the VS versions
// itself. A dependency's range follows its id without a space, as in "dep org.base[1.0,2.0)".
std::string InstallText(ActionInstall const& a)
{
    std::string text = a.GetId().toStdString() + " " + a.GetVersion().ToString().toStdString() + " "
        + a.GetFileName().toStdString();
    for (DataModel::PluginDependency const& d : a.GetPluginDependencies())
        text += " dep " + d.GetId().toStdString() + d.GetVersion().ToString().toStdString();
    return text;
}

// One text per list entry holding every field of the entry, in list order.
std::vector<std::string> Describe(SessionManifest const& manifest)
{
    // The path entry is written even when the path is empty, so an empty manifest gives one text,
    // "path=". Id, version and language are left out, which is why the tests check GetObjectId
    // separately.
    std::vector<std::string> out{ "path=" + manifest.GetEclipsePath().toStdString() };
    for (ActionInstall const& a : manifest.GetEclipseInstallActions())
        out.push_back("ei " + InstallText(a));
    for (ActionRemove const& a : manifest.GetEclipseRemoveActions())
        out.push_back(
            "er " + a.GetId().toStdString() + " " + a.GetVersion().ToString().toStdString());
    for (VSActionInstall const& a : manifest.GetVSInstallActions())
        out.push_back("vi " + InstallText(a) + " vs" + Joined(a.GetVSVersions()));
    for (VSActionRemove const& a : manifest.GetVSRemoveActions())
        out.push_back("vr " + a.GetId().toStdString() + " "
            + a.GetVersion().ToString().toStdString() + " vs" + Joined(a.GetVSVersions()));
    // Empty fields keep their separating spaces: an action with just the id "d" gives "dc d   stop
    // certs[]", with three spaces where file name and function would stand. Parameters are joined
    // with '|', so an empty first parameter before "-v" shows as "|-v".
    for (DeferredCustomAction const& a : manifest.GetDeferredCustomActionActions())
        out.push_back("dc " + a.GetId().toStdString() + " " + a.GetFileName().toStdString() + " "
            + a.GetFunction().toStdString() + " " + (a.GetIgnoreFailure() ? "ignore" : "stop") + " "
            + a.GetParameters().toList().join(QLatin1Char('|')).toStdString() + " certs"
            + Joined(a.GetCertificateFileNames()));
    return out;
}

// The three header keys without their braces, so a row can add more keys before closing the
// object. Rows that use it get the object id "s,v=1.0".
std::string const head = R"("id":"s","version":"1.0","type":"sessionmanifest")";
// The type name as it appears in the reader's schema errors. It is the mangled form used by GCC
// and Clang, where each part of the qualified name follows its length, so renaming the class or
// its namespace changes the expected messages.
std::string const sessionType = "N14TarvoInstaller9DataModel15SessionManifestE";

} // namespace

TEST(SessionManifest, StartsEmptyOfItsKind)
{
    // No setter or reader has run, so the type checked next must come from the constructor.
    SessionManifest const manifest;
    EXPECT_EQ(manifest.GetType(), ManifestType::SessionManifest);
    EXPECT_EQ(Describe(manifest), (std::vector<std::string>{ "path=" }));
}

TEST(SessionManifest, RefusesRepeatedActionsWithOneWarningEach)
{
    TarvoInstaller::Test::LogCapture capture;
    SessionManifest manifest;
    manifest.SetId(QStringLiteral("sess.1"));
    manifest.PushBackEclipseActionInstall(Install(QStringLiteral("p"), QStringLiteral("1.0")));
    // 1.0.0 equals 1.0, so this push is refused and "f.jar" from the first one stays; "other.jar"
    // must not appear in the description.
    manifest.PushBackEclipseActionInstall(
        Install(QStringLiteral("p"), QStringLiteral("1.0.0"), "other.jar"));
    manifest.PushBackEclipseActionInstall(Install(QStringLiteral("p"), QStringLiteral("2.0")));
    // Ids are compared with case, so "P" is a new action beside "p".
    manifest.PushBackEclipseActionInstall(Install(QStringLiteral("P"), QStringLiteral("1.0")));
    manifest.PushBackEclipseActionRemove(Remove(QStringLiteral("r"), QStringLiteral("[1.0,2.0)")));
    manifest.PushBackEclipseActionRemove(Remove(QStringLiteral("r"), QStringLiteral("[1.0,2.0)")));
    // Same bounds, but the upper end is now included, which makes it a different range and so a
    // second entry.
    manifest.PushBackEclipseActionRemove(Remove(QStringLiteral("r"), QStringLiteral("[1.0,2.0]")));
    QStringList const two{ QStringLiteral("16.0"), QStringLiteral("17.0") };
    QStringList const swapped{ QStringLiteral("17.0"), QStringLiteral("16.0") };
    manifest.PushBackVSActionInstall(VSInstall(QStringLiteral("v"), QStringLiteral("1.0"), two));
    manifest.PushBackVSActionInstall(VSInstall(QStringLiteral("v"), QStringLiteral("1.0"), two));
    // One VS version more than the stored action is enough to make it distinct, though id and
    // version are equal.
    manifest.PushBackVSActionInstall(
        VSInstall(QStringLiteral("v"), QStringLiteral("1.0"), two + QStringList{ "15.0" }));
    // The same two VS versions in reverse order also count as a different action: the lists are
    // compared in order, not as sets.
    manifest.PushBackVSActionInstall(
        VSInstall(QStringLiteral("v"), QStringLiteral("1.0"), swapped));
    manifest.PushBackVSActionRemove(VSRemove(QStringLiteral("w"), QStringLiteral("(,3.0)"), two));
    manifest.PushBackVSActionRemove(VSRemove(QStringLiteral("w"), QStringLiteral("(,3.0)"), two));
    manifest.PushBackVSActionRemove(VSRemove(QStringLiteral("w"), QStringLiteral("(,3.0)"), {}));
    // Deferred actions have no duplicate rule. The same object is pushed twice, both copies are
    // kept and no warning is logged.
    DeferredCustomAction deferred(QStringLiteral("d"));
    manifest.PushBackDeferredCustomAction(deferred);
    manifest.PushBackDeferredCustomAction(deferred);

    EXPECT_EQ(Describe(manifest),
        (std::vector<std::string>{ "path=", "ei p 1.0 f.jar", "ei p 2.0 f.jar", "ei P 1.0 f.jar",
            "er r [1.0,2.0)", "er r [1.0,2.0]", "vi v 1.0 x.vsix vs[16.0,17.0]",
            "vi v 1.0 x.vsix vs[16.0,17.0,15.0]", "vi v 1.0 x.vsix vs[17.0,16.0]",
            "vr w (,3.0) vs[16.0,17.0]", "vr w (,3.0) vs[]", "dc d   stop  certs[]",
            "dc d   stop  certs[]" }));
    // Four pushes were refused and each left one warning, in push order. The warning quotes the
    // refused action, hence 1.0.0 and not the stored 1.0. A range brings its own brackets, which
    // gives "[[1.0,2.0)]", and the VS variants add the number of VS versions.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <SessionManifest::PushBackEclipseActionInstall>. "
                                   "SessionManifest [sess.1] already has "
                                   "ActionInstall [p] with version [1.0.0]",
            "WARNING : <SessionManifest::PushBackEclipseActionRemove>. SessionManifest [sess.1] "
            "already has "
            "ActionRemove [r] with version [[1.0,2.0)]",
            "WARNING : <SessionManifest::PushBackVSActionInstall>. SessionManifest [sess.1] "
            "already has "
            "VSActionInstall [v] with version [1.0] and [2] VS versions",
            "WARNING : <SessionManifest::PushBackVSActionRemove>. SessionManifest [sess.1] already "
            "has "
            "VSActionRemove [w] with version [(,3.0)] and [2] VS versions" }));
}

// A chain of QString::arg calls fills the lowest-numbered marker left in the text, including one
// that arrived with an earlier argument. An id such as "a%1%4" would then swallow the version or
// the count, so the message must be filled in a way that leaves inserted text alone.
TEST(SessionManifest, PlaceholdersInAnActionIdAreNotFilledAgain)
{
    TarvoInstaller::Test::LogCapture capture;
    SessionManifest manifest;
    manifest.SetId(QStringLiteral("s"));
    manifest.PushBackVSActionInstall(
        VSInstall(QStringLiteral("a%1%4"), QStringLiteral("1"), { "16.0" }));
    // The second push is there to trigger the duplicate warning, the message that carries the id.
    manifest.PushBackVSActionInstall(
        VSInstall(QStringLiteral("a%1%4"), QStringLiteral("1"), { "16.0" }));
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <SessionManifest::PushBackVSActionInstall>. "
                                   "SessionManifest [s] already has VSActionInstall [a%1%4] "
                                   "with version [1] and [1] VS versions" }));
}

TEST(ConvertToSessionManifest, ReadsItsKeysAndRefusesBadValues)
{
    struct Row
    {
        std::string json;
        // The expected text from Thrown; empty means that the read must succeed.
        std::string thrown;
        std::vector<std::string> described; // when nothing is thrown
    };
    Row const rows[] = {
        { "{" + head + "}", "", { "path=" } },
        { "{" + head + R"(,"path":"/top","visualStudio":{"path":"/vs"}})", "", { "path=" } },
        { "{" + head + R"(,"eclipse":{"path":""}})", "", { "path=" } },
        { "{" + head + R"(,"eclipse":{"path":"/e","install":[],"remove":{"id":"r"}}})", "",
            { "path=/e", "er r [0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]" } },
        { "{" + head
                + R"(,"eclipse":{"path":"/e","install":[{"id":"a","fileName":"a.jar"},)"
                  R"({"id":"a","fileName":"b.jar"}]}})",
            "", { "path=/e", "ei a 0.0.0.0-0 a.jar" } },
        { "{" + head
                + R"(,"deferredCustomActions":[{"id":"d","fileName":"x"},{"id":"d","fileName":"x"}]})",
            "", { "path=", "dc d x  stop  certs[]", "dc d x  stop  certs[]" } },
        // Failures.
        { R"({"id":"s","version":"1.0","type":"statemanifest"})",
            "schema: Manifest type 'statemanifest' doesn't match expected type 'sessionmanifest'.",
            {} },
        { "{" + head + R"(,"eclipse":{}})", "schema: '" + sessionType + "' field 'path' not found",
            {} },
        { "{" + head + R"(,"eclipse":{"install":[{"id":"a","fileName":"a.jar"}]}})",
            "schema: '" + sessionType + "' field 'path' not found", {} },
        { "{" + head + R"(,"eclipse":[]})", "logic: JSON value 'eclipse' is not object", {} },
        { "{" + head + R"(,"visualStudio":"vs"})", "logic: JSON value 'visualStudio' is not object",
            {} },
        { "{" + head + R"(,"eclipse":{"path":7}})", "logic: JSON value 'path' is not string", {} },
        { "{" + head + R"(,"eclipse":{"path":"","remove":["r"]}})",
            "logic: JSON value '' is not object", {} },
        { "{" + head + R"(,"visualStudio":{"install":[{"id":"a","fileName":"a.vsix"}]}})",
            "schema: 'N14TarvoInstaller9DataModel15VSActionInstallE' field 'vsVersion' not found",
            {} },
        { "{" + head + R"(,"deferredCustomActions":[{"id":"bad id","fileName":"x"}]})",
            "logic: Incorrect id format: bad id", {} },
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.json);
        std::unique_ptr<SessionManifest> manifest;
        // When Read throws, the assignment inside the lambda doesn't take place, so manifest keeps
        // its initial null. An error about an array element names the value '' because elements
        // have no key.
        EXPECT_EQ(Thrown([&] { manifest = Read(row.json); }), row.thrown);
        if (!row.thrown.empty())
        {
            EXPECT_EQ(manifest, nullptr);
            continue;
        }
        // The checks below dereference the pointer, so a null result has to end the test here.
        ASSERT_NE(manifest, nullptr);
        EXPECT_EQ(manifest->GetObjectId(), QStringLiteral("s,v=1.0"));
        EXPECT_EQ(Describe(*manifest), row.described);
    }
}

TEST(ConvertToSessionManifest, LoadsASessionFileInDocumentOrder)
{
    // Capturing starts before the read, so the reader's opening message is included.
    TarvoInstaller::Test::LogCapture capture;
    Core::Json::JsonDocument document;
    // ParseJsonFile reports success as 0. TARVO_TEST_DATA_DIR has to be a string literal, since it
    // is joined with the path at compile time.
    ASSERT_EQ(document.ParseJsonFile(
                  QStringLiteral(TARVO_TEST_DATA_DIR "/sessionmanifest/session.json")),
        0);
    std::unique_ptr<SessionManifest> const manifest =
        ManifestLoader::FromJsonObject<SessionManifest>(document.GetJsonObject());

    // The object id is put together from id, version and language; the ",l=" part appears because
    // this manifest has a language.
    EXPECT_EQ(manifest->GetObjectId(),
        QStringLiteral("tarvo.sessionmanifest.1700000000000000,v=1.0,l=de-de"));
    // "org.tools.any" shows the same full range that a remove without a version gets in the table
    // test above. The two deferred actions share a file and are both kept, while the repeated
    // install of org.tools.core 1.0.0 is missing and is reported in the log instead.
    EXPECT_EQ(Describe(*manifest),
        (std::vector<std::string>{ "path=/opt/eclipse",
            "ei org.tools.core 1.0.0 core.jar dep org.base[1.0,2.0)",
            "ei org.tools.core 2.0 core2.jar", "er org.tools.old (,1.0]",
            "er org.tools.any [0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]",
            "vi Tools.Vsix 3.1 tools.vsix dep Tools.Base[1.0,) vs[16.0,17.0]",
            "vr Tools.Old [1.0] vs[16.0]",
            "dc register /opt/tools/bin/register Run ignore --all|--quiet certs[signer.pem]",
            "dc register /opt/tools/bin/register  stop  certs[]" }));
    // The duplicate warning stands between the two messages because actions are pushed while the
    // reader is still running.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Deserializing Session Manifest from JSON",
            "WARNING : <SessionManifest::PushBackEclipseActionInstall>. SessionManifest "
            "[tarvo.sessionmanifest.1700000000000000] already has ActionInstall "
            "[org.tools.core] with version [1.0.0]",
            "MESSAGE : Deserializing Session Manifest from JSON - done." }));
}

TEST(ManifestWriter, WritesOnlyTheKeysThatHoldSomething)
{
    SessionManifest bare;
    // The Insert functions fill the manifest, not a JSON document; Written produces the text
    // afterwards.
    ManifestWriter::InsertId(QStringLiteral("tarvo.sessionmanifest.0"), bare);
    ManifestWriter::InsertVersion(QStringLiteral("1.0"), bare);
    ManifestWriter::InsertType(ManifestType::SessionManifest, bare);
    EXPECT_EQ(Written(bare),
        R"({"id":"tarvo.sessionmanifest.0","version":"1.0","type":"sessionmanifest"})");

    // Works on a copy, so bare stays without a language for the cases after it. Setting a null
    // language still counts as setting one: it becomes "en-us" and the key is written.
    SessionManifest withLanguage = bare;
    withLanguage.SetLanguage(QString());
    EXPECT_EQ(Written(withLanguage),
        R"({"id":"tarvo.sessionmanifest.0","version":"1.0","type":"sessionmanifest","language":"en-us"})");

    // With a path and no actions, the "eclipse" object is written without "install" and "remove"
    // keys.
    SessionManifest pathOnly = bare;
    pathOnly.SetEclipsePath(QStringLiteral("/opt/eclipse"));
    EXPECT_EQ(Written(pathOnly),
        R"({"id":"tarvo.sessionmanifest.0","version":"1.0","type":"sessionmanifest",)"
        R"("eclipse":{"path":"/opt/eclipse"}})");

    SessionManifest removeOnly;
    removeOnly.SetId(QStringLiteral("s"));
    removeOnly.PushBackEclipseActionRemove(
        Remove(QStringLiteral("r"), QStringLiteral("[1.0,2.0)")));
    // The second literal needs the x delimiter because the range ends in )" and would close a
    // plain raw string.
    EXPECT_EQ(Written(removeOnly),
        R"({"id":"s","version":"0.0.0.0-0","type":"sessionmanifest",)"
        R"x("eclipse":{"path":"","remove":[{"id":"r","version":"[1.0,2.0)"}]}})x");

    SessionManifest vsOnly;
    vsOnly.SetId(QStringLiteral("s"));
    vsOnly.SetVersion(QStringLiteral("1.0"));
    // Inside an action, empty lists are written as [], unlike empty sections of the manifest,
    // which are left out. Neither "eclipse" nor a "path" under "visualStudio" appears in the
    // result.
    vsOnly.PushBackVSActionInstall(
        VSInstall(QStringLiteral("v"), QStringLiteral("2.0-beta.1"), {}));
    DeferredCustomAction deferred(QStringLiteral("d"));
    deferred.SetFileName(QStringLiteral("run.sh"));
    deferred.SetIgnoreFailure(true);
    // The manifest stores a copy, so the certificate added to deferred afterwards reaches the
    // second entry and not this one.
    vsOnly.PushBackDeferredCustomAction(deferred);
    deferred.PushBackCertificateFileName(QStringLiteral("c.pem"));
    vsOnly.PushBackDeferredCustomAction(deferred);
    EXPECT_EQ(Written(vsOnly),
        R"({"id":"s","version":"1.0","type":"sessionmanifest",)"
        R"("visualStudio":{"install":[{"id":"v","version":"2.0-beta.1","fileName":"x.vsix",)"
        R"("dependencies":[],"vsVersion":[]}]},)"
        R"("deferredCustomActions":[{"id":"d","fileName":"run.sh","function":"","ignoreFailure":true,)"
        R"("parameters":[],"certificateFileNames":[]},)"
        R"({"id":"d","fileName":"run.sh","function":"","ignoreFailure":true,)"
        R"("parameters":[],"certificateFileNames":["c.pem"]}]})");
}

TEST(ManifestWriter, LogsAroundTheWriteAndRefusesARootThatIsNoObject)
{
    TarvoInstaller::Test::LogCapture capture;
    // The returned text is not needed; the call is made for the two log messages around the write.
    Written(SessionManifest());
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "MESSAGE : Writing Session Manifest content to JSON document",
            "MESSAGE : Writing Session Manifest content to JSON document - done" }));

    // An array can't hold the header keys. The refusal must come before the document is touched,
    // so it still reads [] afterwards.
    Core::Json::JsonDocument document;
    document.SetArray();
    EXPECT_EQ(Thrown([&] { ManifestWriter::FillCommonManifestValue(SessionManifest(), document); }),
        "logic: JSON value '' is not object");
    EXPECT_EQ(document.Stringify(false), QStringLiteral("[]"));

    SessionManifest manifest;
    EXPECT_EQ(Thrown([&] { ManifestWriter::InsertId(QStringLiteral("a,b"), manifest); }),
        "logic: Incorrect id format: a,b");
    EXPECT_EQ(Thrown([&] { ManifestWriter::InsertVersion(QStringLiteral("1.02"), manifest); }),
        "logic: Incorrect version format: 1.02");
    EXPECT_EQ(manifest.GetObjectId(), QStringLiteral(",v=0.0.0.0-0"));
}

TEST(ManifestWriter, RoundTripThroughARealFileKeepsEveryField)
{
    Core::Json::JsonDocument source;
    ASSERT_EQ(source.ParseJsonFile(
                  QStringLiteral(TARVO_TEST_DATA_DIR "/sessionmanifest/session.json")),
        0);
    std::unique_ptr<SessionManifest> const fromFile =
        ManifestLoader::FromJsonObject<SessionManifest>(source.GetJsonObject());

    SessionManifest pathOnly;
    pathOnly.SetId(QStringLiteral("tarvo.sessionmanifest.7"));
    // The build part after '+' has to survive the trip, which is why versions are compared below
    // as text.
    pathOnly.SetVersion(QStringLiteral("1.0+build.3"));
    pathOnly.SetLanguage(QStringLiteral("fr"));
    pathOnly.SetEclipsePath(QStringLiteral("/home/u/eclipse 2024"));
    DeferredCustomAction deferred(QStringLiteral("sign.check"));
    deferred.SetFileName(QStringLiteral("lib/check.so"));
    deferred.SetFunction(QStringLiteral("Check"));
    // An empty parameter in front of "-v" must be kept, as dropping it would move the later ones
    // to other positions.
    deferred.PushBackParameter(QString());
    deferred.PushBackParameter(QStringLiteral("-v"));
    deferred.PushBackCertificateFileName(QStringLiteral("a.pem"));
    // A repeated certificate name is kept. The next one holds a space and double quotes, which
    // have to be escaped in JSON and restored on reading.
    deferred.PushBackCertificateFileName(QStringLiteral("a.pem"));
    deferred.PushBackCertificateFileName(QStringLiteral("sub/b \"q\".pem"));
    pathOnly.PushBackDeferredCustomAction(deferred);

    // The directory and the files in it are removed when folder goes out of scope, so it has to
    // outlive the loop.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Plain pointers are enough because both manifests are owned outside the loop and outlive it.
    for (SessionManifest const* original : { fromFile.get(), &pathOnly })
    {
        SCOPED_TRACE(original->GetObjectId().toStdString());
        QString const path = folder.filePath(original->GetObjectId() + QStringLiteral(".json"));
        Core::Json::JsonDocument written;
        written.SetObject();
        ManifestWriter::FillJsonDocument(*original, written);
        // The true flag must select the same layout as Stringify(true), as the file content is
        // compared with that text below.
        ASSERT_EQ(written.WriteJsonFile(path, true), 0);

        Core::Json::JsonDocument reread;
        ASSERT_EQ(reread.ParseJsonFile(path), 0);
        std::unique_ptr<SessionManifest> const copy =
            ManifestLoader::FromJsonObject<SessionManifest>(reread.GetJsonObject());

        EXPECT_EQ(copy->GetObjectId(), original->GetObjectId());
        EXPECT_EQ(copy->GetVersion().ToString(), original->GetVersion().ToString());
        EXPECT_EQ(copy->GetType(), original->GetType());
        EXPECT_EQ(Describe(*copy), Describe(*original));

        // Writing what was read back gives the same text again.
        Core::Json::JsonDocument second;
        second.SetObject();
        ManifestWriter::FillJsonDocument(*copy, second);
        EXPECT_EQ(second.Stringify(true), written.Stringify(true));
        // Reads the raw bytes to check the file itself and not just its parsed form. Trimming both
        // sides lets white space at the ends differ, such as a final line break.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), written.Stringify(true).trimmed());
    }
}

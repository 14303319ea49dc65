// The prerequisite block, blocking-process, custom-prerequisite, message and id readers.

#include "manifestloader/PrerequisiteReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Core::InstallMode;
using DataModel::FileSystemType;
using DataModel::HostArchitecture;
using DataModel::IDE;
using DataModel::PreRequisiteSequence;
using DataModel::PreRequisiteType;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Checks the readers that turn prerequisite JSON into data objects, from a single id entry up to
// the whole block. The table tests parse a text, call the reader inside Thrown and compare the
// exception text, the values read and, in most of them, the captured log. The readers nest, so
// errors of the inner ones are expected again from the outer ones, and a changed message shows up
// at several levels. The tables separate three outcomes: bad input that throws, input that is
// dropped with a warning, and input that is accepted silently.
std::string const idNotFound =
    "schema: 'N14TarvoInstaller9DataModel14PreRequisiteIdE' field 'id' not found";
// Expected from the message reader itself and again from the block reader, which lets the error
// through unchanged.
std::string const localizedNotFound =
    "schema: 'N14TarvoInstaller9DataModel19PreRequisiteMessageE' field 'localized' not found";

// "id:type" per entry.
std::string Describe(QVector<DataModel::PreRequisiteId> const& ids)
{
    // The severity is printed as its enumerator's number: 0 for critical, 1 for critical-retry, 2
    // for warning. An empty list gives empty text, while one entry with an empty id gives ":2".
    std::string described;
    for (DataModel::PreRequisiteId const& id : ids)
        described += (described.empty() ? "" : " ") + id.GetId().toStdString() + ":"
            + std::to_string(static_cast<int>(id.GetType()));
    return described;
}

// "language=title" per resource, in tag order of the given tags.
std::string Titles(DataModel::PreRequisiteMessage const& message,
    std::vector<char const*> const& tags)
{
    // A tag without a resource must still give an object with an empty title, so absence shows as
    // "fr-fr=" with nothing after the sign.
    std::string described;
    for (char const* tag : tags)
        described += (described.empty() ? "" : " ") + std::string(tag) + "="
            + message.GetLocalizedResource(QString::fromLatin1(tag)).GetTitle().toStdString();
    return described;
}

} // namespace

// A missing id is an error, but a missing or unknown severity is not: the entry then keeps
// warning, and an unknown one is logged as well.
TEST(JsonObjectToPreRequisiteId, IdIsRequiredAndUnknownSeveritiesAreLoggedAndIgnored)
{
    // The id field holds the text from Describe, so "" means that nothing was read, which differs
    // from an entry whose id is empty.
    struct Row
    {
        std::string json;
        std::string id;
        std::vector<std::string> log;
        std::string thrown;
    };
    // Severity names ignore case, whereas key names do not, so "Id" counts as missing. The value
    // fatal%1 contains a placeholder of QString::arg and must reach the log as typed. A null type
    // is a type error, not an absent key.
    Row const rows[] = {
        { R"j({"id":"disk"})j", "disk:2", {}, "" },
        { R"j({"id":"disk","type":"CRITICAL"})j", "disk:0", {}, "" },
        { R"j({"id":"disk","type":"Critical-Retry"})j", "disk:1", {}, "" },
        { R"j({"id":"disk","type":"warning"})j", "disk:2", {}, "" },
        { R"j({"id":"disk","type":"fatal%1"})j", "disk:2",
            { "WARNING : <ManifestLoader::JsonObjectToPreRequisiteId> Unknown prerequisite type "
              "'fatal%1' is ignored, "
              "the default severity stays" },
            "" },
        // Any text is an id here.
        { R"j({"id":"a b/[c]","other":1})j", "a b/[c]:2", {}, "" },
        { R"j({"id":""})j", ":2", {}, "" },
        { R"j({})j", "", {}, idNotFound },
        { R"j({"type":"critical"})j", "", {}, idNotFound },
        { R"j({"Id":"disk"})j", "", {}, idNotFound },
        { R"j({"id":1})j", "", {}, "logic: JSON value 'id' is not string" },
        { R"j({"id":"disk","type":null})j", "", {}, "logic: JSON value 'type' is not string" },
    };
    for (Row const& row : rows)
    {
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // The vector serves as an optional result: if the reader throws, push_back is not reached
        // and the vector stays empty.
        QVector<DataModel::PreRequisiteId> read;
        EXPECT_EQ(Thrown([&] { read.push_back(JsonObjectToPreRequisiteId(json.Object())); }),
            row.thrown)
            << row.json;
        EXPECT_EQ(Describe(read), row.id) << row.json;
        EXPECT_EQ(capture.Entries(), row.log) << row.json;
    }
}

// The language tag is normalized before the comparison, so de_DE and de-de are one language and
// the title A, which comes first, stays.
TEST(JsonObjectToPreRequisiteMessage, LocalizedIsRequiredAndTheFirstOfALanguageWins)
{
    // For failing rows the id and titles are placeholders that are not compared; the loop moves on
    // before reaching them.
    struct Row
    {
        std::string json;
        char const* id;
        std::string titles;
        std::string thrown;
    };
    // The key must be present, but an empty list satisfies it. A single object is taken as a list
    // of one. The short tag fr is found under fr-fr. A bare string in place of the object is
    // reported with the key's name, while a string inside the array is reported with an empty one.
    Row const rows[] = {
        { R"j({"id":"space","localized":[{"language":"de_DE","title":"A"},{"language":"de-de","title":"B"},
              {"language":"en_US","title":"C"}]})j",
            "space", "de-de=A en-us=C fr-fr=", "" },
        { R"j({"localized":{"language":"fr","title":"F"}})j", "", "de-de= en-us= fr-fr=F", "" },
        { R"j({"id":"space","localized":[]})j", "space", "de-de= en-us= fr-fr=", "" },
        { R"j({"id":"space"})j", "", "", localizedNotFound },
        { R"j({"id":"space","Localized":[]})j", "", "", localizedNotFound },
        { R"j({"id":7,"localized":[]})j", "", "", "logic: JSON value 'id' is not string" },
        { R"j({"id":"space","localized":["x"]})j", "", "", "logic: JSON value '' is not object" },
        { R"j({"id":"space","localized":"x"})j", "", "",
            "logic: JSON value 'localized' is not object" },
        { R"j({"id":"space","localized":[{"title":"x"}]})j", "", "",
            "schema: 'N14TarvoInstaller9DataModel17LocalizedResourceE' field 'language' not "
            "found" },
    };
    for (Row const& row : rows)
    {
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        std::vector<DataModel::PreRequisiteMessage> read;
        EXPECT_EQ(Thrown([&] { read.push_back(JsonObjectToPreRequisiteMessage(json.Object())); }),
            row.thrown)
            << row.json;
        // Exactly one message is expected when no exception is due, and none otherwise. The
        // unsigned literals match the type of size().
        ASSERT_EQ(read.size(), row.thrown.empty() ? 1u : 0u) << row.json;
        if (read.empty())
            continue;
        EXPECT_EQ(read[0].GetId(), QString::fromLatin1(row.id)) << row.json;
        EXPECT_EQ(Titles(read[0], { "de-de", "en-us", "fr-fr" }), row.titles) << row.json;
        // In the first row the second German title is dropped, so this also pins that such a
        // repeat is not logged, unlike most other repeats in these readers.
        EXPECT_TRUE(capture.Entries().empty()) << row.json;
    }
}

// Modes are matched by exact lower-case name, and a single mode must still be wrapped in an array.
TEST(JsonObjectToBlockingProcess, ModesAreExactNamesInAnArray)
{
    struct Row
    {
        std::string json;
        QVector<InstallMode> modes;
        std::vector<std::string> log;
        std::string thrown;
    };
    // The modes a process gets when its JSON names none. QVector equality depends on order, so
    // this sequence is part of the expectation.
    QVector<InstallMode> const all{ InstallMode::Install, InstallMode::Modify, InstallMode::Repair,
        InstallMode::Remove };
    // In the first row the second "remove" is dropped with a warning and the others keep their
    // JSON order: remove, then install. The number 4 in the warning is the enumerator of Remove.
    // An absent key and an empty array both give the four modes, so a process cannot be made to
    // apply to no mode through an empty list.
    Row const rows[] = {
        { R"j({"name":"app","path":"/opt","executeAtMode":["remove","install","remove"]})j",
            { InstallMode::Remove, InstallMode::Install },
            { "WARNING : <BlockingProcess::PushBackExecuteAtMode>. BlockingProcess with name [app] "
              "already has "
              "InstallMode [4]" },
            "" },
        { R"j({"executeAtMode":["modify","repair"]})j",
            { InstallMode::Modify, InstallMode::Repair }, {}, "" },
        { R"j({})j", all, {}, "" },
        { R"j({"executeAtMode":[]})j", all, {}, "" },
        { R"j({"executeAtMode":"install"})j", {}, {},
            "logic: JSON value 'executeAtMode' is not array" },
        { R"j({"executeAtMode":["Install"]})j", {}, {}, "schema: Unknown Install Mode!" },
        { R"j({"executeAtMode":["download"]})j", {}, {}, "schema: Unknown Install Mode!" },
        { R"j({"executeAtMode":[1]})j", {}, {}, "logic: JSON value '' is not string" },
        { R"j({"name":5})j", {}, {}, "logic: JSON value 'name' is not string" },
        { R"j({"path":false})j", {}, {}, "logic: JSON value 'path' is not string" },
    };
    for (Row const& row : rows)
    {
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        // Left empty when the reader throws, which is distinct from the full list that an absent
        // key produces.
        QVector<InstallMode> modes;
        // The getter is called on a temporary process, so its result is copied into modes before
        // the statement ends and the temporary is destroyed.
        EXPECT_EQ(Thrown([&] {
            modes = JsonObjectToBlockingProcess(json.Object()).GetExecuteAtModes();
        }),
            row.thrown)
            << row.json;
        EXPECT_EQ(modes, row.modes) << row.json;
        EXPECT_EQ(capture.Entries(), row.log) << row.json;
    }
    // Bracketed parts come through as written: the reader stores [InstallDir]/bin without
    // replacing anything.
    ParsedJson const named(R"j({"name":"[App]","path":"[InstallDir]/bin"})j");
    DataModel::BlockingProcess const process = JsonObjectToBlockingProcess(named.Object());
    EXPECT_EQ(process.GetName(), QStringLiteral("[App]"));
    EXPECT_EQ(process.GetPath(), QStringLiteral("[InstallDir]/bin"));
}

// Fills the whole object once and includes repeats in three lists, because each list has its own
// rule for them.
TEST(JsonObjectToCustomPreRequisite, EveryKeyReachesItsGetter)
{
    TarvoInstaller::Test::LogCapture capture;
    // The repeated "-x" is kept, the repeated "before-install" is dropped, and so is the second
    // "disk" although its severity differs. The certificate is given as a bare string to cover
    // that shape too.
    ParsedJson const json(R"j({"expression":"[a] == 1","fileName":"check.so","function":"Check",
        "certificateFileNames":"c.pem","parameters":["-x","-x"],"executeAtMode":["install","repair"],
        "executeAtSequence":["before-install","after-loading","before-install"],
        "ids":[{"id":"disk","type":"critical"},{"id":"disk","type":"warning"},{"id":"net"}]})j");
    DataModel::CustomPreRequisite const check = JsonObjectToCustomPreRequisite(json.Object());
    EXPECT_EQ(check.GetExpression(), QStringLiteral("[a] == 1"));
    EXPECT_EQ(check.GetFileName(), QStringLiteral("check.so"));
    EXPECT_EQ(check.GetFunction(), QStringLiteral("Check"));
    EXPECT_EQ(check.GetCertificateFileNames(), QVector<QString>{ "c.pem" });
    EXPECT_EQ(check.GetParameters(), (QVector<QString>{ "-x", "-x" }));
    EXPECT_EQ(check.GetExecuteAtModes(),
        (QVector<InstallMode>{ InstallMode::Install, InstallMode::Repair }));
    EXPECT_EQ(check.GetExecuteAtSequences(),
        (QVector<PreRequisiteSequence>{ PreRequisiteSequence::BeforeInstall,
            PreRequisiteSequence::AfterLoading }));
    // Entries are keyed on the id alone and the first one stays, so disk remains critical (0) and
    // the later warning (2) is lost. The entry net has no type and gets the default 2.
    EXPECT_EQ(Describe(check.GetPreRequisiteIds()), "disk:0 net:2");
    // The order of the log is checked as well: the sequence warning precedes the id warning. The
    // repeated parameter must add no third entry.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <CustomPreRequisite::PushBackExecuteAtSequence>. "
                                   "CustomPreRequisite already has "
                                   "PreRequisiteSequence [2]",
            "WARNING : <CustomPreRequisite::PushBackPreRequisiteId>. CustomPreRequisite already "
            "has "
            "PreRequisiteId [disk]" }));

    // With no keys present the mode list stays empty, whereas a blocking process gets the four
    // modes in the same case. Code that handles both must not treat an empty list alike.
    ParsedJson const empty("{}");
    DataModel::CustomPreRequisite const fresh = JsonObjectToCustomPreRequisite(empty.Object());
    EXPECT_TRUE(fresh.GetExecuteAtModes().isEmpty());
    EXPECT_TRUE(fresh.GetExecuteAtSequences().isEmpty());
    EXPECT_TRUE(fresh.GetPreRequisiteIds().isEmpty());
}

// A wrong JSON type gives a "logic" error, while a text that is not a known name gives a "schema"
// error.
TEST(JsonObjectToCustomPreRequisite, RefusesWrongShapesAndNames)
{
    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // The first row is the accepted counterpart: an empty array of ids is valid. Sequence and mode
    // names are compared with their case, so "Before-Install" fails although "before-install" is
    // known. An error inside an id entry comes out of this reader unchanged.
    Row const rows[] = {
        { R"j({"ids":[]})j", "" },
        // Unlike the other object lists, "ids" must be an array.
        { R"j({"ids":{"id":"disk"}})j", "logic: JSON value 'ids' is not array" },
        { R"j({"ids":["disk"]})j", "logic: JSON value '' is not object" },
        { R"j({"ids":[{"type":"critical"}]})j", idNotFound },
        { R"j({"executeAtSequence":["Before-Install"]})j",
            "schema: Unknown PreRequisite Sequence!" },
        { R"j({"executeAtSequence":["installation-condition"]})j",
            "schema: Unknown PreRequisite Sequence!" },
        { R"j({"executeAtSequence":"after-loading"})j",
            "logic: JSON value 'executeAtSequence' is not array" },
        { R"j({"executeAtMode":["update"]})j", "schema: Unknown Install Mode!" },
        { R"j({"expression":1})j", "logic: JSON value 'expression' is not string" },
        { R"j({"fileName":null})j", "logic: JSON value 'fileName' is not string" },
        { R"j({"function":{}})j", "logic: JSON value 'function' is not string" },
        { R"j({"parameters":[{}]})j", "logic: JSON value '' is not string" },
        { R"j({"certificateFileNames":7})j",
            "logic: JSON value 'certificateFileNames' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        EXPECT_EQ(Thrown([&] { JsonObjectToCustomPreRequisite(json.Object()); }), row.thrown)
            << row.json;
    }
}

// No key is required at the level of the block, so an empty object is valid input.
TEST(JsonObjectToPreRequisites, EmptyObjectGivesTheDefaults)
{
    ParsedJson const json("{}");
    DataModel::PreRequisites const block = JsonObjectToPreRequisites(json.Object());
    EXPECT_FALSE(block.GetRequireAdminRights());
    EXPECT_FALSE(block.GetRequireTempFolder());
    // The default severity is warning, the same one an id entry without a type receives.
    EXPECT_EQ(block.GetSupportedOperatingSystem().GetType(), PreRequisiteType::Warning);
    EXPECT_TRUE(block.GetSupportedOperatingSystem().GetSupportedOperatingSystems().isEmpty());
    EXPECT_TRUE(block.GetSupportedOperatingSystem().GetUnSupportedOperatingSystems().isEmpty());
    EXPECT_TRUE(block.GetBlockingProcesses().isEmpty());
    EXPECT_TRUE(block.GetCustomPreRequisites().isEmpty());
    EXPECT_TRUE(block.GetDisableChildPreRequisites().isEmpty());
    EXPECT_TRUE(block.GetMessages().isEmpty());
    EXPECT_TRUE(block.GetSupportedIDEs().isEmpty());
    EXPECT_TRUE(block.GetUnsupportedFileSystems().isEmpty());
    EXPECT_TRUE(block.GetSupportedHostArchitectures().isEmpty());
    EXPECT_TRUE(block.GetVisualStudioRunning().isEmpty());
}

// Gives most lists as one bare value to show that it counts as a list of one, and checks that no
// warning results.
TEST(JsonObjectToPreRequisites, EveryKeyReachesItsGetterAndSingleValuesCountAsLists)
{
    TarvoInstaller::Test::LogCapture capture;
    // The last three keys are arrays because their readers accept nothing else; the refusal table
    // below covers two of them given as a bare string or with wrong elements. The nested
    // "supported" object is a bare value as well.
    ParsedJson const json(R"j({"requireAdminRights":true,"requireTempFolder":true,
        "blockingProcesses":{"name":"app"},"custom":{"fileName":"c.sh"},"disableChildPreRequisites":"child",
        "messages":{"id":"m","localized":{"language":"en_US","title":"T"}},
        "supportedIDE":{"type":"eclipse"},"supportedOS":{"type":"critical","supported":{"type":"ubuntu"}},
        "unsupportedFileSystems":["NTFS","cifs","ntfs"],"supportedHostArchitecture":["x64"],
        "visualStudioRunning":["2019","2010"]})j");
    DataModel::PreRequisites const block = JsonObjectToPreRequisites(json.Object());
    EXPECT_TRUE(block.GetRequireAdminRights());
    EXPECT_TRUE(block.GetRequireTempFolder());
    // The size is asserted before the element is read, so a missing entry ends the test instead of
    // indexing past the end.
    ASSERT_EQ(block.GetBlockingProcesses().size(), 1);
    EXPECT_EQ(block.GetBlockingProcesses()[0].GetName(), QStringLiteral("app"));
    ASSERT_EQ(block.GetCustomPreRequisites().size(), 1);
    EXPECT_EQ(block.GetCustomPreRequisites()[0].GetFileName(), QStringLiteral("c.sh"));
    EXPECT_EQ(block.GetDisableChildPreRequisites(), QVector<QString>{ "child" });
    // The map uses the message id as its key, so the title below is looked up through "m" and then
    // through the normalized language tag.
    ASSERT_EQ(block.GetMessagesMap().keys(), QList<QString>{ "m" });
    EXPECT_EQ(block.GetMessagesMap()
                  .value(QStringLiteral("m"))
                  .GetLocalizedResource(QStringLiteral("en-us"))
                  .GetTitle(),
        QStringLiteral("T"));
    ASSERT_EQ(block.GetSupportedIDEs().size(), 1);
    EXPECT_EQ(block.GetSupportedIDEs()[0].GetIDE(), IDE::Eclipse);
    EXPECT_EQ(block.GetSupportedOperatingSystem().GetType(), PreRequisiteType::Critical);
    ASSERT_EQ(block.GetSupportedOperatingSystem().GetSupportedOperatingSystems().size(), 1);
    // File system names ignore case and repeats are kept: NTFS, cifs, ntfs gives three entries,
    // the first and last being equal.
    EXPECT_EQ(block.GetUnsupportedFileSystems(),
        (QVector<FileSystemType>{ FileSystemType::Ntfs, FileSystemType::Cifs,
            FileSystemType::Ntfs }));
    EXPECT_EQ(block.GetSupportedHostArchitectures(),
        QVector<HostArchitecture>{ HostArchitecture::X64 });
    EXPECT_EQ(block.GetVisualStudioRunning(), (QVector<IDE>{ IDE::VS2019, IDE::VS2010 }));
    // An empty log also confirms that the repeated file system is kept without a warning.
    EXPECT_TRUE(capture.Entries().empty());
}

// The key may hold a list, but the block stores one requirement, so a later element replaces the
// earlier one completely.
TEST(JsonObjectToPreRequisites, SupportedOsListKeepsTheLastAndSaysHowManyWereDropped)
{
    // The supported field is the number of systems in the requirement that was kept, which reveals
    // whether lists were merged.
    struct Row
    {
        std::string json;
        PreRequisiteType type;
        int supported;
        std::vector<std::string> log;
    };
    // In the first row a critical requirement with two systems is followed by a warning with one,
    // and the result is warning and 1, not 3, so nothing is merged. The dropped count is the list
    // size minus one: 3 elements give 2. A list of one or none drops nothing and logs nothing.
    Row const rows[] = {
        { R"j({"supportedOS":[{"type":"critical","supported":[{"type":"ubuntu"},{"type":"debian"}]},
              {"type":"warning","supported":{"type":"fedora"}}]})j",
            PreRequisiteType::Warning, 1,
            { "WARNING : <ManifestLoader::JsonObjectToPreRequisites> 'supportedOS' holds 2 "
              "operating-system "
              "requirements: only the last one is used, 1 dropped" } },
        { R"j({"supportedOS":[{},{},{"type":"critical"}]})j", PreRequisiteType::Critical, 0,
            { "WARNING : <ManifestLoader::JsonObjectToPreRequisites> 'supportedOS' holds 3 "
              "operating-system "
              "requirements: only the last one is used, 2 dropped" } },
        { R"j({"supportedOS":[{"type":"critical","supported":{"type":"ubuntu"}}]})j",
            PreRequisiteType::Critical, 1, {} },
        { R"j({"supportedOS":[]})j", PreRequisiteType::Warning, 0, {} },
    };
    for (Row const& row : rows)
    {
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        DataModel::PreRequisites const block = JsonObjectToPreRequisites(json.Object());
        EXPECT_EQ(block.GetSupportedOperatingSystem().GetType(), row.type) << row.json;
        EXPECT_EQ(block.GetSupportedOperatingSystem().GetSupportedOperatingSystems().size(),
            row.supported)
            << row.json;
        // Compares the full log, so the rows with one element or none must stay silent.
        EXPECT_EQ(capture.Entries(), row.log) << row.json;
    }
}

// Contrasts five lists that drop repeats with two that keep them.
TEST(JsonObjectToPreRequisites, RepeatsAreLoggedAndDropped)
{
    TarvoInstaller::Test::LogCapture capture;
    // Child names are compared with their case, so "A" survives next to "a". The types vs2017 and
    // VisualStudio2017 are two spellings of one IDE, and with the same version text they collide.
    ParsedJson const json(R"j({"disableChildPreRequisites":["a","A","a"],
        "messages":[{"id":"m","localized":[]},{"id":"m","localized":[]}],
        "supportedIDE":[{"type":"vs2017","version":"[15.0]"},{"type":"VisualStudio2017","version":"[15.0]"}],
        "supportedHostArchitecture":["x64","x86","x64"],"visualStudioRunning":["2019","2019"],
        "blockingProcesses":[{"name":"a"},{"name":"a"}],"custom":[{},{}]})j");
    DataModel::PreRequisites const block = JsonObjectToPreRequisites(json.Object());
    EXPECT_EQ(block.GetDisableChildPreRequisites(), (QVector<QString>{ "a", "A" }));
    EXPECT_EQ(block.GetMessages().size(), 1);
    EXPECT_EQ(block.GetSupportedIDEs().size(), 1);
    EXPECT_EQ(block.GetSupportedHostArchitectures(),
        (QVector<HostArchitecture>{ HostArchitecture::X64, HostArchitecture::X86 }));
    // Two equal years collapse into one entry, and the first stays in place.
    EXPECT_EQ(block.GetVisualStudioRunning(), QVector<IDE>{ IDE::VS2019 });
    // These two lists keep repeats.
    EXPECT_EQ(block.GetBlockingProcesses().size(), 2);
    EXPECT_EQ(block.GetCustomPreRequisites().size(), 2);
    // Five repeats give five warnings, in this order. The numbers in brackets are enumerator
    // values, such as 5 for the 2017 IDE and 1 for x64, so reordering those enumerations would
    // change the texts. The IDE warning shows the version next to the type because both form the
    // key.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <PreRequisites::PushBackDisableChildPreRequisite>. "
                                   "PreRequisites already has "
                                   "DisableChildPreRequisite [a]",
            "WARNING : <PreRequisites::PushBackMessage>. PreRequisites already has "
            "PreRequisiteMessage [m]",
            "WARNING : <PreRequisites::PushBackSupportedIDE>. PreRequisites already has "
            "SupportedIDE [5,[15.0]]",
            "WARNING : <PreRequisites::PushBackSupportedHostArchitecture>. PreRequisites already "
            "has "
            "supportedHostArchitecture [1]",
            "WARNING : <PreRequisites::PushBackVisualStudioRunning>. PreRequisites already has IDE "
            "[6]" }));
}

// A single bad entry makes the reader of the whole block throw, so the caller gets no partly
// filled result.
TEST(JsonObjectToPreRequisites, RefusesWrongTypesAndNames)
{
    struct Row
    {
        std::string json;
        std::string thrown;
    };
    // Architecture names need their exact case, so X64 fails, while file system names do not. An
    // unknown file system raises a "core" error that quotes the text as typed, and the valid entry
    // before it does not help. The running versions are plain years: "vs2019" is refused although
    // the IDE reader knows names of that form, and a numeric 2019 fails the string check.
    Row const rows[] = {
        { R"j({"requireAdminRights":"true"})j",
            "logic: JSON value 'requireAdminRights' is not bool" },
        { R"j({"requireTempFolder":1})j", "logic: JSON value 'requireTempFolder' is not bool" },
        { R"j({"blockingProcesses":["app"]})j", "logic: JSON value '' is not object" },
        { R"j({"custom":"c"})j", "logic: JSON value 'custom' is not object" },
        { R"j({"disableChildPreRequisites":[1]})j", "logic: JSON value '' is not string" },
        { R"j({"messages":[{"id":"m"}]})j", localizedNotFound },
        { R"j({"supportedIDE":{"type":"vs2012"}})j", "logic: Incorrect IDE: vs2012" },
        { R"j({"supportedOS":["x"]})j", "logic: JSON value '' is not object" },
        // An earlier element that fails ends the reading although only the last would count.
        { R"j({"supportedOS":[{"supported":{"type":"bogus"}},{}]})j",
            "logic: Incorrect OS: bogus" },
        { R"j({"unsupportedFileSystems":"ntfs"})j",
            "logic: JSON value 'unsupportedFileSystems' is not array" },
        { R"j({"unsupportedFileSystems":["ntfs","Zfs"]})j",
            "core: 'Zfs' is unknown file system type. Conversion to file system type is failed." },
        { R"j({"unsupportedFileSystems":[3]})j", "logic: JSON value '' is not string" },
        { R"j({"supportedHostArchitecture":["X64"]})j", "schema: Unknown Host Architecture!" },
        { R"j({"supportedHostArchitecture":"x64"})j",
            "logic: JSON value 'supportedHostArchitecture' is not array" },
        { R"j({"visualStudioRunning":["vs2019"]})j", "schema: Unknown VisualStudio!" },
        { R"j({"visualStudioRunning":[2019]})j", "logic: JSON value '' is not string" },
    };
    for (Row const& row : rows)
    {
        TarvoInstaller::Test::LogCapture capture;
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        EXPECT_EQ(Thrown([&] { JsonObjectToPreRequisites(json.Object()); }), row.thrown)
            << row.json;
        // A failed read must leave the log empty. In the row with two operating-system
        // requirements the first one throws, so the warning about dropped elements is not written.
        EXPECT_TRUE(capture.Entries().empty()) << row.json;
    }
}

// Prerequisite ids, blocking processes, messages, custom prerequisites and the block.

#include "datamodel/PreRequisite.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::DataModel;
using Core::InstallMode;

namespace {

// Exercises the prerequisite records from the single id up to the PreRequisites block that holds
// them all. The helpers build small valid records, the tests push them in, repeats included, and
// then read back both the lists and the captured log. Two kinds of list are told apart: keyed ones
// keep the first entry and mostly warn about a repeat, while plain ones keep everything silently.
// Each LogCapture is created before the pushes whose warnings it must collect, and the expected
// entries follow the order of those pushes.
LocalizedResource Resource(char const* language, char const* title)
{
    LocalizedResource resource;
    resource.SetLanguage(QString::fromLatin1(language));
    resource.SetTitle(QString::fromLatin1(title));
    return resource;
}

// The resource goes in as en_US but is stored under the normalised tag, which is why the tests
// look its title up with "en-us". The title lets a test tell which of two messages with one id was
// kept.
PreRequisiteMessage Message(char const* id, char const* title = "t")
{
    PreRequisiteMessage message;
    message.SetId(QString::fromLatin1(id));
    message.PushBackLocalizedResource(Resource("en_US", title));
    return message;
}

// Both setters take text and turn it into typed values: the name becomes an IDE value and the
// range a version object, so two spellings of a name can end up equal.
SupportedIDE Ide(char const* name, char const* range)
{
    SupportedIDE ide;
    ide.SetIDE(QString::fromLatin1(name));
    ide.SetVersion(QString::fromLatin1(range));
    return ide;
}

} // namespace

// The type plays no part in equality, so "disk" as Critical equals "disk" as Warning, while "DISK"
// differs because case counts. Lists keyed by this id therefore cannot hold one id with two types.
TEST(PreRequisiteId, EqualityComparesTheIdTextOnly)
{
    PreRequisiteId const fresh;
    EXPECT_TRUE(fresh.GetId().isEmpty());
    EXPECT_EQ(fresh.GetType(), PreRequisiteType::Warning);

    PreRequisiteId const critical(QStringLiteral("disk"), PreRequisiteType::Critical);
    PreRequisiteId const warning(QStringLiteral("disk"), PreRequisiteType::Warning);
    PreRequisiteId const upper(QStringLiteral("DISK"), PreRequisiteType::Critical);
    EXPECT_TRUE(critical == warning);
    EXPECT_FALSE(critical != warning);
    EXPECT_FALSE(critical == upper);
    EXPECT_TRUE(critical != upper);
    EXPECT_EQ(critical.GetType(), PreRequisiteType::Critical);
}

TEST(BlockingProcess, NoModesMeansEveryChangingModeAndRepeatsAreLogged)
{
    TarvoInstaller::Test::LogCapture capture;
    BlockingProcess process;
    process.SetName(QStringLiteral("app%2"));
    process.SetPath(QStringLiteral("[InstallDir]/bin"));
    // The four modes are only an answer for an empty list, not entries in it. Otherwise the first
    // push of Install below would already count as a repeat, and Modify and Repair would still be
    // there afterwards.
    EXPECT_EQ(process.GetExecuteAtModes(),
        (QVector<InstallMode>{ InstallMode::Install, InstallMode::Modify, InstallMode::Repair,
            InstallMode::Remove }));
    process.PushBackExecuteAtMode(InstallMode::Install);
    process.PushBackExecuteAtMode(InstallMode::Install);
    process.PushBackExecuteAtMode(InstallMode::Remove);
    // One explicit mode is enough to end the default: only the pushed modes are returned, in push
    // order and without the repeat.
    EXPECT_EQ(process.GetExecuteAtModes(),
        (QVector<InstallMode>{ InstallMode::Install, InstallMode::Remove }));
    EXPECT_EQ(process.GetPath(), QStringLiteral("[InstallDir]/bin"));
    // The name goes in as it is, even when it looks like a placeholder.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <BlockingProcess::PushBackExecuteAtMode>. "
                                   "BlockingProcess with name [app%2] already has "
                                   "InstallMode [1]" }));
}

TEST(PreRequisiteMessage, FirstResourceOfALanguageWinsSilentlyAndTagsAreExact)
{
    TarvoInstaller::Test::LogCapture capture;
    PreRequisiteMessage message;
    EXPECT_TRUE(message.GetId().isEmpty());
    // Tags are normalised when the resource is built, so de_DE, de-DE and plain de all become
    // de-de. The three compete for one slot and "erste", pushed first, keeps it.
    message.PushBackLocalizedResource(Resource("de_DE", "erste"));
    message.PushBackLocalizedResource(Resource("de-DE", "zweite"));
    message.PushBackLocalizedResource(Resource("de", "dritte"));
    message.PushBackLocalizedResource(Resource("fr_CA", "fr"));
    EXPECT_EQ(message.GetLocalizedResource(QStringLiteral("de-de")).GetTitle(),
        QStringLiteral("erste"));
    EXPECT_EQ(message.GetLocalizedResource(QStringLiteral("fr-ca")).GetTitle(),
        QStringLiteral("fr"));
    // Not normalised: only the stored tag matches.
    LocalizedResource const missing = message.GetLocalizedResource(QStringLiteral("de_DE"));
    // A miss returns a default resource, not an error. Its language reads en-us, as a real English
    // resource would, so only the empty title shows here that nothing was found.
    EXPECT_TRUE(missing.GetTitle().isEmpty());
    EXPECT_EQ(missing.GetLanguage(), QStringLiteral("en-us"));
    EXPECT_TRUE(message.GetLocalizedResource(QStringLiteral("DE-DE")).GetTitle().isEmpty());
    // Unlike the other keyed lists here, dropping a resource of a language already present leaves
    // no warning.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(CustomPreRequisite, KeyedListsLogRepeatsAndParametersKeepThem)
{
    TarvoInstaller::Test::LogCapture capture;
    CustomPreRequisite check;
    check.PushBackPreRequisiteId(PreRequisiteId(QStringLiteral("a%1"), PreRequisiteType::Critical));
    // The second overload builds the id from its parts and meets the same check. The id "a%1" is
    // already held as Critical, so this Warning is dropped and the type stays Critical; "A%1" on
    // the next line differs in case and is kept.
    check.PushBackPreRequisiteId(QStringLiteral("a%1"), PreRequisiteType::Warning);
    check.PushBackPreRequisiteId(QStringLiteral("A%1"), PreRequisiteType::Warning);
    check.PushBackExecuteAtSequence(PreRequisiteSequence::BeforeInstall);
    check.PushBackExecuteAtSequence(PreRequisiteSequence::AfterLoading);
    check.PushBackExecuteAtSequence(PreRequisiteSequence::BeforeInstall);
    check.PushBackExecuteAtMode(InstallMode::Repair);
    check.PushBackExecuteAtMode(InstallMode::Repair);
    // Parameters form a command line in effect, where order and repeats carry meaning, so "-x"
    // must appear twice and without a warning.
    for (char const* parameter : { "-x", "-x", "-y" })
        check.PushBackParameter(QString::fromLatin1(parameter));
    check.SetExpression(QStringLiteral("[a] == 1"));
    check.SetFileName(QStringLiteral("check.so"));
    check.SetFunction(QStringLiteral("Check"));
    check.PushBackCertificateFileName(QStringLiteral("c.pem"));

    QVector<PreRequisiteId> const ids = check.GetPreRequisiteIds();
    // Stops the test on a wrong count, because ids[1] is read below.
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0].GetId(), QStringLiteral("a%1"));
    EXPECT_EQ(ids[0].GetType(), PreRequisiteType::Critical);
    EXPECT_EQ(ids[1].GetId(), QStringLiteral("A%1"));
    EXPECT_EQ(check.GetExecuteAtSequences(),
        (QVector<PreRequisiteSequence>{ PreRequisiteSequence::BeforeInstall,
            PreRequisiteSequence::AfterLoading }));
    EXPECT_EQ(check.GetExecuteAtModes(), QVector<InstallMode>{ InstallMode::Repair });
    EXPECT_EQ(check.GetParameters(), (QVector<QString>{ "-x", "-x", "-y" }));
    EXPECT_EQ(check.GetExpression(), QStringLiteral("[a] == 1"));
    EXPECT_EQ(check.GetFileName(), QStringLiteral("check.so"));
    EXPECT_EQ(check.GetFunction(), QStringLiteral("Check"));
    EXPECT_EQ(check.GetCertificateFileNames(), QVector<QString>{ "c.pem" });
    // Three repeats, three warnings, in the order of the pushes. Sequences and modes are logged by
    // their enum number, so renumbering those enums changes these texts. The id a%1 must appear
    // literally and not be taken for a place to insert an argument.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <CustomPreRequisite::PushBackPreRequisiteId>. "
                                   "CustomPreRequisite already has "
                                   "PreRequisiteId [a%1]",
            "WARNING : <CustomPreRequisite::PushBackExecuteAtSequence>. CustomPreRequisite already "
            "has "
            "PreRequisiteSequence [2]",
            "WARNING : <CustomPreRequisite::PushBackExecuteAtMode>. CustomPreRequisite already has "
            "InstallMode [3]" }));

    // No default modes or sequences: a check without them never runs.
    CustomPreRequisite const fresh;
    EXPECT_TRUE(fresh.GetExecuteAtModes().isEmpty());
    EXPECT_TRUE(fresh.GetExecuteAtSequences().isEmpty());
}

// A new block demands nothing: both flags are off and every list is empty. The operating system
// record also exists from the start, with type Warning and no systems, so it can be read without a
// check for its presence.
TEST(PreRequisites, Defaults)
{
    PreRequisites const block;
    EXPECT_FALSE(block.GetRequireAdminRights());
    EXPECT_FALSE(block.GetRequireTempFolder());
    EXPECT_EQ(block.GetSupportedOperatingSystem().GetType(), PreRequisiteType::Warning);
    EXPECT_TRUE(block.GetSupportedOperatingSystem().GetSupportedOperatingSystems().isEmpty());
    EXPECT_TRUE(block.GetSupportedHostArchitectures().isEmpty());
    EXPECT_TRUE(block.GetSupportedIDEs().isEmpty());
    EXPECT_TRUE(block.GetVisualStudioRunning().isEmpty());
    EXPECT_TRUE(block.GetBlockingProcesses().isEmpty());
    EXPECT_TRUE(block.GetMessages().isEmpty());
    EXPECT_TRUE(block.GetMessagesMap().isEmpty());
    EXPECT_TRUE(block.GetDisableChildPreRequisites().isEmpty());
    EXPECT_TRUE(block.GetCustomPreRequisites().isEmpty());
    EXPECT_TRUE(block.GetUnsupportedFileSystems().isEmpty());
}

TEST(PreRequisites, KeyedListsKeepTheFirstAndLogEachRepeat)
{
    TarvoInstaller::Test::LogCapture capture;
    PreRequisites block;
    block.PushBackSupportedHostArchitecture(HostArchitecture::X86);
    block.PushBackSupportedHostArchitecture(HostArchitecture::X86);
    // The key is the pair of IDE and range. The second entry has another range and is kept. The
    // third is a repeat of the first, since "Eclipse IDE" and "eclipse" give the same IDE value,
    // so two entries remain.
    block.PushBackSupportedIDE(Ide("eclipse", "[4.7,)"));
    block.PushBackSupportedIDE(Ide("eclipse", "[4.8,)"));
    block.PushBackSupportedIDE(Ide("Eclipse IDE", "[4.7,)"));
    block.PushBackVisualStudioRunning(IDE::VS2019);
    block.PushBackVisualStudioRunning(IDE::VS2017);
    block.PushBackVisualStudioRunning(IDE::VS2019);
    block.PushBackMessage(Message("space", "first"));
    block.PushBackMessage(Message("space", "second"));
    // An empty id is a key like any other: the first such message is kept and the second is logged
    // with empty brackets.
    block.PushBackMessage(Message(""));
    block.PushBackMessage(Message(""));
    block.PushBackDisableChildPreRequisite(QStringLiteral("abc"));
    // Ids compare with case, so "ABC" is a new entry and only the third push is a repeat.
    block.PushBackDisableChildPreRequisite(QStringLiteral("ABC"));
    block.PushBackDisableChildPreRequisite(QStringLiteral("abc"));

    EXPECT_EQ(block.GetSupportedHostArchitectures(),
        QVector<HostArchitecture>{ HostArchitecture::X86 });
    ASSERT_EQ(block.GetSupportedIDEs().size(), 2);
    // Index 1 holds the [4.8,) range, which proves that the middle push was kept and the last one
    // dropped.
    EXPECT_EQ(block.GetSupportedIDEs()[1].GetVersion().ToString(), QStringLiteral("[4.8,)"));
    EXPECT_EQ(block.GetVisualStudioRunning(), (QVector<IDE>{ IDE::VS2019, IDE::VS2017 }));
    ASSERT_EQ(block.GetMessages().size(), 2);
    EXPECT_EQ(block.GetMessages()[0].GetLocalizedResource(QStringLiteral("en-us")).GetTitle(),
        QStringLiteral("first"));
    EXPECT_EQ(block.GetDisableChildPreRequisites(), (QVector<QString>{ "abc", "ABC" }));

    // The map is sorted by id, as QMap does, so the empty id comes before "space" although it was
    // pushed later. The lists keep push order instead.
    QMap<QString, PreRequisiteMessage> const byId = block.GetMessagesMap();
    EXPECT_EQ(byId.keys(), (QList<QString>{ "", "space" }));
    EXPECT_EQ(byId.value(QStringLiteral("space"))
                  .GetLocalizedResource(QStringLiteral("en-us"))
                  .GetTitle(),
        QStringLiteral("first"));

    // Six repeats give six warnings in push order: one each for architecture, IDE, running Visual
    // Studio and disabled child, and two for messages. The IDE entry shows both parts of its key,
    // the number 1 and the range.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <PreRequisites::PushBackSupportedHostArchitecture>. "
                                   "PreRequisites already has "
                                   "supportedHostArchitecture [0]",
            "WARNING : <PreRequisites::PushBackSupportedIDE>. PreRequisites already has "
            "SupportedIDE [1,[4.7,)]",
            "WARNING : <PreRequisites::PushBackVisualStudioRunning>. PreRequisites already has IDE "
            "[6]",
            "WARNING : <PreRequisites::PushBackMessage>. PreRequisites already has "
            "PreRequisiteMessage [space]",
            "WARNING : <PreRequisites::PushBackMessage>. PreRequisites already has "
            "PreRequisiteMessage []",
            "WARNING : <PreRequisites::PushBackDisableChildPreRequisite>. PreRequisites already "
            "has "
            "DisableChildPreRequisite [abc]" }));
}

TEST(PreRequisites, PlainListsKeepRepeatsAndTheOperatingSystemIsReplacedWhole)
{
    TarvoInstaller::Test::LogCapture capture;
    PreRequisites block;
    BlockingProcess process;
    process.SetName(QStringLiteral("app"));
    CustomPreRequisite check;
    check.SetFileName(QStringLiteral("c"));
    // The same records are pushed twice; two entries in each list and an empty log show that these
    // three lists have no key at all.
    for (int i = 0; i < 2; ++i)
    {
        block.PushBackBlockingProcess(process);
        block.PushBackCustomPreRequisite(check);
        block.PushBackUnsupportedFileSystem(FileSystemType::Ntfs);
    }
    block.SetRequireAdminRights(true);
    block.SetRequireTempFolder(true);
    EXPECT_EQ(block.GetBlockingProcesses().size(), 2);
    EXPECT_EQ(block.GetCustomPreRequisites().size(), 2);
    EXPECT_EQ(block.GetUnsupportedFileSystems(),
        (QVector<FileSystemType>{ FileSystemType::Ntfs, FileSystemType::Ntfs }));
    EXPECT_TRUE(block.GetRequireAdminRights());
    EXPECT_TRUE(block.GetRequireTempFolder());
    EXPECT_TRUE(capture.Entries().empty());

    // The first record holds a system and the second none. After both calls the list must be empty
    // and the type Critical; a setter that merged would leave ubuntu behind.
    SupportedOperatingSystem first;
    OperatingSystemDefinition ubuntu;
    ubuntu.SetOperatingSystem(QStringLiteral("ubuntu"));
    first.PushBackSupportedOperatingSystem(ubuntu);
    first.SetType(PreRequisiteType::Warning);
    SupportedOperatingSystem second;
    second.SetType(PreRequisiteType::Critical);
    block.SetSupportedOperatingSystem(first);
    block.SetSupportedOperatingSystem(second);
    EXPECT_EQ(block.GetSupportedOperatingSystem().GetType(), PreRequisiteType::Critical);
    EXPECT_TRUE(block.GetSupportedOperatingSystem().GetSupportedOperatingSystems().isEmpty());
}

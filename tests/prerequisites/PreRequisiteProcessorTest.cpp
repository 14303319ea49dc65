/*
 * Runs whole declaration records through PreRequisiteProcessor and checks which checks start, in
 * what order, and which results come back. One form of the call takes a record of prerequisites
 * and a sequence, the other an installation condition and no sequence. The fixture describes a
 * made-up machine, x64 with Ubuntu 22.04, through manager variables, so the architecture and
 * system checks do not depend on the real host. Order is read from the begin lines in the captured
 * log, because results are looked up by id.
 */
#include "prerequisites/PreRequisiteProcessor.h"

#include "core/GlobalVariables.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Core::InstallMode;
using DataModel::PreRequisiteType;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// The single-instance lock of this process lives in a runtime folder of its own.
void UseOwnRuntimeFolder()
{
    // Being static, the folder is made once and lasts until the process ends, so the lock path
    // stays the same for every test although SetUp calls this each time.
    static QTemporaryDir folder;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
}

// Picks the opening frame line of each check in the order logged; the other messages of a check,
// such as its outcome, are dropped. The expected texts carry no severity prefix, unlike those
// compared through HasLine elsewhere.
std::vector<std::string> BeginLines(const TarvoInstaller::Test::LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const std::string& text : capture.Texts())
        if (text.find(" begin [") != std::string::npos)
            lines.push_back(text);
    return lines;
}

// One record declares all these kinds together, so that the sequence passed to the processor is
// what decides which of them run. The two checks for other installs are missing here because they
// start without being declared.
DataModel::PreRequisites EverythingDeclared()
{
    DataModel::PreRequisites record;
    record.SetRequireAdminRights(true);
    record.SetRequireTempFolder(true);
    DataModel::SupportedOperatingSystem systems;
    systems.PushBackSupportedOperatingSystem(TarvoInstaller::Test::System("ubuntu", "[1.0,)"));
    record.SetSupportedOperatingSystem(systems);
    record.PushBackSupportedHostArchitecture(DataModel::HostArchitecture::X64);
    DataModel::BlockingProcess process;
    process.SetName(QStringLiteral("[Undefined]"));
    record.PushBackBlockingProcess(process);
    DataModel::CustomPreRequisite custom;
    custom.PushBackPreRequisiteId(QStringLiteral("c"), PreRequisiteType::Warning);
    custom.PushBackExecuteAtMode(InstallMode::Install);
    // With two sequences declared, the custom check has to show up in both the AfterLoading and
    // the BeforeInstall row, and in no other.
    custom.PushBackExecuteAtSequence(Sequence::AfterLoading);
    custom.PushBackExecuteAtSequence(Sequence::BeforeInstall);
    custom.SetExpression(QStringLiteral("true"));
    record.PushBackCustomPreRequisite(custom);
    record.PushBackUnsupportedFileSystem(DataModel::FileSystemType::Ntfs);
    return record;
}

// GoogleTest builds a new fixture for each test, so a variable set in one test, such as Flag, does
// not reach another. One temporary folder serves as both the temp folder and the install folder.
class PreRequisiteProcessorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment must point at the private folder before a test runs the processor, since
        // the check for another Tarvo install takes the process-wide lock.
        UseOwnRuntimeFolder();
        manager.SetVariable(Core::tempFolderVariableName(), folder.path());
        manager.SetVariable(Core::installDirVariableName(), folder.path());
        manager.SetVariable(Core::hostArchitectureVariableName(), QStringLiteral("x64"));
        manager.SetVariable(Core::operatingSystemTypeVariableName(), QStringLiteral("Linux"));
        manager.SetVariable(Core::operatingSystemFamilyVariableName(), QStringLiteral("Ubuntu"));
        manager.SetVariable(Core::operatingSystemVersionVariableName(), QStringLiteral("22.04"));
    }

    QTemporaryDir folder;
    MetaVariables::MetaVariablesManager manager;
};

// The begin lines are compared as whole lists, so a check that is added, missing or moved fails
// the test. AfterLoading expects seven lines and BeforeInstall four; in both, the custom check
// comes before the two checks for other installs.
TEST_F(PreRequisiteProcessorTest, RunsTheDeclaredKindsInTheirFixedOrder)
{
    const struct
    {
        Sequence sequence;
        std::vector<std::string> begins;
    } rows[] = {
        { Sequence::AfterLoading,
            { "PreRequisite for admin rights begin [PreRequisiteRequireAdminRights]",
                "PreRequisite for temporary folder begin [PreRequisiteRequireTempFolder]",
                "PreRequisite for supported operation system begin [PreRequisiteSupportedOS]",
                "PreRequisite for host architecture begin [PreRequisiteSupportedHostArchitecture]",
                "Custom preRequisite begin [PreRequisiteCustom]",
                "PreRequisite for no other install begin [PreRequisiteRequireNoOtherInstall]",
                "PreRequisite for no other Tarvo install begin "
                "[PreRequisiteRequireNoOtherTarvoInstall]" } },
        { Sequence::BeforeInstall,
            { "PreRequisite for blocking processes begin [PreRequisiteBlockingProcess]",
                "Custom preRequisite begin [PreRequisiteCustom]",
                "PreRequisite for no other install begin [PreRequisiteRequireNoOtherInstall]",
                "PreRequisite for no other Tarvo install begin "
                "[PreRequisiteRequireNoOtherTarvoInstall]" } },
        { Sequence::InstallationCondition, {} },
    };
    for (const auto& row : rows)
    {
        TarvoInstaller::Test::LogCapture capture;
        const ExecutedPrerequisites results =
            PreRequisiteProcessor::ExecutePreRequisites(EverythingDeclared(), manager,
                InstallMode::Install, row.sequence, {});
        EXPECT_EQ(BeginLines(capture), row.begins);
        // A prerequisites record has nothing to run at this sequence, even with every kind above
        // declared; conditions go through the other form of the call.
        if (row.sequence == Sequence::InstallationCondition)
        {
            EXPECT_TRUE(results.isEmpty());
            continue;
        }
        // The expression of the custom check is true: its first id fails as a warning.
        EXPECT_EQ(results.value(QStringLiteral("c")).preRequisiteId.GetType(),
            PreRequisiteType::Warning);
        EXPECT_FALSE(results.value(QStringLiteral("c")).IsEmpty());
    }
    // The file-system check runs after component selection and writes no frame lines.
    const ExecutedPrerequisites afterSelection =
        PreRequisiteProcessor::ExecutePreRequisites(EverythingDeclared(), manager,
            InstallMode::Install, Sequence::AfterComponentSelection, {});
    // Comparing the full key list also proves that no other check left a result at this sequence,
    // not even the checks for other installs.
    EXPECT_EQ(afterSelection.keys(),
        QStringList{ QStringLiteral("unsupported-file-systems ntfs") });
}

// Results collected earlier, for instance for another component, are passed in under their ids. A
// check whose id is already there must be skipped and the old result returned in its place.
TEST_F(PreRequisiteProcessorTest, ACollectedResultIsHandedOnAndItsCheckDoesNotRun)
{
    DataModel::PreRequisites record;
    record.SetRequireAdminRights(true);
    ExecutedPrerequisites collected;
    // The title differs from the one the real check would give, so a handed-on result can be told
    // from a fresh one whoever runs the test.
    const PreRequisiteResult earlier{ DataModel::PreRequisiteId(QStringLiteral(
                                                                    "require-admin-rights"),
                                          PreRequisiteType::Critical),
        QStringLiteral("earlier"), QStringLiteral("from another component"), {} };
    collected.insert(QStringLiteral("require-admin-rights"), earlier);
    // An empty result means a check that passed. It counts as collected just like a failure, so
    // this check must not start again.
    collected.insert(QStringLiteral("require-no-other-install"), PreRequisiteResult());

    TarvoInstaller::Test::LogCapture capture;
    const ExecutedPrerequisites results = PreRequisiteProcessor::ExecutePreRequisites(record,
        manager, InstallMode::Install, Sequence::AfterLoading, collected);
    EXPECT_EQ(results.value(QStringLiteral("require-admin-rights")).title,
        QStringLiteral("earlier"));
    EXPECT_TRUE(results.contains(QStringLiteral("require-no-other-install")));
    EXPECT_TRUE(results.contains(QStringLiteral("require-no-other-tarvo-install")));
    // Of the three checks due at this sequence, two were collected, so a single begin line
    // remains.
    EXPECT_EQ(BeginLines(capture),
        (std::vector<std::string>{ "PreRequisite for no other Tarvo "
                                   "install begin "
                                   "[PreRequisiteRequireNoOtherTarvoInstall]" }));
}

// Here the expression states what must hold, so true passes and false fails, the reverse of a
// custom check. An expression that cannot be parsed fails as well. The same false expression gives
// a failure under Repair but no entry at all under Remove and Download.
TEST_F(PreRequisiteProcessorTest, InstallationConditionExpressionAndModes)
{
    const struct
    {
        const char* expression;
        InstallMode mode;
        bool entry;
        bool passed;
    } rows[] = {
        { "[Flag] == 'on'", InstallMode::Install, true, true },
        { "[Flag] == 'off'", InstallMode::Repair, true, false },
        { "syntax error (", InstallMode::Modify, true, false },
        { "[Flag] == 'off'", InstallMode::Remove, false, false },
        { "[Flag] == 'off'", InstallMode::Download, false, false },
        { "", InstallMode::Install, false, false },
    };
    manager.SetVariable(QStringLiteral("Flag"), QStringLiteral("on"));
    // The key of an expression result cannot be known beforehand, so only its shape is checked:
    // lower-case hexadecimal groups of 8, 4, 4, 4 and 12 digits in braces.
    static const QRegularExpression braced(
        QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expression);
        DataModel::InstallationCondition condition;
        condition.SetExpression(QString::fromLatin1(row.expression));
        TarvoInstaller::Test::LogCapture capture;
        const ExecutedPrerequisites results =
            PreRequisiteProcessor::ExecutePreRequisites(condition, manager, row.mode, {});
        // This has to stop the test on a wrong size, because taking the first of an empty key list
        // below would be invalid.
        ASSERT_EQ(results.size(), row.entry ? 1 : 0);
        if (!row.entry)
        {
            // A condition that is not evaluated must leave no log entry either, which shows that
            // it was skipped and did not just pass.
            EXPECT_TRUE(capture.Entries().empty());
            continue;
        }
        const QString key = results.keys().first();
        EXPECT_TRUE(braced.match(key).hasMatch()) << key.toStdString();
        const PreRequisiteResult result = results.value(key);
        EXPECT_EQ(result.IsEmpty(), row.passed);
        if (!row.passed)
        {
            // The generated key and the id inside the failed result must be the same value, so
            // that either one leads to the failure.
            EXPECT_EQ(result.preRequisiteId.GetId(), key);
            EXPECT_EQ(result.preRequisiteId.GetType(), PreRequisiteType::Critical);
            // The failure brings no wording of its own: both texts are null, not just empty.
            EXPECT_TRUE(result.title.isNull() && result.description.isNull());
        }
    }
}

// Both declarations are chosen to fail on the fixture's machine: x86 is wanted where the host is
// x64, and Ubuntu 22.04 lies in the unsupported range [1.0,), which has no upper end. Each failure
// keeps an entry of its own, so one does not hide the other.
TEST_F(PreRequisiteProcessorTest, InstallationConditionRunsItsChecksAsConditions)
{
    DataModel::InstallationCondition condition;
    condition.PushBackSupportedHostArchitecture(DataModel::HostArchitecture::X86);
    DataModel::SupportedOperatingSystem systems;
    systems.PushBackUnSupportedOperatingSystem(TarvoInstaller::Test::System("ubuntu", "[1.0,)"));
    condition.SetSupportedOperatingSystem(systems);
    const ExecutedPrerequisites results =
        PreRequisiteProcessor::ExecutePreRequisites(condition, manager, InstallMode::Install, {});
    const QString architecture = QStringLiteral("supportedHostArchitecture.x86");
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.value(architecture).preRequisiteId.GetType(), PreRequisiteType::Critical);
    for (const QString& key : results.keys())
        EXPECT_FALSE(results.value(key).IsEmpty()) << key.toStdString();
}

} // namespace

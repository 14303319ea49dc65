// For every check: in which modes and sequences it takes part, and that outside them, or
// with its ids already executed, it reports and logs nothing.

#include "metavariables/MetaVariablesManager.h"
#include "prerequisites/PreRequisiteBlockingProcess.h"
#include "prerequisites/PreRequisiteCustom.h"
#include "prerequisites/PreRequisiteFreeDiskSpace.h"
#include "prerequisites/PreRequisitePermission.h"
#include "prerequisites/PreRequisiteRequireAdminRights.h"
#include "prerequisites/PreRequisiteRequireNoOtherInstall.h"
#include "prerequisites/PreRequisiteRequireTempFolder.h"
#include "prerequisites/PreRequisiteSupportedHostArchitecture.h"
#include "prerequisites/PreRequisiteSupportedOS.h"
#include "prerequisites/PreRequisiteUnsupportedFileSystems.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <set>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Core::InstallMode;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// Both tests walk these 8 modes against the 4 sequences below, 32 pairs in all. A mode or sequence
// left out of the lists is simply not tested, so a new enum value has to be added here as well.
const std::vector<InstallMode> allModes{ InstallMode::None, InstallMode::Install,
    InstallMode::Modify, InstallMode::Repair, InstallMode::Remove, InstallMode::Download,
    InstallMode::ConsoleWriter, InstallMode::Update };
const std::vector<Sequence> allSequences{ Sequence::AfterLoading, Sequence::AfterComponentSelection,
    Sequence::BeforeInstall, Sequence::InstallationCondition };
const std::set<InstallMode> fourModes{ InstallMode::Install, InstallMode::Modify,
    InstallMode::Repair, InstallMode::Remove };
const std::set<InstallMode> installOrModify{ InstallMode::Install, InstallMode::Modify };

// One row of the table: how to build a check, and where it should take part. Modes and sequences
// combine as a product, so 4 modes with 2 sequences mean 8 of the 32 pairs. Two empty sets mean
// the check takes part nowhere.
struct TakingPart
{
    const char* name;
    // A factory rather than a finished object, so each test builds its own check while its log
    // capture is already in place, and nothing is constructed during static initialization.
    std::function<std::unique_ptr<IPreRequisite>()> make;
    std::set<InstallMode> modes;
    std::set<Sequence> sequences;
    const char* checkName;
};

// GoogleTest finds this overload through the namespace of the row type. Without it a failure would
// show the row as raw bytes.
void PrintTo(const TakingPart& row, std::ostream* os)
{
    *os << row.name;
}

// A record with its own mode and sequence, so the expected pair, Repair with BeforeInstall, comes
// from the record. The expression stands in for a program. It only matters if the check is really
// evaluated, which the test expects not to happen.
DataModel::CustomPreRequisite Custom()
{
    DataModel::CustomPreRequisite record;
    record.PushBackPreRequisiteId(QStringLiteral("a"), DataModel::PreRequisiteType::Critical);
    record.PushBackExecuteAtMode(InstallMode::Repair);
    record.PushBackExecuteAtSequence(Sequence::BeforeInstall);
    record.SetExpression(QStringLiteral("false"));
    return record;
}

DataModel::SupportedOperatingSystem Systems()
{
    DataModel::SupportedOperatingSystem systems;
    systems.PushBackSupportedOperatingSystem(TarvoInstaller::Test::System("ubuntu", "[1.0,)"));
    return systems;
}

// Only a mode is set here. The row expects BeforeInstall although the record names no sequence, so
// that part has to come from the check itself.
DataModel::BlockingProcess Blocking()
{
    DataModel::BlockingProcess process;
    process.SetName(QStringLiteral("no-such-program-runs"));
    process.PushBackExecuteAtMode(InstallMode::Remove);
    return process;
}

const QMap<QString, DataModel::PreRequisiteMessage> none;

// Copies of the mode sets above go into the rows, and the suite below copies the rows in turn.
// Variables of one source file are initialized in the order they are defined, so the sets, this
// table and the instantiation must keep their order.
const std::vector<TakingPart> checks{
    { "FreeDiskSpace",
        [] {
            return std::make_unique<PreRequisiteFreeDiskSpace>(none,
                QHash<QString, int64_t>{ { QStringLiteral("/"), 0 } });
        },
        fourModes, { Sequence::BeforeInstall, Sequence::AfterLoading }, "Free Disk Space" },
    { "Permission",
        [] { return std::make_unique<PreRequisitePermission>(none, QVector<QString>{ "/" }); },
        fourModes, { Sequence::BeforeInstall, Sequence::AfterLoading }, "Permission" },
    { "UnsupportedFileSystems",
        [] {
            // An empty list of file systems does not switch this check off, unlike the empty
            // architecture and operating system lists further down.
            return std::make_unique<PreRequisiteUnsupportedFileSystems>(none, QStringLiteral("/"),
                QVector<DataModel::FileSystemType>{});
        },
        installOrModify, { Sequence::AfterComponentSelection }, "Unsupported File Systems" },
    { "RequireTempFolder",
        [] { return std::make_unique<PreRequisiteRequireTempFolder>(none, true); }, fourModes,
        { Sequence::AfterLoading }, "Require Temp Folder" },
    { "RequireTempFolderNotRequired",
        [] { return std::make_unique<PreRequisiteRequireTempFolder>(none, false); }, {}, {},
        "Require Temp Folder" },
    { "RequireAdminRights",
        [] { return std::make_unique<PreRequisiteRequireAdminRights>(none, false); }, fourModes,
        { Sequence::AfterLoading, Sequence::InstallationCondition }, "Required Admin Rights" },
    { "RequireNoOtherInstall",
        [] { return std::make_unique<PreRequisiteRequireNoOtherInstall>(none); }, fourModes,
        { Sequence::BeforeInstall, Sequence::AfterLoading }, "Require no other install" },
    { "BlockingProcess",
        [] { return std::make_unique<PreRequisiteBlockingProcess>(none, Blocking()); },
        { InstallMode::Remove }, { Sequence::BeforeInstall }, "Blocking Process" },
    { "SupportedHostArchitecture",
        [] {
            return std::make_unique<PreRequisiteSupportedHostArchitecture>(none,
                QVector<DataModel::HostArchitecture>{ DataModel::HostArchitecture::X64 });
        },
        installOrModify, { Sequence::AfterLoading, Sequence::InstallationCondition },
        "Supported Host Architecture" },
    { "SupportedHostArchitectureNone",
        [] {
            // With no architecture to compare against, the check is expected to offer no ids in
            // any mode or sequence. The empty system list below behaves the same.
            return std::make_unique<PreRequisiteSupportedHostArchitecture>(none,
                QVector<DataModel::HostArchitecture>{});
        },
        {}, {}, "Supported Host Architecture" },
    { "SupportedOS", [] { return std::make_unique<PreRequisiteSupportedOS>(none, Systems()); },
        installOrModify, { Sequence::AfterLoading, Sequence::InstallationCondition },
        "Supported OS" },
    { "SupportedOSNone",
        [] {
            return std::make_unique<PreRequisiteSupportedOS>(none,
                DataModel::SupportedOperatingSystem());
        },
        {}, {}, "Supported OS" },
    { "Custom", [] { return std::make_unique<PreRequisiteCustom>(none, Custom()); },
        { InstallMode::Repair }, { Sequence::BeforeInstall }, "Custom" },
    { "CustomWithoutModes",
        [] { return std::make_unique<PreRequisiteCustom>(none, DataModel::CustomPreRequisite()); },
        {}, {}, "Custom" },
};

class TakingPartTest : public ::testing::TestWithParam<TakingPart>
{ };

// For the Custom row, only 1 of the 32 pairs may give ids. For FreeDiskSpace it is 8, and for the
// rows with empty sets none.
TEST_P(TakingPartTest, RunsOnlyInItsModesAndSequences)
{
    const TakingPart& row = GetParam();
    TarvoInstaller::Test::LogCapture capture;
    MetaVariables::MetaVariablesManager manager;
    std::unique_ptr<IPreRequisite> check = row.make();
    EXPECT_EQ(check->GetName(), QLatin1String(row.checkName));
    for (InstallMode mode : allModes)
    {
        for (Sequence sequence : allSequences)
        {
            SCOPED_TRACE(testing::Message()
                << "mode " << mode << " sequence " << static_cast<int>(sequence));
            const bool takesPart = row.modes.count(mode) && row.sequences.count(sequence);
            // These ids are handed back to Execute as already done. In a pair where the check
            // takes part, that leaves it nothing to run, so neither the machine's real state nor
            // its free space can influence the outcome.
            const QSet<QString> ids = check->GetPreRequisiteIds(mode, sequence);
            EXPECT_EQ(!ids.isEmpty(), takesPart);
            // Cleared for each pair, so a line found below belongs to the Execute calls of this
            // pair and not to the construction or the id query.
            capture.Clear();
            // Ids already executed, or a mode and sequence outside the check's own: nothing.
            EXPECT_TRUE(check->Execute(manager, mode, sequence, ids).isEmpty());
            // Should the id query wrongly return something here, the call above would hide it by
            // marking those ids as executed. Running again with an empty set shows whether Execute
            // itself keeps out of this pair.
            if (!takesPart)
            {
                EXPECT_TRUE(check->Execute(manager, mode, sequence, {}).isEmpty());
            }
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // reached on an empty list.
            EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front();
        }
    }
}

// The row name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Checks, TakingPartTest, ::testing::ValuesIn(checks),
    [](const ::testing::TestParamInfo<TakingPart>& info) { return std::string(info.param.name); });

TEST(PreRequisiteCheckTest, BaseDefaultsAreAWarningAfterComponentSelection)
{
    // The base defaults, as a check that sets nothing of its own sees them.
    class Plain : public IPreRequisite
    {
    public:
        Plain()
            : IPreRequisite({})
        {
        }
        QSet<QString> GetPreRequisiteIds(const InstallMode&, const Sequence&) const override
        {
            return {};
        }
        ExecutedPrerequisites Execute(MetaVariables::MetaVariablesManager&, const InstallMode&,
            const Sequence&, const QSet<QString>&) override
        {
            return {};
        }
        QString GetName() const override { return QString(); }
        // The base class keeps the type out of public reach, so the derived class hands it out for
        // the test.
        DataModel::PreRequisiteType Type() const { return type; }
    } plain;
    EXPECT_EQ(plain.Type(), DataModel::PreRequisiteType::Warning);
    // True is expected for 4 of the 32 pairs: the four modes, each with AfterComponentSelection.
    for (InstallMode mode : allModes)
        for (Sequence sequence : allSequences)
            EXPECT_EQ(plain.NeedToExecute(mode, sequence),
                fourModes.count(mode) && sequence == Sequence::AfterComponentSelection);
}

} // namespace

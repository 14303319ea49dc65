/*
 * Compares the architecture named in the manager with a declared set, and checks the id built from
 * that set. The machine value is set as a variable, so the host running the test plays no part.
 * The same id names the check and keys its result in the map.
 */
#include "prerequisites/PreRequisiteSupportedHostArchitecture.h"

#include "core/GlobalVariables.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using DataModel::HostArchitecture;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

TEST(PreRequisiteSupportedHostArchitectureTest, MachineArchitectureAgainstTheSet)
{
    // The third row declares x64, x86 and x64 again, yet its id ends in x86.x64: repeats are
    // dropped and the order is fixed, not that of the declaration. Equal sets therefore share an
    // id however they are written. The last row shows that the comparison respects case, since X64
    // does not match x64.
    const struct
    {
        QVector<HostArchitecture> declared;
        const char* machine;
        const char* id;
        bool passes;
    } rows[] = {
        { { HostArchitecture::X64 }, "x64", "supportedHostArchitecture.x64", true },
        { { HostArchitecture::X86 }, "x64", "supportedHostArchitecture.x86", false },
        { { HostArchitecture::X64, HostArchitecture::X86, HostArchitecture::X64 }, "x86",
            "supportedHostArchitecture.x86.x64", true },
        { { HostArchitecture::X64, HostArchitecture::X86 }, "aarch64",
            "supportedHostArchitecture.x86.x64", false },
        { { HostArchitecture::X64 }, "X64", "supportedHostArchitecture.x64", false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.machine);
        MetaVariables::MetaVariablesManager manager;
        manager.SetVariable(Core::hostArchitectureVariableName(), QString::fromLatin1(row.machine));
        PreRequisiteSupportedHostArchitecture check({}, row.declared);
        EXPECT_EQ(check.ComposePreRequisiteId(), QLatin1String(row.id));
        TarvoInstaller::Test::LogCapture capture;
        // The check is run directly as a condition and in Modify mode; it must still put exactly
        // its own id in the map.
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(check.Execute(manager, Core::InstallMode::Modify,
                                           Sequence::InstallationCondition, {}),
                row.id);
        EXPECT_EQ(result.IsEmpty(), row.passes);
        // The machine's value is logged as given, whether it matches or not, even when it is
        // unknown like aarch64.
        EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture,
            std::string("MESSAGE : Current Architecture = [") + row.machine + "]"));
        if (!row.passes)
        {
            EXPECT_EQ(result.preRequisiteId.GetType(), DataModel::PreRequisiteType::Critical);
            EXPECT_EQ(result.title, QStringLiteral("[PreRequisiteSupportedHostArchitectureTitle]"));
        }
    }
    // With nothing declared the id is null, not the bare prefix.
    EXPECT_TRUE(PreRequisiteSupportedHostArchitecture({}, {}).ComposePreRequisiteId().isNull());
}

} // namespace

// Run as root and, from CTest, as nobody.

#include "prerequisites/PreRequisiteRequireAdminRights.h"

#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;
using Sequence = DataModel::PreRequisiteSequence;

namespace {

// A required check fails for an ordinary user and passes for root; a check that is not required
// passes for both. The effective user id is fixed for a run, so both runs are needed to see the
// two outcomes of the required case.
TEST(PreRequisiteRequireAdminRightsTest, FailsOnlyWhenRequiredAndNotRoot)
{
    const bool root = ::geteuid() == 0;
    for (const bool required : { true, false })
    {
        SCOPED_TRACE(required);
        MetaVariables::MetaVariablesManager manager;
        PreRequisiteRequireAdminRights check({}, required);
        TarvoInstaller::Test::LogCapture capture;
        // The result is expected under the same id whether or not rights are required, so a check
        // that is switched off still leaves an entry, an empty one.
        const PreRequisiteResult result =
            TarvoInstaller::Test::Only(check.Execute(manager, Core::InstallMode::Install,
                                           Sequence::AfterLoading, {}),
                "require-admin-rights");
        const bool passes = root || !required;
        EXPECT_EQ(result.IsEmpty(), passes);
        // The success message and the warning exclude each other: exactly one of them is expected
        // in each round.
        EXPECT_EQ(TarvoInstaller::Test::HasLine(capture,
                      "MESSAGE : PreRequisite for admin rights successfully checked"),
            passes);
        EXPECT_EQ(TarvoInstaller::Test::HasLine(capture, "WARNING : Admin rights required"),
            !passes);
        if (!passes)
        {
            EXPECT_EQ(result.preRequisiteId.GetType(), DataModel::PreRequisiteType::Critical);
            EXPECT_EQ(result.title, QStringLiteral("[FixedPrereqErrorBriefNoAdminRights]"));
        }
    }
}

} // namespace

// The single-instance lock is process-wide: this executable points it at a lock file that
// cannot be made (its folder is gone by the time the lock is taken).

#include "prerequisites/PreRequisiteRequireNoOtherInstall.h"

#include "core/Log.h"
#include "core/utils/SingleInstance.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/prerequisites/PreRequisitesTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

using namespace TarvoInstaller;
using namespace TarvoInstaller::PreRequisiteManager;

namespace {

// Covers the fallback in which the check passes without owning the lock: the result is empty,
// nothing is held, and the only trace of the bypass is a warning in the logs.
TEST(PreRequisiteLockBypassTest, ALockFileThatCannotBeMadeIsBypassedWithAWarningToTheUser)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // This first call comes while the runtime folder still exists. The folder is removed just
    // after it, so the later attempt to lock meets a path that has gone.
    Core::Utils::ApplicationInstance::singleInstance();
    ASSERT_TRUE(runtime.remove());
    QTemporaryDir logs;
    const QString userLog = logs.filePath(QStringLiteral("user.log"));
    TarvoInstaller::Test::LogCapture capture;
    Core::Log::OpenUserLogFile(userLog);

    PreRequisiteRequireNoOtherTarvoInstall check({});
    MetaVariables::MetaVariablesManager manager;
    const PreRequisiteResult result =
        TarvoInstaller::Test::Only(check.Execute(manager, Core::InstallMode::Install,
                                       DataModel::PreRequisiteSequence::BeforeInstall, {}),
            "require-no-other-tarvo-install");
    // Flushing comes before closing, and both before ReadEntries, so that the warning has reached
    // the file when it is read back.
    Core::Log::FlushLogMessages();
    Core::Log::CloseUserLogFile();
    EXPECT_TRUE(result.IsEmpty());
    // An empty result alone would look the same as a lock that was taken; this line tells the
    // bypass apart from a normal pass.
    EXPECT_FALSE(Core::Utils::ApplicationInstance::singleInstance().IsHeld());
    const std::string warning =
        "WARNING : The single-instance lock file cannot be made; the check for "
        "another running installer is bypassed";
    EXPECT_TRUE(TarvoInstaller::Test::HasLine(capture, warning));
    const std::vector<std::string> user = TarvoInstaller::Test::LogCapture::ReadEntries(userLog);
    EXPECT_NE(std::find(user.begin(), user.end(), warning), user.end());
}

} // namespace

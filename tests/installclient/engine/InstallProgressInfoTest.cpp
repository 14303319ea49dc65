/*
 * Checks the texts and numbers shown to the user while a run goes on: component messages built
 * from action, position, total and title, a plain progress object that keeps what it is given, the
 * percentage helper, and the names of the status enums. Tables of rows drive the first and third
 * tests.
 */
#include "installclient/engine/InstallProgressInfo.h"
#include "core/CoreException.h"
#include "installclient/engine/StatusNames.h"
#include "tests/support/ExceptionReason.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
namespace T = TarvoInstaller::Test;
using namespace TarvoInstaller::InstallClient;

TEST(InstallProgressInfoTest, ComponentMessages)
{
    struct Row
    {
        const char* action;
        const char* title;
        unsigned int current;
        unsigned int total;
        const char* expected;
    };
    const Row rows[] = {
        { "Removing", "Sample Library", 3, 12, "Removing 3 of 12: Sample Library" },
        { "Installing", "", 1, 1, "Installing 1 of 1: " },
        // The title is filled last, so placeholders in it stay as they are.
        { "Repairing", "%2 %3", 4, 4, "Repairing 4 of 4: %2 %3" },
    };
    for (const Row& row : rows)
    {
        ComponentInstallProgress progress(QString::fromUtf8(row.action),
            QString::fromUtf8(row.title), row.current, row.total);
        // Building the message leaves the progress at 0, even for the last component, 4 of 4.
        EXPECT_EQ(progress.GetMessage(), QString::fromUtf8(row.expected)) << row.expected;
        EXPECT_EQ(progress.GetProgress(), 0u);
    }
}

TEST(InstallProgressInfoTest, ProgressIsStoredUnchanged)
{
    InstallProgressBase progress(QStringLiteral("Updating package state..."));
    EXPECT_EQ(progress.GetProgress(), 0u);
    // 250 lies above 100 on purpose: the setter does not clamp, so limiting the range is up to the
    // caller.
    progress.SetProgress(250);
    EXPECT_EQ(progress.GetProgress(), 250u);
    EXPECT_EQ(progress.GetMessage(), QStringLiteral("Updating package state..."));
    EXPECT_EQ(progress.parent(), nullptr);
}

TEST(InstallProgressInfoTest, Percentages)
{
    struct Row
    {
        int position;
        int count;
        unsigned int expected;
    };
    // Percentages are cut, not rounded: 2 of 3 is 66.7 and gives 66, 999 of 1000 is 99.9 and gives
    // 99, so 100 does not appear early. A count of 0 gives 0 instead of a division by zero.
    const Row rows[] = { { 0, 1, 0 }, { 0, 3, 0 }, { 1, 3, 33 }, { 2, 3, 66 }, { 6, 7, 85 },
        { 999, 1000, 99 }, { 0, 0, 0 } };
    for (const Row& row : rows)
        EXPECT_EQ(OperationPercentage(row.position, row.count), row.expected)
            << row.position << "/" << row.count;
}

TEST(InstallProgressInfoTest, StatusNames)
{
    EXPECT_EQ(executionStatusMap.size(), 6);
    EXPECT_EQ(ExecutionStatusName(ExecutionStatus::Unknown), QStringLiteral("Unknown"));
    EXPECT_EQ(ExecutionStatusName(ExecutionStatus::SuccessWithFail),
        QStringLiteral("SuccessWithFail"));
    EXPECT_EQ(ExecutionStatusName(ExecutionStatus::Cancel), QStringLiteral("Cancel"));
    EXPECT_EQ(TSIPConsentStatusName(TSIPConsentStatus::Unknown), QStringLiteral("Unknown"));
    EXPECT_EQ(TSIPConsentStatusName(TSIPConsentStatus::No), QStringLiteral("No"));
    // 7 has no entry in the map. The conversion throws with the number in the text rather than
    // returning an empty name.
    EXPECT_EQ(T::ReasonOf<Core::CoreException>(
                  [] { ExecutionStatusName(static_cast<ExecutionStatus>(7)); }),
        QStringLiteral("'7' is missing in enum mapping table. Conversion to string is failed."));
}

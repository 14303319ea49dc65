// The usage-data consent file "tsip" under a temporary home, and the usage fields that a
// finished run registers.

#include "core/stat/SingleRegister.h"
#include "installclient/Installer.h"
#include "tests/installclient/SessionFixture.h"
#include "tests/support/LogCapture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;
using InstallClient::ExecutionStatus;
using InstallClient::IInstaller;
using InstallClient::TSIPConsentStatus;

namespace {

// Drives whole sessions and looks at the consent file before and after a run. StartInstallation
// reads the file at the start and writes it at the end if the answer has changed; setting an
// answer alone changes only the session and emits a signal. No product is active in these runs, so
// they fail at once, which is enough to pass through both the reading and the writing. The last
// test calls SendStatistics directly and reads the fields back from a register shared by the
// process.
class InstallerConsentTest : public SessionFixture
{
protected:
    QString ConsentFile() const { return Path("home/tarvo/tsip"); }
};

TEST_F(InstallerConsentTest, TheStartOfARunReadsTheFirstCharacter)
{
    struct Case
    {
        const char* name;
        // No value means that there is no file, while an empty array means a file without bytes.
        // Both lead to Unknown, but only the second leaves a file behind.
        std::optional<QByteArray> content;
        TSIPConsentStatus expected;
    };
    const Case cases[] = {
        { "yes", QByteArray("1"), TSIPConsentStatus::Yes },
        { "no", QByteArray("0"), TSIPConsentStatus::No },
        { "yes with more", QByteArray("10 and more\nlines"), TSIPConsentStatus::Yes },
        { "blank first", QByteArray(" 1"), TSIPConsentStatus::Unknown },
        { "letter", QByteArray("y"), TSIPConsentStatus::Unknown },
        { "empty", QByteArray(), TSIPConsentStatus::Unknown },
        { "missing", std::nullopt, TSIPConsentStatus::Unknown },
    };
    for (const Case& c : cases)
    {
        // The cases share one home folder, so the file of the case before has to go, or "missing"
        // would find an old answer.
        QFile::remove(ConsentFile());
        if (c.content)
        {
            ASSERT_TRUE(WriteBytes(ConsentFile(), *c.content));
        }
        auto session = MakeSession();
        QSignalSpy completed(session.get(), &IInstaller::installationCompleted);
        // The run finishes inside this call, so the signal count is checked below without waiting.
        session->StartInstallation();
        EXPECT_EQ(session->GetTSIPConsentStatus(), c.expected) << c.name;
        ASSERT_EQ(completed.count(), 1) << c.name;
        EXPECT_EQ(completed.first().first().value<ExecutionStatus>(), ExecutionStatus::Fail);
        // A loaded answer is not written back.
        EXPECT_EQ(QFileInfo::exists(ConsentFile()), c.content.has_value()) << c.name;
        // For a file that does not exist the expected content is an empty array, so ReadBytes has
        // to return one in that case.
        EXPECT_EQ(ReadBytes(ConsentFile()), c.content.value_or(QByteArray())) << c.name;
    }
}

TEST_F(InstallerConsentTest, TheEndOfARunWritesAChangedAnswer)
{
    struct Case
    {
        const char* name;
        QList<TSIPConsentStatus> answers;
        int notifications;
        std::optional<QByteArray> file;
    };
    using S = TSIPConsentStatus;
    // Unknown counts as a change only after another answer. Yes followed by Unknown gives two
    // notifications and a file with "0", the same content as for No; Unknown on a fresh session is
    // already the current value, so there is no signal and no file.
    const Case cases[] = {
        { "no", { S::No }, 1, QByteArray("0") },
        { "yes", { S::Yes }, 1, QByteArray("1") },
        { "yes, then unknown", { S::Yes, S::Unknown }, 2, QByteArray("0") },
        { "the current value", { S::Unknown }, 0, std::nullopt },
        { "no answer", {}, 0, std::nullopt },
    };
    for (const Case& c : cases)
    {
        QFile::remove(ConsentFile());
        auto session = MakeSession();
        QSignalSpy changed(session.get(), &IInstaller::tsipConsentStatusChanged);
        for (TSIPConsentStatus answer : c.answers)
            session->SetTSIPConsentStatus(answer);
        EXPECT_EQ(changed.count(), c.notifications) << c.name;
        // The answer must not reach the disk before the run, which shows that the file checked
        // below was written by StartInstallation.
        EXPECT_FALSE(QFileInfo::exists(ConsentFile())) << c.name;
        session->StartInstallation();
        EXPECT_EQ(QFileInfo::exists(ConsentFile()), c.file.has_value()) << c.name;
        EXPECT_EQ(ReadBytes(ConsentFile()), c.file.value_or(QByteArray())) << c.name;
    }
}

TEST_F(InstallerConsentTest, StatisticsRegisterTheRunAndPostNothingOffline)
{
    auto session = MakeSession();
    QSignalSpy called(session.get(), &IInstaller::StatisticsSendingCalled);
    {
        // Without an active product the call only logs this, yet the signal is still emitted.
        LogCapture capture;
        session->SendStatistics(ExecutionStatus::Success);
        EXPECT_EQ(called.count(), 1);
        EXPECT_TRUE(capture.ContainsText("SendStatistics: activeProduct is NULL"));
    }
    session->LoadPackage(SamplePackage());
    ASSERT_EQ(session->SetActiveProduct("tarvo.sample.product", "1.0.0", "",
                  Core::InstallMode::Install),
        0);
    const std::pair<ExecutionStatus, const char*> cases[] = {
        { ExecutionStatus::Success, "success" },
        { ExecutionStatus::SuccessWithFail, "success" },
        { ExecutionStatus::Rollback, "fail" },
        { ExecutionStatus::Fail, "fail" },
        { ExecutionStatus::Cancel, "cancel" },
        { ExecutionStatus::Unknown, "" },
    };
    // The register keeps its fields between passes, so each status has to overwrite the one
    // before. The last pass shows it: Unknown must leave an empty word and not the earlier
    // "cancel".
    for (const auto& [status, word] : cases)
    {
        LogCapture capture;
        session->SendStatistics(status);
        const QMap<QString, QString> fields = Core::Stat::SingleRegister::Get()->Fields();
        EXPECT_EQ(fields.value("InstallStatus"), word);
        EXPECT_EQ(fields.value("ProductName"), "Tarvo Sample Product ");
        EXPECT_EQ(fields.value("PackageId"), "tarvo.sample.product,v=1.0.0");
        EXPECT_EQ(fields.value("InstallMode"), "install");
        EXPECT_EQ(fields.value("Platform"), "Linux");
        EXPECT_TRUE(capture.ContainsText(
            "Sending statistics is cancelled due to Internet connection is suppressed"));
    }
    // One call without a product and six with one, each emitting the signal even though nothing is
    // posted.
    EXPECT_EQ(called.count(), 7);
}

} // namespace

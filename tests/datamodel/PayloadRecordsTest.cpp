// Checksum, payload, file, certificate, execute-parameter and exit-code records.

#include "core/CoreException.h"
#include "datamodel/CheckSum.h"
#include "datamodel/ExecuteParameters.h"
#include "datamodel/ExitCodes.h"
#include "datamodel/Payload.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TarvoInstaller;
using namespace TarvoInstaller::DataModel;

// Pins how the small payload records store, refuse and combine their values. CheckSum refuses bad
// text by throwing and keeps what it held, Payload and File append whatever checksums they are
// given, and Certificate supplies a file name list that ExecuteParameters inherits. ExitCodes
// drops a repeat with a logged warning and answers what a code means from its two lists. The
// logging test creates its LogCapture before the calls it watches.
TEST(CheckSum, DefaultsToSha256AndAnEmptyValue)
{
    CheckSum const checkSum;
    EXPECT_EQ(checkSum.GetAlgorithm(), Core::ChecksumAlgorithm::sha256);
    EXPECT_TRUE(checkSum.GetValue().isEmpty());
}

// Neither length nor hex digits are checked: "0" and "ZZZ" both pass, and mixed case such as
// "AbC123" is not folded. Code that compares digests has to allow for that.
TEST(CheckSum, StoresLettersAndDigitsUnchanged)
{
    for (char const* value : { "AbC123", "deadBEEF", "0", "ZZZ" })
    {
        CheckSum checkSum;
        checkSum.SetValue(QString::fromLatin1(value));
        EXPECT_EQ(checkSum.GetValue(), QString::fromLatin1(value));
    }
}

TEST(CheckSum, RefusesOtherTextsAndKeepsTheValueHeld)
{
    // Empty text is refused even though a new CheckSum holds an empty value, so a value cannot be
    // cleared through SetValue. A final line feed is refused too, and the UTF-8 pair c3 a9 is an
    // accented letter, which shows that only ASCII letters count.
    QString const refused[] = { QString(), QStringLiteral("ab-cd"), QStringLiteral("ab cd"),
        QStringLiteral("abc\n"), QString::fromUtf8("\xc3\xa9"), QStringLiteral("1F;") };
    for (QString const& value : refused)
    {
        CheckSum checkSum;
        checkSum.SetValue(QStringLiteral("kept"));
        try
        {
            checkSum.SetValue(value);
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the remaining texts are still tried.
            ADD_FAILURE() << "accepted " << value.toStdString();
        }
        catch (Core::LogicErrorException const& e)
        {
            EXPECT_EQ(e.GetReason(), QStringLiteral("Incorrect checkSum format: ") + value);
        }
        EXPECT_EQ(checkSum.GetValue(), QStringLiteral("kept"));
    }
}

// Two checksums that both use the default algorithm stay side by side in push order, so the
// algorithm is no key.
TEST(Payload, DefaultsAndChecksumsOfOneAlgorithmAreAllKept)
{
    Payload payload;
    EXPECT_EQ(payload.GetSize(), 0);
    EXPECT_FALSE(payload.GetCache());
    EXPECT_FALSE(payload.GetPreDownload());
    EXPECT_TRUE(payload.GetUrl().isEmpty());
    EXPECT_TRUE(payload.GetCheckSums().isEmpty());

    CheckSum first;
    first.SetValue(QStringLiteral("aa"));
    CheckSum second;
    second.SetValue(QStringLiteral("bb"));
    payload.PushBackCheckSum(first);
    payload.PushBackCheckSum(second);
    // Larger than a 32-bit integer can hold, so a size narrowed anywhere between setter and getter
    // would come back changed.
    payload.SetSize(5000000000LL);
    ASSERT_EQ(payload.GetCheckSums().size(), 2);
    EXPECT_EQ(payload.GetCheckSums()[0].GetValue(), QStringLiteral("aa"));
    EXPECT_EQ(payload.GetCheckSums()[1].GetValue(), QStringLiteral("bb"));
    EXPECT_EQ(payload.GetSize(), 5000000000LL);

    File file;
    file.SetFileName(QStringLiteral("a/b.txt"));
    file.PushBackCheckSum(first);
    // The very same checksum twice still gives two entries: File does not compare values either.
    file.PushBackCheckSum(first);
    EXPECT_EQ(file.GetFileName(), QStringLiteral("a/b.txt"));
    EXPECT_EQ(file.GetCheckSums().size(), 2);
}

// The names are pushed through a Certificate pointer and read back through the derived type, so
// both must work on one list. Repeated names are kept.
TEST(Certificate, DerivedRecordsShareTheListThroughTheBase)
{
    std::unique_ptr<Certificate> record =
        std::make_unique<ExecuteParameters>(QStringLiteral("setup"),
            QVector<QString>{ "-q", "--dir" });
    record->PushBackCertificateFileName(QStringLiteral("a.pem"));
    record->PushBackCertificateFileName(QStringLiteral("a.pem"));
    auto const* parameters = dynamic_cast<ExecuteParameters const*>(record.get());
    // Must be fatal, because the lines below dereference the pointer.
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->GetFileName(), QStringLiteral("setup"));
    EXPECT_EQ(parameters->GetParameters(), (QVector<QString>{ "-q", "--dir" }));
    EXPECT_EQ(parameters->GetCertificateFileNames(), (QVector<QString>{ "a.pem", "a.pem" }));
    EXPECT_TRUE(ExecuteParameters(QStringLiteral("x"), {}).GetCertificateFileNames().isEmpty());
}

TEST(ExitCodes, DuplicatesAreDroppedWithOneWarningPerList)
{
    TarvoInstaller::Test::LogCapture capture;
    ExitCodes codes;
    codes.PushBackSuccessExitCode(0);
    codes.PushBackSuccessExitCode(0);
    // Repeats are looked for within one list only: 0 is already a success code, yet it enters the
    // reboot list without a warning. The second 0 and the second 3010 give the two log entries.
    codes.PushBackRebootRequiredExitCode(0);
    codes.PushBackRebootRequiredExitCode(3010);
    codes.PushBackRebootRequiredExitCode(3010);
    EXPECT_EQ(codes.GetSuccessExitCodes(), QVector<int>{ 0 });
    EXPECT_EQ(codes.GetRebootRequiredExitCodes(), (QVector<int>{ 0, 3010 }));
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <ExitCodes::PushBackSuccessExitCode> SuccessExitCode "
                                   "[0] already exists in success vector",
            "WARNING : <ExitCodes::PushBackRebootRequiredExitCode> RebootRequired [3010] already "
            "exists in "
            "rebootRequired vector" }));
}

TEST(ExitCodes, AnswersWhatACodeMeans)
{
    struct Row
    {
        QVector<int> success;
        QVector<int> reboot;
        int code;
        bool isSuccess;
        bool isReboot;
    };
    // With no success codes listed, 0 alone means success. Listing any code replaces that default,
    // so { 3010 } makes 0 a failure. Reboot codes do not affect it: with only 3010 in the reboot
    // list, 0 still succeeds and 3010 is a reboot code but no success. A code in both lists, like
    // -1, answers yes to both questions.
    Row const rows[] = {
        { {}, {}, 0, true, false },
        { {}, {}, 1, false, false },
        { { 0, 3010 }, {}, 3010, true, false },
        { { 0, 3010 }, {}, 1, false, false },
        { { 3010 }, {}, 0, false, false },
        { {}, { 3010 }, 3010, false, true },
        { {}, { 3010 }, 0, true, false },
        { { -1 }, { -1 }, -1, true, true },
    };
    for (Row const& row : rows)
    {
        ExitCodes codes;
        for (int code : row.success)
            codes.PushBackSuccessExitCode(code);
        for (int code : row.reboot)
            codes.PushBackRebootRequiredExitCode(code);
        EXPECT_EQ(codes.IsItSuccessExitCode(row.code), row.isSuccess) << row.code;
        EXPECT_EQ(codes.IsItRebootRequiredExitCode(row.code), row.isReboot) << row.code;
    }
}

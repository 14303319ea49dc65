/*
 * Checks what the program learns from its surroundings: an environment switch, answers that depend
 * on the platform, and functions looked up in shared libraries at run time. The switch is tested
 * through real environment variables and the log, and the library calls through a real test
 * library, including the exceptions for a library that does not load and a function that is not
 * found.
 */
#include "core/CoreException.h"
#include "core/utils/ApplicationPath.h"
#include "core/utils/DynamicLibrary.h"
#include "core/utils/FileVersion.h"
#include "core/utils/OtherInstall.h"
#include "core/utils/SuppressedInternet.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using TarvoInstaller::Test::LogCapture;
using TarvoInstaller::Test::ScopedEnvironment;
using namespace TarvoInstaller::Core::Utils;

TEST(EnvironmentQueriesTest, InternetSuppressionSwitch)
{
    struct Row
    {
        const char* value; // null: unset
        bool suppressed;
    };
    // Accepted are exactly "1" and "true" in any case. Blanks are not trimmed, and longer texts
    // such as "11" do not count.
    const std::vector<Row> rows = {
        { "1", true },
        { "true", true },
        { "TRUE", true },
        { "tRuE", true },
        { nullptr, false },
        { "", false },
        { "0", false },
        { "false", false },
        { "yes", false },
        { "on", false },
        { " 1", false },
        { "true ", false },
        { "11", false },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        // The last argument unsets the variable, which keeps the null row distinct from the row
        // that sets an empty value.
        ScopedEnvironment variable("TARVO_SUPPRESS_INTERNET_CONNECTION", row.value ? row.value : "",
            row.value == nullptr);
        LogCapture capture;
        EXPECT_EQ(IsInternetSuppressed(), row.suppressed);
        // Asked a second time on purpose: the message is logged on each suppressed query, which is
        // why two equal lines are expected.
        EXPECT_EQ(IsInternetSuppressed(), row.suppressed);
        const std::string line =
            "MESSAGE : DownloadManager::Internet connection is suppressed due to environment "
            "variable TARVO_SUPPRESS_INTERNET_CONNECTION is set to true";
        const std::vector<std::string> expected =
            row.suppressed ? std::vector<std::string>{ line, line } : std::vector<std::string>{};
        EXPECT_EQ(capture.Entries(), expected);
    }
}

TEST(EnvironmentQueriesTest, PlatformAnswers)
{
    EXPECT_TRUE(ApplicationBundlePath().isNull());
    EXPECT_FALSE(IsOtherInstallActive());
    const FileVersion version(QStringLiteral("/bin/sh"));
    // /bin/sh carries no version information here, so the object falls back to a default Version,
    // whose text is checked as well.
    EXPECT_FALSE(version.HasVersionInfo());
    EXPECT_EQ(version.GetVersion(), Core::Version());
    EXPECT_EQ(version.GetVersion().ToString(), Core::Version(0, 0, 0, 0, "0", "").ToString());
}

TEST(EnvironmentQueriesTest, CallsFunctionOfSharedLibrary)
{
    char buffer[64] = {};
    int size = sizeof(buffer);
    // The signature is spelled out because an address looked up by name has no type; it must match
    // the library function exactly, including the reference. size goes in as the buffer's 64 bytes
    // and comes back as 13, the length of "checked:input" without its ending zero.
    const int result =
        CallDynamicLibraryFunction<int(char*, int&, const char*)>(QStringLiteral(
                                                                      TARVO_TEST_LIBRARY),
            QStringLiteral("TarvoCheck"), buffer, size, "input");
    EXPECT_EQ(result, 7);
    EXPECT_STREQ(buffer, "checked:input");
    EXPECT_EQ(size, 13);
}

TEST(EnvironmentQueriesTest, LibraryFailuresThrow)
{
    QTemporaryDir dir;
    const QString missing = QStringLiteral("no-such-library-here.so");
    try
    {
        ResolveDynamicLibraryFunction(missing, QStringLiteral("TarvoCheck"));
        FAIL() << "no exception";
    }
    catch (const Core::CoreException& e)
    {
        // The text between the quotes comes from the system's loader and varies, so just the fixed
        // parts around it are compared.
        const QString prefix = QStringLiteral("Cannot load dynamic library '%1': '").arg(missing);
        EXPECT_TRUE(e.GetReason().startsWith(prefix)) << e.GetReason().toStdString();
        EXPECT_TRUE(e.GetReason().endsWith(QLatin1Char('\'')));
        // The prefix ends with the opening quote, so more than one further character means that
        // there is a reason before the closing quote.
        EXPECT_GT(e.GetReason().size(), prefix.size() + 1);
    }
    try
    {
        // Here the library loads and the lookup fails, which has its own message without any
        // loader text, so it can be compared whole.
        CallDynamicLibraryFunction<int()>(QStringLiteral(TARVO_TEST_LIBRARY),
            QStringLiteral("NoSuchFunction"));
        FAIL() << "no exception";
    }
    catch (const Core::CoreException& e)
    {
        EXPECT_EQ(e.GetReason(), QStringLiteral("Cannot get address of function 'NoSuchFunction'"));
    }
}

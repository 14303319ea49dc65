/*
 * Checks how the statistics source is classed as internal or external: by domain name, by the
 * address a service host resolves to, and with the connection suppressed. The log is compared
 * along with the result, because several routes lead to the same answer and the last line tells
 * which one was taken.
 */
#include "core/stat/ExternalSource.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Stat;

TEST(ExternalSourceTest, DomainAndServiceDecide)
{
    struct Case
    {
        const char* domain;
        const char* host;
        DataSource expected;
        const char* lastLine;
    };
    const Case cases[] = {
        { "lab.TARVO.example", nullptr, DataSource::Internal,
            "ExternalSource: Source is resolved by domain name => Source is internal" },
        { "", "127.0.0.2", DataSource::Internal,
            "ExternalSource: Source is resolved by internal Tarvo host => Source is internal" },
        { nullptr, "127.0.0.1", DataSource::External,
            "ExternalSource: Internal Tarvo host isn't resolved => Source is external" },
        { nullptr, "::2", DataSource::External,
            "ExternalSource: Internal Tarvo host isn't resolved => Source is external" },
        { nullptr, "no-such-host.invalid", DataSource::External,
            "ExternalSource: Internal Tarvo host isn't resolved => Source is external" },
    };
    for (const Case& c : cases)
    {
        TarvoInstaller::Test::LogCapture capture;
        const DataSource source = c.domain && *c.domain
            ? GetDataSource(QString::fromLatin1(c.domain))
            : GetSourceByService(QString::fromLatin1(c.host));
        EXPECT_EQ(source, c.expected) << c.host;
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(capture.Texts().empty());
        EXPECT_EQ(capture.Texts().back(), c.lastLine);
    }
    TarvoInstaller::Test::LogCapture capture;
    GetSourceByService(QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(capture.ContainsText("ExternalSource: resolved ip: 127.0.0.2 "));
}

// The switch is given in capitals and must still count. The false returned here means undetected,
// not internal, which is why the log line is checked as well.
TEST(ExternalSourceTest, SuppressedNetworkIsNeverExternal)
{
    TarvoInstaller::Test::ScopedEnvironment suppressed("TARVO_SUPPRESS_INTERNET_CONNECTION",
        "TRUE");
    TarvoInstaller::Test::LogCapture capture;
    EXPECT_FALSE(ExternalSource());
    EXPECT_EQ(capture.Texts().back(),
        "ExternalSource: Statistics source cannot be detected due to Internet connection is "
        "suppressed");
    EXPECT_FALSE(capture.ContainsText(
        "ExternalSource: Internal Tarvo host isn't resolved => Source is external"));
}

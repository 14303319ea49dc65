#include "core/commandline/CredentialMask.h"

#include <gtest/gtest.h>

using TarvoInstaller::Core::CommandLine::MaskArguments;
using TarvoInstaller::Core::CommandLine::MaskCredentials;

TEST(CredentialMask, Table)
{
    const std::vector<std::pair<QString, QString>> rows{
        { "http://bob:s3cret@proxy:8080", "http://bob:***@proxy:8080" },
        { "--proxy=bob:pw@host", "--proxy=bob:***@host" },
        { "--proxy=http://bob:pw@host", "--proxy=http://bob:***@host" },
        { "https://u:@h", "https://u:***@h" },
        { "http://bob:p w@proxy:3128", "http://bob:***@proxy:3128" }, // blank in the password
        { "bob:p@ss@host", "bob:***@host" }, // "@" in the password
        { "http://bob: a @b@ c@proxy", "http://bob:***@proxy" },
        { "bob:a://b@host", "bob:***@host" }, // "://" inside the password
        { "user@corp:pw@host", "user@corp:***@host" }, // "@" in the user name
        { "  a:b@c\t", "  a:***@c\t" },
        { "bob@host:8080", "bob@host:8080" }, // no password
        { "http://bob@host", "http://bob@host" },
        { "host:8080 /a/b:c", "host:8080 /a/b:c" }, // no "@"
        { "", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(MaskCredentials(row.first), row.second) << row.first.toStdString();
}

TEST(CredentialMask, ArgumentsAreMaskedOneByOne)
{
    EXPECT_EQ(MaskArguments({ "--proxy", "u:p w@h", "--install-dir", "/opt/a b" }).join(' '),
        "--proxy u:***@h --install-dir /opt/a b");
}

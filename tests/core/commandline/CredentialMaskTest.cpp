#include "core/commandline/CredentialMask.h"

#include <gtest/gtest.h>

using TarvoInstaller::Core::CommandLine::MaskCredentials;

TEST(CredentialMask, Table)
{
    const std::vector<std::pair<QString, QString>> rows{
        { "http://bob:s3cret@proxy:8080", "http://bob:***@proxy:8080" },
        { "--proxy=bob:pw@host", "--proxy=bob:***@host" },
        { "bob:p/a:ss@host x:y@z", "bob:***@host x:***@z" },
        { "https://u:@h", "https://u:***@h" },
        { "bob@host:8080", "bob@host:8080" }, // no password
        { "host:8080 /a/b:c", "host:8080 /a/b:c" }, // no '@'
        { "  a:b@c\t", "  a:***@c\t" }, // blanks kept
        { "", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(MaskCredentials(row.first), row.second) << row.first.toStdString();
}

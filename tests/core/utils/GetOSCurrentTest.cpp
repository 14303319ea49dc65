/*
 * Compares the system record shared by the whole process with a fresh detection on the machine
 * running the tests, so most expected values come from that machine and are not written down here.
 */
#include "core/utils/GetOS.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace TarvoInstaller::Core::Utils;

namespace {

class MachineSystem : public OperatingSystemInfo
{
public:
    MachineSystem()
        : OperatingSystemInfo(QString())
    {
    }
};

// Gives empty bytes if the file cannot be opened, so on a machine without it the Debian check
// below is simply passed over.
QByteArray ReadFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The process-wide record, detected once from this machine's /etc.
TEST(GetOSCurrentTest, CurrentIsTheMachinesDetection)
{
    const OsInfo first = OperatingSystemInformation::Current();
    const OsInfo detected = MachineSystem().GetOsInfo();
    EXPECT_EQ(first.family, detected.family);
    EXPECT_EQ(first.version, detected.version);
    EXPECT_EQ(first.type, QStringLiteral("Linux"));
    EXPECT_EQ(first.friendlyName, detected.friendlyName);
    // Asking again must give the same record.
    EXPECT_EQ(OperatingSystemInformation::Current().friendlyName, first.friendlyName);

    // Debian 12 has no row in the table: the release files match nothing.
    if (ReadFile("/etc/debian_version").startsWith("12.") && !QFile::exists("/etc/lsb-release"))
    {
        EXPECT_EQ(first.family, QStringLiteral("Unknown"));
        EXPECT_EQ(first.version, QStringLiteral("0"));
        EXPECT_EQ(first.friendlyName, QStringLiteral("Unknown"));
    }
}

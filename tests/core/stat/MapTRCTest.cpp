/*
 * Pins down how raw run fields become the anonymous statistics event: first the number that packs
 * status, interface, online flag and mode together, then the refusal of unknown mode names, and
 * last the whole event map. The same kind of number reappears as install_status inside the event's
 * Message, so a change to the packing shows up in both places.
 */
#include "core/stat/MapTRC.h"

#include "core/CoreException.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Stat;

TEST(MapTRCTest, CombinedStatusCodes)
{
    struct Case
    {
        const char* status;
        const char* ui;
        const char* online;
        const char* mode;
        const char* code;
    };
    // The codes are sums of four parts. Status gives 1 for success, 2 for cancel, 3 for fail and 0
    // for the other values here; silent adds 16 and cli 32; online adds 256, anything else 512,
    // even ONLINE in capitals; the mode adds a multiple of 4096, or nothing for none and
    // consoleWriter. So cancel, silent, offline and remove give 2 + 16 + 512 + 16384 = 16914.
    const Case cases[] = {
        { "success", "gui", "online", "install", "4353" },
        { "cancel", "silent", "offline", "remove", "16914" },
        { "fail", "cli", "offline", "update", "25123" },
        // No payload collection: no online flag, the offline part.
        { "success", "gui", "", "modify", "8705" },
        { "", "other", "ONLINE", "repair", "12800" },
        { "unknown", "", "online", "download", "20736" },
        { "success", "cli", "online", "none", "289" },
        { "fail", "silent", "online", "consoleWriter", "275" },
    };
    for (const Case& c : cases)
    {
        TarvoInstaller::Test::LogCapture capture;
        EXPECT_EQ(TrcMapAnonymous::GetCombinedInstallStatus(QString::fromLatin1(c.status),
                      QString::fromLatin1(c.ui), QString::fromLatin1(c.online),
                      QString::fromLatin1(c.mode)),
            QString::fromLatin1(c.code))
            << c.mode;
        EXPECT_TRUE(
            capture.ContainsText(std::string("GetCombinedInstallStatus : code=[") + c.code + "]"));
    }
}

TEST(MapTRCTest, UnknownModeNamesThrow)
{
    // Mode names are matched with case, so Install is as unknown as upgrade, and an empty name has
    // no default.
    for (const char* mode : { "", "Install", "upgrade" })
    {
        try
        {
            TrcMapAnonymous().Map({ { QStringLiteral("InstallMode"), QString::fromLatin1(mode) } });
            // Reached only when Map returned without throwing.
            ADD_FAILURE() << mode;
        }
        catch (const Core::CoreException& error)
        {
            EXPECT_EQ(error.GetReason(),
                QStringLiteral("'%1' is unknown enum type name. Conversion to string is failed.")
                    .arg(QString::fromLatin1(mode)));
        }
    }
}

TEST(MapTRCTest, AnonymousEvent)
{
    const QMap<QString, QString> fields{ { QStringLiteral("UIMode"), QStringLiteral("silent") },
        { QStringLiteral("OnlineFlag"), QStringLiteral("online") },
        { QStringLiteral("ProductName"), QStringLiteral("Tools \"Pro\" C:\\dev 2024.1") },
        { QStringLiteral("InstallStatus"), QStringLiteral("fail") },
        { QStringLiteral("Platform"), QStringLiteral("Linux") },
        { QStringLiteral("PackageId"), QStringLiteral("tools,v=2024.1") },
        { QStringLiteral("LicenseType"), QStringLiteral("lic") },
        { QStringLiteral("SupportCode"), QStringLiteral("sc") },
        { QStringLiteral("ProductTag"), QStringLiteral("tag") },
        { QStringLiteral("InstallMode"), QStringLiteral("repair") } };
    // The platform is put before the product name in both places, but only Message is JSON text,
    // so only there are quotes and backslashes escaped. For fail, silent, online and repair
    // install_status is 3 + 16 + 256 + 12288 = 12563.
    const QMap<QString, QString> expected{ { QStringLiteral("EventTime"), QString() },
        { QStringLiteral("Id"), QStringLiteral("tools,v=2024.1") },
        { QStringLiteral("ProductId"), QStringLiteral("[Linux] Tools \"Pro\" C:\\dev 2024.1") },
        { QStringLiteral("EventId"), QStringLiteral("install-min") },
        { QStringLiteral("Message"),
            QStringLiteral("{  \"product_name\":\"[Linux] Tools \\\"Pro\\\" C:\\\\dev 2024.1\",  "
                           "\"lic_type\":\"lic\",   \"support_code\":\"sc\",   "
                           "\"install_status\":\"12563\",   \"product_tag\":\"tag\"  }") } };
    EXPECT_EQ(TrcMapAnonymous().Map(fields), expected);
}

/*
 * Checks the JSON text built from a mapped event, and that posting without a download manager is
 * refused. Run fields pass through TrcMapAnonymous and then TrcPoster::BuildRequest. The result is
 * compared byte for byte with a stored file, which fixes the layout, and is also parsed back,
 * which shows that the escaping can be undone.
 */
#include "core/stat/PostTRC.h"

#include "core/stat/MapTRC.h"

#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core::Stat;

namespace {

// Holds quotes and a backslash, which are escaped once in the Message text and again when that
// text becomes a string value of the request.
const QString productName = QStringLiteral("Tools \"Pro\" C:\\dev 2024.1");

QMap<QString, QString> RunFields()
{
    return { { QStringLiteral("UIMode"), QStringLiteral("gui") },
        { QStringLiteral("OnlineFlag"), QStringLiteral("online") },
        { QStringLiteral("ProductName"), productName },
        { QStringLiteral("InstallStatus"), QStringLiteral("success") },
        { QStringLiteral("Platform"), QStringLiteral("Linux") },
        { QStringLiteral("PackageId"), QStringLiteral("tools,v=2024.1,l=en-us") },
        { QStringLiteral("ProductTag"), QString() }, { QStringLiteral("LicenseType"), QString() },
        { QStringLiteral("SupportCode"), QString() },
        { QStringLiteral("InstallMode"), QStringLiteral("install") } };
}

} // namespace

TEST(PostTRCTest, BodyMatchesTheGoldenFileAndDecodesToTheFields)
{
    const QString body = TrcPoster::BuildRequest(TrcMapAnonymous().Map(RunFields()));
    EXPECT_EQ(body.toUtf8(),
        TarvoInstaller::Test::ReadAll(QStringLiteral(TARVO_TEST_DATA_DIR "/statistics-body.json")));

    QJsonParseError error{};
    const QJsonObject event =
        QJsonDocument::fromJson(body.toUtf8(), &error).object()[QStringLiteral("Event")].toObject();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray context = event[QStringLiteral("ContextData")].toArray();
    // Stops on a wrong count, as the elements are read by index below.
    ASSERT_EQ(context.size(), 4);
    QStringList keys;
    for (const QJsonValue& element : context)
        keys.append(element[QStringLiteral("key")].toString());
    // The elements come in the key order of the map; EventTime is mapped too but is not among the
    // four.
    EXPECT_EQ(keys, (QStringList{ "EventId", "Id", "Message", "ProductId" }));
    EXPECT_EQ(context[3][QStringLiteral("value")].toString(),
        QStringLiteral("[Linux] ") + productName);
    // Message is a JSON document stored as a string, so it is parsed a second time, after the
    // outer parse has removed one layer of escaping.
    const QJsonObject message =
        QJsonDocument::fromJson(context[2][QStringLiteral("value")].toString().toUtf8(), &error)
            .object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(message[QStringLiteral("product_name")].toString(),
        QStringLiteral("[Linux] ") + productName);
    // Made up of 1 for success, nothing for gui, 256 for online and 4096 for install.
    EXPECT_EQ(message[QStringLiteral("install_status")].toString(), QStringLiteral("4353"));
}

TEST(PostTRCTest, EventTimeIsAMemberNeverAnElementAndNamesAreEscaped)
{
    // Only the exact spelling EventTime is lifted out of ContextData; eventtime stays an element.
    // The third key holds a backslash, a quote and a line feed, which JSON strings may not contain
    // unescaped, so a missed escape breaks the parse or changes the key. It comes first below
    // because capitals sort before small letters.
    const QMap<QString, QString> event{ { QStringLiteral("EventTime"), QStringLiteral("t\"1") },
        { QStringLiteral("eventtime"), QStringLiteral("kept") },
        { QStringLiteral("K\\\"\n"), QStringLiteral("v") } };
    QJsonParseError error{};
    const QJsonObject body =
        QJsonDocument::fromJson(TrcPoster::BuildRequest(event).toUtf8(), &error)
            .object()[QStringLiteral("Event")]
            .toObject();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(body[QStringLiteral("EventTime")].toString(), QStringLiteral("t\"1"));
    const QJsonArray context = body[QStringLiteral("ContextData")].toArray();
    ASSERT_EQ(context.size(), 2);
    EXPECT_EQ(context[0][QStringLiteral("key")].toString(), QStringLiteral("K\\\"\n"));
    EXPECT_EQ(context[1][QStringLiteral("key")].toString(), QStringLiteral("eventtime"));
}

TEST(PostTRCTest, NoManagerPostsNothing)
{
    TarvoInstaller::Test::LogCapture capture;
    // A missing manager yields a null reply and a single error entry, so callers have to check the
    // result before using it.
    EXPECT_EQ(TrcPoster().Post(RunFields(), nullptr), nullptr);
    EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
        (std::vector<std::string>{ "ERROR : Post::downloadManager is NULL" }));
}

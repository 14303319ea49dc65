// The whole sending against a receiver of the test's own on 127.0.0.1, reached through the
// process-wide URL replacement, so only here.
#include "core/stat/StatSender.h"

#include "core/download/DownloadManager.h"
#include "core/download/IReplyRequest.h"
#include "core/download/URLReplacer.h"
#include "core/stat/AnonymousStatistics.h"
#include "core/stat/MapTRC.h"
#include "core/stat/PostTRC.h"
#include "core/stat/SingleRegister.h"

#include "tests/support/EventWait.h"
#include "tests/support/HttpServers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Core;
using namespace TarvoInstaller::Core::Stat;
using namespace TarvoInstaller::Test;

namespace {

// One parsed request; path and query are kept apart so that the endpoint can be compared without
// the device id.
struct Received
{
    QByteArray method;
    QString path;
    QString query;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// Answers every request with an empty 200 and records it.
class Receiver : public QObject
{
public:
    // Listens without naming a port, so the system picks a free one, which Base() then reports.
    Receiver()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection())
            {
                // A request can arrive in several pieces, so each socket collects them in a buffer
                // of its own, which the handler keeps alive.
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    // The answer waits for the whole request. Connection: close tells the client
                    // not to send another one over this socket, as the buffer is meant for a
                    // single request.
                    if (Complete(*buffer))
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                });
                // These sockets belong to the server and would otherwise pile up until it is
                // destroyed.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    std::vector<Received> requests;

private:
    // Parses everything received so far and returns false until both the header block and the body
    // are complete; only then is the request recorded. Each new piece starts the parse again from
    // the beginning, so an unfinished attempt leaves nothing behind.
    bool Complete(const QByteArray& data)
    {
        const int end = data.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        Received request;
        const QList<QByteArray> lines = data.left(end).split('\n');
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        request.method = first.value(0);
        const QUrl target(QString::fromLatin1(first.value(1)));
        request.path = target.path();
        request.query = target.query();
        for (int i = 1; i < lines.size(); ++i)
        {
            const int colon = lines[i].indexOf(':');
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                lines[i].mid(colon + 1).trimmed());
        }
        request.body = data.mid(end + 4);
        // Without a Content-Length header the value reads as 0 and the request is complete once
        // its headers are. With 300 announced and 120 bytes here, it waits for the next piece.
        if (request.body.size() < request.headers.value("content-length").toInt())
            return false;
        requests.push_back(request);
        return true;
    }

    // Declared after requests and so destroyed before it, together with the sockets it owns.
    QTcpServer server;
};

// Both endpoints are redirected to the same receiver, so the path has to tell them apart. The two
// paths differ only in the case of the first folder, so they must be compared with case.
const QString productionPath =
    QStringLiteral("/wsregcentertools/wsRegCenterTSIP.asmx/RecordTSIPData");
const QString testPath = QStringLiteral("/wsRegCenterTools/wsRegCenterTSIP.asmx/RecordTSIPData");
const QString deviceQuery = QStringLiteral("deviceId=5f0c2a7e-93d1-4b6a-a8e4-1c7d9b3f6e20");

class StatSenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& replacements = DownloadManager::URLReplacer::instance().m_replacements;
        replacements.clear();
        // Only scheme and host are replaced; path and query reach the receiver unchanged, on
        // whatever port it was given.
        replacements.insert(QStringLiteral("https://tsip.tarvo.example"), receiver.Base());
        replacements.insert(QStringLiteral("http://tsip-test.tarvo.example"), receiver.Base());
        // The register outlives each test, so the values that the stored body depends on are set
        // anew every time.
        SingleRegister::Get()->RegField(QStringLiteral("UIMode"), QStringLiteral("gui"));
        SingleRegister::Get()->RegField(QStringLiteral("OnlineFlag"), QStringLiteral("online"));
        RegisterRunFields({ QStringLiteral("Tools \"Pro\" C:\\dev"), QStringLiteral("2024.1"),
            QStringLiteral("success"), QStringLiteral("tools,v=2024.1,l=en-us"),
            InstallMode::Install });
    }
    void TearDown() override { DownloadManager::URLReplacer::instance().m_replacements.clear(); }

    Receiver receiver;
    // Declared after the receiver, so it is destroyed first, while the receiver still exists.
    DownloadManager::DownloadManager manager;
};

} // namespace

TEST_F(StatSenderTest, PostsTheGoldenEventToTheChosenEndpoint)
{
    struct Case
    {
        const char* testSwitch;
        QString path;
    };
    // Of these values just 1 selects the test endpoint; true and yes go to production like the row
    // without a value.
    const Case cases[] = {
        { "1", testPath },
        { "true", productionPath },
        { "yes", productionPath },
        { nullptr, productionPath },
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment test("TARVO_STATISTICS_TEST", c.testSwitch ? c.testSwitch : "",
            !c.testSwitch);
        // A fresh capture for each row, or the finishing line of the previous row would end the
        // wait at once.
        LogCapture capture;
        receiver.requests.clear();
        ASSERT_TRUE(SendAnonymousStatistics(InstallMode::Install, false, &manager));
        ASSERT_TRUE(WaitUntil([&] {
            return capture.ContainsText(
                "SendStatistics: sending anonymous statistics finished with result 0");
        }));
        ASSERT_EQ(receiver.requests.size(), 1u);
        const Received& request = receiver.requests.front();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.query, deviceQuery);
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        EXPECT_EQ(request.headers.value("charset"), "UTF-8");
        // The stored body holds the fields registered in SetUp, so a change to either needs the
        // other changed too.
        EXPECT_EQ(request.body,
            ReadAll(QStringLiteral(TARVO_TEST_DATA_DIR "/statistics-body.json")));
        EXPECT_TRUE(capture.ContainsText("    ProductId = '[Linux] Tools \"Pro\" C:\\dev 2024.1'"));
    }
}

TEST_F(StatSenderTest, NothingIsPostedWhenSwitchedOffRefusedOrInConsoleMode)
{
    struct Case
    {
        const char* disable;
        const char* suppress;
        InstallMode mode;
        bool refused;
        const char* line;
    };
    // The first two rows stop at an environment switch; the last two pass both switches and are
    // stopped by the refused agreement and by the console mode.
    const Case cases[] = {
        { "1", "0", InstallMode::Install, false,
            "Statistics is not sending due to TARVO_STATISTICS_DISABLE is set to 1" },
        { "0", "1", InstallMode::Install, false,
            "Sending statistics is cancelled due to Internet connection is suppressed" },
        { "0", "0", InstallMode::Install, true,
            "SendStatistics: Anonymous statistics was not sent: ExternalSource=1, EulaAccepted=0, "
            "RegularMode=1" },
        { "0", "0", InstallMode::ConsoleWriter, false,
            "SendStatistics: Anonymous statistics was not sent: ExternalSource=1, EulaAccepted=1, "
            "RegularMode=0" },
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment disable("TARVO_STATISTICS_DISABLE", c.disable);
        ScopedEnvironment suppress("TARVO_SUPPRESS_INTERNET_CONNECTION", c.suppress);
        LogCapture capture;
        EXPECT_FALSE(SendAnonymousStatistics(c.mode, c.refused, &manager)) << c.line;
        EXPECT_TRUE(capture.ContainsText(c.line)) << c.line;
        // Only the refused row is really checked here; for the others the condition is false
        // whatever was logged.
        EXPECT_FALSE(capture.ContainsText("SendStatistics: Sending anonymous") && c.refused);
    }
    // A posted event afterwards is the only request the receiver ever saw.
    LogCapture capture;
    // That nothing arrives cannot be waited for. Waiting for one real post instead gives an
    // earlier unwanted one time to come in, and it would then push the count above 1.
    ASSERT_TRUE(SendAnonymousStatistics(InstallMode::Install, false, &manager));
    ASSERT_TRUE(WaitUntil([&] {
        return receiver.requests.size() >= 1u
            && capture.ContainsText(
                "SendStatistics: sending anonymous statistics finished with result 0");
    }));
    EXPECT_EQ(receiver.requests.size(), 1u);
}

TEST_F(StatSenderTest, SenderNeedsMapperAndPoster)
{
    TrcMapAnonymous mapper;
    TrcPoster poster;
    LogCapture capture;
    EXPECT_EQ(StatSender(nullptr, &poster).Send({}, &manager), nullptr);
    EXPECT_EQ(StatSender(&mapper, nullptr).Send({}, &manager), nullptr);
    EXPECT_EQ(capture.EntriesOfLevel("ERROR"),
        (std::vector<std::string>{ "ERROR : Mapper is not set", "ERROR : Poster is not set" }));
    // The switch must be 1, as in the test above; the word true does not turn sending off.
    ScopedEnvironment disable("TARVO_STATISTICS_DISABLE", "true");
    EXPECT_FALSE(StatSender::DisableSendingStatistics());
}

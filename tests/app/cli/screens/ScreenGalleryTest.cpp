// Runs the gallery program in a detached tmux session of 82 x 24, sends keys and compares
// what the pane shows.

#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Owns a tmux server of its own, named by the socket, so sessions of the user are not touched; the
// empty configuration keeps personal settings from changing the pane. The destructor ends the
// server and with it a gallery session that is still running.
class Tmux
{
public:
    explicit Tmux(const QString& socket)
        : socket(socket)
    {
    }
    ~Tmux() { run({ "kill-server" }); }

    // Returns standard output alone. A tmux that cannot start, or prints nothing, gives an empty
    // string, so callers notice failure by comparing text.
    QString run(const QStringList& arguments)
    {
        QProcess process;
        process.start("tmux", QStringList{ "-u", "-L", socket, "-f", "/dev/null" } + arguments);
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString Capture() { return run({ "capture-pane", "-p", "-t", "gallery" }); }

    // The pane once it shows the expected text, or the last capture after a few seconds.
    QString WaitForPane(const QString& expected)
    {
        QElapsedTimer timer;
        timer.start();
        QString pane = Capture();
        while (pane != expected && timer.elapsed() < 5000)
        {
            QThread::msleep(20);
            pane = Capture();
        }
        return pane;
    }

private:
    QString socket;
};

// An unreadable file gives an empty string, the same as an empty one, which lets the polling below
// start before the file exists.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString waitForFile(const QString& path, const QString& expected)
{
    QElapsedTimer timer;
    timer.start();
    QString text = readFile(path);
    while (text != expected && timer.elapsed() < 5000)
    {
        QThread::msleep(20);
        text = readFile(path);
    }
    return text;
}

} // namespace

TEST(ScreenGalleryTest, ScreensLookAsExpectedAndAnswerKeys)
{
    // A tmux that cannot be started also gives a nonzero result, so the test is skipped instead of
    // failing.
    if (QProcess::execute("tmux", { "-V" }) != 0)
        GTEST_SKIP() << "tmux is not installed";
    // Set before the server starts, so that the gallery inherits both variables through it.
    TarvoInstaller::Test::ScopedEnvironment statistics("TARVO_STATISTICS_DISABLE", "1");
    TarvoInstaller::Test::ScopedEnvironment internet("TARVO_SUPPRESS_INTERNET_CONNECTION", "1");
    struct Case
    {
        const char* screen;
        QStringList keys;
        const char* afterKeys; // expected pane after the keys, or nullptr
        QStringList finalKeys;
        const char* signal;
    };
    const std::vector<Case> cases = {
        { "welcome", { "Down", "Down" }, nullptr, { "Enter" }, "Next" },
        { "licence", { "Down", "Down" }, "licence-scrolled", { "Tab", "Enter" }, "Back" },
        { "components", { "Down", "Down", "Down", "Down", "Down", "Down" }, "components-scrolled",
            { "Tab", "Enter" }, "Next" },
        { "progress", {}, nullptr, { "Tab", "Enter" }, "Cancel" },
        { "consent", { "Tab", "Enter" }, "consent-chosen", { "Tab", "Tab", "Enter" }, "Next" },
        { "dashboard", { "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down" },
            "dashboard-scrolled", { "Tab", "Enter" }, "Quit" },
    };
    const QString gallery = QStringLiteral(TARVO_TEST_BINARY_DIR "/tarvo_screen_gallery");
    const QString data = QStringLiteral(TARVO_TEST_DATA_DIR);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screen);
        // Declared before the tmux object and so destroyed after it: the server is told to stop
        // before the signal file's folder is removed.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString signalFile = folder.filePath("signalFile.txt");
        // Process id and screen name keep the sockets of parallel runs and of successive cases
        // apart.
        Tmux tmux(QStringLiteral("tarvo-gallery-%1-%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(c.screen));
        const QString command = QStringLiteral("env TERM=screen LANG=C.UTF-8 '%1' %2 '%3'")
                                    .arg(gallery, c.screen, signalFile);
        tmux.run({ "new-session", "-d", "-s", "gallery", "-x", "82", "-y", "24", command });
        const QString initial = readFile(data + "/" + c.screen + ".txt");
        ASSERT_FALSE(initial.isEmpty());
        // Also the wait for startup: no keys are sent until the first picture matches or about
        // five seconds have passed.
        EXPECT_EQ(tmux.WaitForPane(initial).toStdString(), initial.toStdString());
        if (!c.keys.isEmpty())
            tmux.run(QStringList{ "send-keys", "-t", "gallery" } + c.keys);
        if (c.afterKeys)
        {
            const QString after = readFile(data + "/" + c.afterKeys + ".txt");
            EXPECT_EQ(tmux.WaitForPane(after).toStdString(), after.toStdString());
        }
        tmux.run(QStringList{ "send-keys", "-t", "gallery" } + c.finalKeys);
        // The whole file must match, so an extra signal before the stop or a missing stop fails.
        // The welcome case expects WindowsStarted, Next and WindowsStopped, one per line.
        const QString expected =
            QStringLiteral("WindowsStarted\n%1\nWindowsStopped\n").arg(c.signal);
        EXPECT_EQ(waitForFile(signalFile, expected).toStdString(), expected.toStdString());
    }
}

// The installer program's text interface in a real terminal: tmux at 82 x 24 runs the
// installer on the signed sample product; the test types keys and reads the screen back.

#include "tests/app/program/InstallerProgramFixture.h"

#include <iostream>

#include "packagemanagercommon/CacheDatabase.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

using namespace TarvoInstaller;
using namespace TarvoInstaller::Test;

namespace {

// Each object owns one tmux server, reached through its own socket, with a single session named
// "run". Separate sockets keep the runs of a test apart from one another and from a tmux server
// that the user of the machine may have open.
class Tmux
{
public:
    explicit Tmux(const QString& socket)
        : socket(socket)
    {
    }

    // The server outlives the client calls that talk to it, so it has to be ended here. That also
    // closes the pane, and with it an installer still running or the sleep at the end of Command.
    ~Tmux() { Call({ QStringLiteral("kill-server") }); }

    // The session is detached, as the test has no terminal to attach, so -x and -y must supply the
    // size. True means that tmux created the session, not that the installer has drawn anything;
    // callers wait for a text before they type.
    bool Start(const QString& command)
    {
        return Call({ QStringLiteral("new-session"), QStringLiteral("-d"), QStringLiteral("-x"),
                        QStringLiteral("82"), QStringLiteral("-y"), QStringLiteral("24"),
                        QStringLiteral("-s"), QStringLiteral("run"), command })
                   .exitCode
            == 0;
    }

    // Each entry is one argument of send-keys, where Tab, Space and Enter are tmux's names for
    // those keys. The call does not wait for the program to act on them, so a change of screen
    // must be awaited with WaitForText before the next screen's keys are sent.
    void Keys(const QStringList& keys)
    {
        Call(QStringList{ QStringLiteral("send-keys"), QStringLiteral("-t"), QStringLiteral("run") }
            + keys);
    }

    // capture-pane -p prints the visible part of the pane as plain text. Only what fits on the 24
    // rows can be found, and a phrase that wraps onto a second row does not match as one string.
    QString Screen()
    {
        return Call({ QStringLiteral("capture-pane"), QStringLiteral("-p"), QStringLiteral("-t"),
                        QStringLiteral("run") })
            .output;
    }

    // True once the screen shows text; the screen is in last.
    bool WaitForText(const QString& text, int milliseconds = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        // The limit is checked between captures, so a slow tmux call can overrun it. The pause
        // keeps the loop from starting one tmux process right after another.
        while (timer.elapsed() < milliseconds)
        {
            last = Screen();
            if (last.contains(text))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // Only WaitForText refreshes this. After Keys or CloseAndExit it still holds the screen from
    // before those keys, which is what the failure messages then print.
    QString last;

private:
    struct Result
    {
        int exitCode;
        QString output;
    };

    // Runs one short-lived tmux client and blocks for at most 10 seconds until it ends. All the
    // other methods go through here, so they share the socket and the environment.
    Result Call(const QStringList& arguments)
    {
        QProcess tmux;
        // tmux runs the pane's command with SHELL, or the account's login shell, which for a
        // service account such as nobody refuses to run anything.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
        tmux.setProcessEnvironment(environment);
        // -S is an option of tmux itself and must stand before the subcommand. The first call,
        // new-session, also starts the server on that socket, which takes over the environment set
        // above.
        tmux.start(QStringLiteral("tmux"), QStringList{ QStringLiteral("-S"), socket } + arguments);
        tmux.waitForFinished(10000);
        return { tmux.exitCode(), QString::fromUtf8(tmux.readAllStandardOutput()) };
    }

    QString socket;
};

// Adds to the terminal the evidence that lies outside it: the exit code written to a file, the
// installed files under the test's home folder, and the rows of the component database.
class TextInterfaceEndToEndTest : public InstallerProgramFixture
{
protected:
    // Builds the shell line for the pane, with home, runtime, temporary and log folders below the
    // fixture's path. The parts are joined with spaces inside single quotes, so none may contain a
    // space or a single quote. The quotes also leave $? to the inner sh, which expands it after
    // the installer ends. The final sleep keeps the pane open, so the last screen can still be
    // read after the exit.
    QString Command(const QStringList& arguments, const QString& term = QStringLiteral("xterm"))
    {
        QStringList parts{ QStringLiteral("env"), QStringLiteral("TERM=") + term,
            QStringLiteral("HOME=") + Path("home"),
            QStringLiteral("XDG_RUNTIME_DIR=") + Path("run"),
            QStringLiteral("TMPDIR=") + Path("tmp"), QStringLiteral("TARVO_STATISTICS_DISABLE=1"),
            QStringLiteral("TARVO_SUPPRESS_INTERNET_CONNECTION=1"),
            Path("installer/tarvo-installer"), QStringLiteral("--cli"), QStringLiteral("--log-dir"),
            Path("logs") };
        parts += arguments;
        // The exit code is kept for the test to read.
        return QStringLiteral("sh -c '") + parts.join(QLatin1Char(' '))
            + QStringLiteral("; echo $? > ") + Path("exit-code") + QStringLiteral("; sleep 60'");
    }

    // Lies below the folder that Command passes as HOME; the tests give the installer no other
    // location.
    QString SampleDir() { return Path("home/tarvo/sample"); }

    std::string ProductFiles()
    {
        QStringList files;
        QDirIterator it(Path("home"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files.join(QLatin1Char('\n')).toStdString();
    }

    // Opens the database anew and read-only for each count, so the number reflects what the
    // installer process has written by then.
    int ComponentRows()
    {
        PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
            Core::Database::OpenMode::Read);
        return database.GetRecordsCount(QStringLiteral("component_owner"));
    }

    // Installs the sample product up to its outcome screen.
    void Install(Tmux& tmux)
    {
        const QStringList product{ QStringLiteral("--package-path=") + SamplePackage(),
            QStringLiteral("--product-id=") + sampleProduct,
            QStringLiteral("--product-ver=1.0.0") };
        ASSERT_TRUE(tmux.Start(Command(product)));
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Accept & Install"), 30000))
            << tmux.last.toStdString();
        // Past the licence button to accept and install.
        tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Space") });
        // The wait separates the two screens: keys sent earlier could still reach the one that is
        // being left.
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Begin Installation")))
            << tmux.last.toStdString();
        // The refusal of the usage-data consent, then begin.
        tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Enter") });
        // The focus is still on the refusal, so one more Tab reaches the button that begins.
        tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Enter") });
        ASSERT_TRUE(
            tmux.WaitForText(QStringLiteral("The tools were installed successfully."), 60000))
            << tmux.last.toStdString();
    }

    // Close is the second button of an outcome screen; nothing has the focus at first.
    int CloseAndExit(Tmux& tmux)
    {
        // The runs of a test share this file. It must go before the keys are sent, or ExitCode
        // would at once return the number left by the previous run.
        QFile::remove(Path("exit-code"));
        tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Space") });
        return ExitCode();
    }

    // Polls for up to 20 seconds. The result -1 means that no code appeared in time; it cannot be
    // mistaken for a real one, as a shell reports 0 to 255.
    int ExitCode()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000)
        {
            QFile file(Path("exit-code"));
            if (file.open(QIODevice::ReadOnly))
            {
                const QByteArray text = file.readAll().trimmed();
                // The shell creates the file before echo writes into it, so an empty read means
                // "not yet" and the loop goes on. A finished file holds, for example, "0" and a
                // newline, which is trimmed and returned as 0.
                if (!text.isEmpty())
                    return text.toInt();
            }
            QThread::msleep(100);
        }
        return -1;
    }
};

// The three blocks use the same home folder and database, so their order matters: repair and
// remove work on what the install block left. Each block has its own Tmux, whose server ends with
// the block.
TEST_F(TextInterfaceEndToEndTest, InstallThenRepairAndRemoveFromTheDashboard)
{
    WriteInstallerManifest();
    {
        SCOPED_TRACE("install");
        Tmux tmux(Path("install.socket"));
        ASSERT_NO_FATAL_FAILURE(Install(tmux));
        EXPECT_EQ(CloseAndExit(tmux), 0) << tmux.last.toStdString();
        EXPECT_TRUE(QFileInfo::exists(SampleDir() + QStringLiteral("/bin/sample-tool")));
        EXPECT_GT(ComponentRows(), 0);
    }
    // The dashboard opens the product's page (its button has the focus); the page's buttons
    // are Back, Modify, Remove, Repair and Close.
    auto openAction = [&](Tmux& tmux, int tabs) {
        // Without product arguments the program opens on the dashboard. A failed ASSERT leaves
        // only this lambda, which is why its callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(tmux.Start(Command({})));
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Tarvo Sample Product | 1.0.0"), 30000))
            << tmux.last.toStdString();
        tmux.Keys({ QStringLiteral("Space") });
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Selected Product:")))
            << tmux.last.toStdString();
        // The first Tab lands on Back, so the number of tabs is the button's place in the row: 3
        // is Remove and 4 is Repair.
        for (int tab = 0; tab < tabs; ++tab)
            tmux.Keys({ QStringLiteral("Tab") });
        tmux.Keys({ QStringLiteral("Space") });
    };
    {
        SCOPED_TRACE("repair");
        // Takes away one installed file, so its presence after the run shows that the repair put
        // it back.
        QFile::remove(SampleDir() + QStringLiteral("/lib/sample.dat"));
        Tmux tmux(Path("repair.socket"));
        ASSERT_NO_FATAL_FAILURE(openAction(tmux, 4));
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Do you want to repair this product?")))
            << tmux.last.toStdString();
        tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Space") });
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Go to Dashboard"), 60000))
            << tmux.last.toStdString();
        EXPECT_EQ(CloseAndExit(tmux), 0) << tmux.last.toStdString();
        EXPECT_TRUE(QFileInfo::exists(SampleDir() + QStringLiteral("/lib/sample.dat")));
        EXPECT_GT(ComponentRows(), 0);
    }
    {
        SCOPED_TRACE("remove");
        Tmux tmux(Path("remove.socket"));
        ASSERT_NO_FATAL_FAILURE(openAction(tmux, 3));
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Do you want to remove this product?")))
            << tmux.last.toStdString();
        // Counted before the removal is confirmed, since the rows may go at any moment after that.
        // The later check asks for fewer rows, not for none.
        const int rowsBefore = ComponentRows();
        tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Space") });
        ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Go to Dashboard"), 60000))
            << tmux.last.toStdString();
        EXPECT_LT(ComponentRows(), rowsBefore);
        EXPECT_EQ(CloseAndExit(tmux), 0) << tmux.last.toStdString();
        EXPECT_FALSE(QFileInfo::exists(SampleDir() + QStringLiteral("/bin/sample-tool")));
    }
}

// Here the dashboard is reached inside the process that did the installation, so the product has
// to appear without a restart of the program.
TEST_F(TextInterfaceEndToEndTest, GoToDashboardRightAfterTheInstallationShowsTheProduct)
{
    WriteInstallerManifest();
    Tmux tmux(Path("dashboard.socket"));
    ASSERT_NO_FATAL_FAILURE(Install(tmux));
    // Go to Dashboard is the first button of the outcome screen.
    tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Space") });
    ASSERT_TRUE(tmux.WaitForText(QStringLiteral("Tarvo Sample Product | 1.0.0"), 30000))
        << tmux.last.toStdString();
    // The dashboard answers keys: its Close button ends the program.
    QFile::remove(Path("exit-code"));
    // The product's button has the focus on the dashboard, so one Tab moves on to Close.
    tmux.Keys({ QStringLiteral("Tab"), QStringLiteral("Space") });
    // Any exit code will do here; only the timeout value -1 fails.
    EXPECT_NE(ExitCode(), -1) << tmux.last.toStdString();
}

// No keys are sent: the program has to end by itself with code 1. The message is read after the
// exit, which works because the pane stays open for the sleep.
TEST_F(TextInterfaceEndToEndTest, AnUnknownTerminalIsReportedWithError)
{
    WriteInstallerManifest();
    Tmux tmux(Path("bogus.socket"));
    ASSERT_TRUE(tmux.Start(Command({}, QStringLiteral("bogus"))));
    EXPECT_EQ(ExitCode(), 1);
    ASSERT_TRUE(tmux.WaitForText(QStringLiteral("The terminal cannot show the text interface.")))
        << tmux.last.toStdString();
}

} // namespace

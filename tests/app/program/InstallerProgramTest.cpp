// The exit codes and first console lines of the installer program, run as users run it.

#include "tests/app/program/InstallerProgramFixture.h"

#include <QDirIterator>
#include <QJsonObject>

#include <unistd.h>

using namespace TarvoInstaller;
using TarvoInstaller::Test::InstallerRun;
using TarvoInstaller::Test::ReadBytes;
using TarvoInstaller::Test::WriteBytes;

namespace {

enum class Manifest
{
    Valid,
    Missing,
    BadSignature,
    AdminRightsRequired
};

struct ReturnCase
{
    const char* name;
    Manifest manifest;
    QStringList arguments;
    QMap<QString, QString> environment;
    int exitCode;
    const char* output;
};

class InstallerProgramTest : public Test::InstallerProgramFixture
{
protected:
    void Prepare(Manifest manifest)
    {
        switch (manifest)
        {
        case Manifest::Valid:
            WriteInstallerManifest();
            break;
        case Manifest::Missing:
            break;
        case Manifest::BadSignature:
        {
            WriteInstallerManifest();
            QByteArray content = ReadBytes(Path("installer/installer.json"));
            content.replace("2.5.0", "2.5.1");
            ASSERT_TRUE(WriteBytes(Path("installer/installer.json"), content));
            break;
        }
        case Manifest::AdminRightsRequired:
            WriteInstallerManifest(QJsonObject{ { "adminRightsRequired", true } });
            break;
        }
    }
};

TEST_F(InstallerProgramTest, ExitCodesFollowTheReturnCodeTable)
{
    const QString package = QStringLiteral("--package-path=") + SamplePackage();
    const QString product = QStringLiteral("--product-id=") + sampleProduct;
    const QList<ReturnCase> cases{
        { "unknown options", Manifest::Valid, { "--silent", "--no-such-option", "-z" }, {}, 3,
            "Command line arguments contain invalid options: --no-such-option,-z" },
        { "unknown option with help", Manifest::Missing, { "--help", "--no-such-option" }, {}, 3,
            "Command line arguments contain invalid options: --no-such-option" },
        { "value that fails validation", Manifest::Valid, { "--silent", "--proxy=a@b@c" }, {}, 3,
            "Command line arguments validation error" },
        { "missing installer manifest", Manifest::Missing, { "--silent", product }, {}, 1,
            "Installer failed with error " },
        { "badly signed installer manifest", Manifest::BadSignature, { "--silent", product }, {}, 1,
            "Installer failed with error " },
        { "help", Manifest::Missing, { "--help" }, {}, 0, "Usage: tarvo-installer" },
        { "help wins over silent", Manifest::Missing, { "--silent", "--help" }, {}, 0,
            "Usage: tarvo-installer" },
        { "display detected", Manifest::Missing, { "--detect-display" },
            { { "QT_QPA_PLATFORM", "offscreen" } }, 0, "" },
        { "silent install without licence answer", Manifest::Valid,
            { "--silent", package, product }, {}, 3, "The license agreement was not accepted." },
        { "silent install with declined licence", Manifest::Valid,
            { "--silent", "--eula=decline", package, product }, {}, 3,
            "The license agreement was not accepted." },
        { "silent without product", Manifest::Valid, { "--silent", "--eula=accept", package }, {},
            3, "No product is given." },
        { "silent product not in package", Manifest::Valid,
            { "--silent", "--eula=accept", package, "--product-id=no.such.product" }, {}, 1,
            "The product no.such.product,v= is not in the package." },
        { "components listed without product", Manifest::Valid,
            { "--list-components", "--list-products", package }, {}, 3, "No product is given." },
        { "text interface on an unusable terminal", Manifest::Valid, { "--cli" },
            { { "TERM", "bogus" } }, 1, "The terminal cannot show the text interface." },
        // Without a mode option the probe (the program itself, with --detect-display) decides.
        // The graphical mode, chosen by the probe, ends before any window: rights are missing.
        { "display answers the probe", Manifest::AdminRightsRequired, {},
            { { "QT_QPA_PLATFORM", "offscreen" } }, 4, "" },
        // Without a display the text interface is chosen, here on a terminal it cannot use.
        { "no display for the probe", Manifest::Valid, {},
            { { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", QString() },
                { "WAYLAND_DISPLAY", QString() }, { "TERM", "bogus" } },
            1, "The terminal cannot show the text interface." },
        { "administrator rights, silent", Manifest::AdminRightsRequired,
            { "--silent", "--eula=accept", package, product }, {}, 4,
            "This installation needs administrator rights." },
        { "administrator rights, listing", Manifest::AdminRightsRequired,
            { "--list-products", package }, {}, 4,
            "This installation needs administrator rights." },
    };
    for (const ReturnCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        if (row.manifest == Manifest::AdminRightsRequired && geteuid() == 0)
            continue; // Only an ordinary user lacks the rights; CTest runs this as nobody.
        NewRoot();
        Prepare(row.manifest);
        const InstallerRun run = Run(row.arguments, row.environment);
        ASSERT_TRUE(run.finished);
        EXPECT_FALSE(run.crashed);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(row.output))) << run.output.toStdString();

        // The launch line opens the main log and the finish line with the exit code ends it.
        const QStringList log = MainLogLines();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.first().contains("THE INSTALLER IS LAUNCHED"));
        EXPECT_TRUE(log.last().contains(
            QStringLiteral("THE INSTALLER FINISHED WITH CODE %1 <<<").arg(row.exitCode)))
            << log.last().toStdString();
    }
}

// The main log moves to "--log-dir" when given, otherwise into the manifest's prefix folder
// below the default log folder.
TEST_F(InstallerProgramTest, MainLogFollowsTheLogFolderOrThePrefix)
{
    WriteInstallerManifest();
    withLogDir = false;
    const QString package = QStringLiteral("--package-path=") + SamplePackage();
    // Folders below the root of each run; the root is new for every row.
    const struct
    {
        const char* name;
        const char* logDir;
        const char* folderPart;
    } cases[] = {
        { "usable log folder", "chosen", "/chosen/installer" },
        { "no log folder", nullptr, "/tarvo_sample_installer/" },
        // Below a plain file: the log stays in the default folder, under the prefix.
        { "log folder that cannot be made", "blocker/logs", "/tarvo_sample_installer/" },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteBytes(Path("blocker"), "a file"));
        QStringList arguments{ "--list-products", package };
        if (row.logDir)
            arguments << "--log-dir" << Path(row.logDir);
        const InstallerRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        QStringList logs;
        for (const char* folder : { "chosen", "tmp" })
        {
            QDirIterator it(Path(folder), { "installer*.log" }, QDir::Files,
                QDirIterator::Subdirectories);
            // The self-removal child that the run starts logs on its own.
            while (it.hasNext())
                if (const QString log = it.next();
                    ReadBytes(log).contains("Installer is started in list-components mode"))
                    logs.append(log);
        }
        ASSERT_EQ(logs.size(), 1) << logs.join(' ').toStdString();
        EXPECT_TRUE(logs.first().contains(row.folderPart)) << logs.first().toStdString();
        QDir(Path("chosen")).removeRecursively();
        QDir(Path("tmp")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Path("tmp")));
        // The listing leaves nothing installed, so the installer removed itself: start over.
        NewRoot();
        WriteInstallerManifest();
    }
}

TEST_F(InstallerProgramTest, NoDisplayIsReportedAsAFailure)
{
    const InstallerRun run = Run({ "--detect-display" },
        { { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", QString() },
            { "WAYLAND_DISPLAY", QString() } });
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.crashed || run.exitCode != 0);
}

} // namespace

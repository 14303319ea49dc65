// An older version of the sample product installed, then the 1.0.0 sample over it, with the real
// installer and package-manager programs: an upgrade rule of the newer product removes the older
// one (rows, files, cache), without the rule both stay side by side, and a newer installation
// that fails leaves the older one as it was.

#include "tests/app/program/InstallerProgramFixture.h"

#include "packagemanagercommon/CacheDatabase.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace TarvoInstaller;
using TarvoInstaller::Test::InstallerRun;
using TarvoInstaller::Test::ReadBytes;
using TarvoInstaller::Test::WriteBytes;

namespace {

const QString olderVersion = QStringLiteral("0.9.0");
const QString newerVersion = QStringLiteral("1.0.0");
// A file of the older core that the newer one no longer has.
const QString droppedFile = QStringLiteral("lib/legacy.dat");
const QString coreFiles = QStringLiteral(TARVO_SOURCE_DIR "/samples/product/sample.core/files/");

class CoexistenceTest : public Test::InstallerProgramFixture
{
protected:
    InstallerRun Install(const QString& package, const QString& version, QStringList more = {})
    {
        more.removeAll(QString());
        return Run(QStringList{ "--silent", "--action=install", "--eula=accept",
                       QStringLiteral("--package-path=") + package,
                       QStringLiteral("--product-id=") + sampleProduct,
                       QStringLiteral("--product-ver=") + version,
                       QStringLiteral("--install-dir=") + InstallDir() }
            + more);
    }

    // The sample at the older version in folder: the product and every component but a shared
    // core at that version, the product's dependencies on that version. An older core has data
    // that differs and a file more.
    QString OlderPackage(const QString& folder, bool olderCore) const
    {
        if (CopySamplePackage(folder).isEmpty())
            return QString();
        if (olderCore
            && !RepackCore(folder,
                { { "lib/sample.dat", "sample data of 0.9.0\n" },
                    { droppedFile, "dropped in 1.0.0\n" } }))
            return QString();
        // Whether the entry or dependency naming id moves to the older version.
        const auto older = [olderCore](const QJsonValue& id) {
            return olderCore || id.toString() != QLatin1String("tarvo.sample.core");
        };
        for (const QString& component : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        {
            if (component == QLatin1String("sample.core") && !olderCore)
                continue;
            const bool changed =
                EditSigned(folder + "/" + component + "/manifest.json", [&](QJsonObject& manifest) {
                    manifest.insert("version", olderVersion);
                    QJsonArray dependencies = manifest.value("dependencies").toArray();
                    for (int i = 0; i < dependencies.size(); ++i)
                    {
                        QJsonObject dependency = dependencies.at(i).toObject();
                        if (older(dependency.value("id")))
                            dependency.insert("version", "[0.9,1.0)");
                        dependencies.replace(i, dependency);
                    }
                    manifest.insert("dependencies", dependencies);
                    manifest.insert("payloads",
                        RefreshPayloads(manifest.value("payloads").toArray(),
                            folder + "/" + component));
                });
            if (!changed)
                return QString();
        }
        const JsonChange versions = [&](QJsonObject& json) {
            for (const char* member : { "packages", "includes" })
            {
                QJsonArray entries = json.value(member).toArray();
                for (int i = 0; i < entries.size(); ++i)
                {
                    QJsonObject entry = entries.at(i).toObject();
                    if (entry.value("type").toString() != "contentmanifest"
                        && older(entry.value("id")))
                        entry.insert("version", olderVersion);
                    entries.replace(i, entry);
                }
                json.insert(member, entries);
            }
        };
        const JsonChange package = [&](QJsonObject& json) {
            versions(json);
            json.insert("version", olderVersion);
            json.insert("productDisplayVersion", "0.9");
        };
        return ResignPackage(folder, versions, package) ? folder : QString();
    }

    // The core archive of package with the files written into it; its manifest's payload
    // entry is left to the caller.
    bool RepackCore(const QString& package, const QMap<QString, QByteArray>& written) const
    {
        const QString files = Path("core-files");
        QDir(files).removeRecursively();
        QDir().mkpath(files);
        const QString archive = package + QStringLiteral("/sample.core/core.tar.gz");
        if (!Tar({ "-xzf", archive, "-C", files }))
            return false;
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            if (!WriteBytes(files + QLatin1Char('/') + it.key(), it.value()))
                return false;
        return Tar({ "-czf", archive, "-C", files, "." });
    }

    // The 1.0.0 sample whose product replaces its installed versions below 1.0.
    static QString ReplacingPackage(const QString& folder)
    {
        if (CopySamplePackage(folder).isEmpty())
            return QString();
        const bool changed =
            EditSigned(folder + "/sample.product/manifest.json", [](QJsonObject& manifest) {
                manifest.insert("coexistence",
                    QJsonObject{ { "upgrades",
                        QJsonArray{ QJsonObject{ { "version", "[0.0,1.0)" },
                            { "action", "remove" } } } } });
            });
        return changed && ResignPackage(folder) ? folder : QString();
    }

    static bool Tar(const QStringList& arguments)
    {
        QProcess tar;
        tar.start("tar", arguments);
        return tar.waitForFinished(30000) && tar.exitStatus() == QProcess::NormalExit
            && tar.exitCode() == 0;
    }

    // The entries of the installer cache folder, hidden ones included.
    std::string CacheEntries() const
    {
        return QDir(Path("installercache"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .join(' ')
            .toStdString();
    }

    // "id version" of every registered row of the product and its core, "for" the product
    // version when the row is a component's; sorted and joined.
    std::string Registered() const
    {
        PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
            Core::Database::OpenMode::Read);
        QStringList rows;
        for (const QString& id : { QString(sampleProduct), QStringLiteral("tarvo.sample.core") })
            for (const auto& state : database.GetComponentStateById(id))
            {
                const QString product = std::get<1>(state).GetVersion();
                rows.append(id + QLatin1Char(' ') + std::get<0>(state).GetVersion()
                    + (id == sampleProduct ? QString() : QStringLiteral(" for ") + product));
            }
        rows.sort();
        rows.removeDuplicates();
        return rows.join(", ").toStdString();
    }
};

TEST_F(CoexistenceTest, NewerVersionReplacesOrKeepsTheOlder)
{
    struct Case
    {
        const char* name;
        bool replacing; // the newer product carries the upgrade rule
        bool olderCore; // the older product has a core of its own, else it shares 1.0.0
        const char* coreLine; // what the newer run's plan does with the older core
    };
    const Case cases[] = {
        { "an upgrade rule removes the older version", true, true,
            "Remove tarvo.sample.core,v=0.9.0" },
        { "without one both stay registered", false, true, "" },
        { "a shared core is only unregistered", true, false,
            "Unregister tarvo.sample.core,v=1.0.0" },
    };
    const QString olderCache =
        QStringLiteral("installercache/tarvo.sample.installer/tarvo.sample.package,v=0.9.0");
    const QStringList planned{ "Found installed component suitable for upgrade: "
                               "tarvo.sample.product,v=0.9.0",
        "<CheckCoexistence>: Loading product tarvo.sample.product,v=0.9.0 to upgrade "
        "tarvo.sample.product,v=0.9.0",
        "Remove tarvo.sample.product,v=0.9.0",
        "Operation 'tarvo.sample.product,v=0.9.0' execution is finished with status Success." };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        NewRoot(); // each case starts from nothing installed
        WriteInstallerManifest();
        const QString older = OlderPackage(Path("older"), row.olderCore);
        ASSERT_FALSE(older.isEmpty());
        const QString newer = row.replacing ? ReplacingPackage(Path("newer")) : SamplePackage();
        ASSERT_FALSE(newer.isEmpty());
        const QStringList olderRows{ row.olderCore ? "tarvo.sample.core 0.9.0 for 0.9.0"
                                                   : "tarvo.sample.core 1.0.0 for 0.9.0",
            "tarvo.sample.product 0.9.0" };
        const QStringList newerRows{ "tarvo.sample.core 1.0.0 for 1.0.0",
            "tarvo.sample.product 1.0.0" };

        ExpectSuccess(Install(older, olderVersion), "The installation completed successfully.");
        const QStringList olderFiles = InstalledFiles();
        EXPECT_EQ(olderFiles.contains(droppedFile), row.olderCore)
            << olderFiles.join(' ').toStdString();
        EXPECT_EQ(Registered(), olderRows.join(", ").toStdString());

        // The older installation locks the folder: the newer one goes into it too.
        ExpectSuccess(Install(newer, newerVersion), "The installation completed successfully.");
        for (const char* file : { "lib/sample.dat", "bin/sample-tool" })
            EXPECT_EQ(ReadBytes(InstallDir() + "/" + file), ReadBytes(coreFiles + file)) << file;
        QStringList kept = olderFiles;
        if (row.replacing)
            kept.removeAll(droppedFile);
        EXPECT_EQ(InstalledFiles().join(' ').toStdString(), kept.join(' ').toStdString());
        QStringList rows = row.replacing ? newerRows : olderRows + newerRows;
        rows.sort();
        EXPECT_EQ(Registered(), rows.join(", ").toStdString());
        EXPECT_EQ(QFileInfo::exists(Path(olderCache)), !row.replacing);
        EXPECT_EQ(CacheEntries(), "tarvo.sample.installer");

        // The planning lines go to the main log, the operation list and results to both.
        QStringList userLog;
        for (const QString& log : UserLogs().filter(",v=1.0.0."))
            userLog += QString::fromUtf8(ReadBytes(InstallDir() + "/logs/" + log)).split('\n');
        ASSERT_FALSE(userLog.isEmpty());
        const QStringList mainLog = MainLogLines();
        for (const QString& line : planned)
            EXPECT_EQ(mainLog.filter(line).size(), row.replacing ? 1 : 0) << line.toStdString();
        for (const QString& line : planned.mid(2))
            EXPECT_EQ(userLog.filter(line).size(), row.replacing ? 1 : 0) << line.toStdString();
        const QStringList coreLines =
            userLog.filter(QRegularExpression("^(Remove|Unregister) tarvo.sample.core"));
        EXPECT_EQ(coreLines.join('|').toStdString(), row.coreLine);
    }
}

TEST_F(CoexistenceTest, FailedUpgradePutsTheOlderVersionBack)
{
    struct Case
    {
        const char* name;
        bool corrupt; // the newer core's archive no longer matches its manifest
        // A folder of the user's where the newer core places a file: that fails after the
        // older product's own removal.
        const char* blocked;
        bool newInCore; // the blocked file is one the newer core adds
        bool olderCore; // the older product has a core of its own, else it shares 1.0.0
        const char* components; // the newer run's selection; the default one when empty
    };
    const Case cases[] = {
        { "a corrupt newer package", true, nullptr, false, true, "" },
        { "a newer file that cannot be placed", false, "bin/extra-tool", true, true, "" },
        { "a failure after a shared core is unregistered", false, "doc/guide.txt", false, false,
            "--components=tarvo.sample.core:tarvo.sample.docs" },
    };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        NewRoot();
        WriteInstallerManifest();
        const QString older = OlderPackage(Path("older"), row.olderCore);
        const QString newer = ReplacingPackage(Path("newer"));
        ASSERT_FALSE(older.isEmpty());
        ASSERT_FALSE(newer.isEmpty());
        if (row.corrupt)
        {
            ASSERT_TRUE(WriteBytes(newer + "/sample.core/core.tar.gz", "not the signed archive"));
        }
        if (row.newInCore)
        {
            ASSERT_TRUE(RepackCore(newer, { { row.blocked, "new in 1.0.0\n" } }));
            ASSERT_TRUE(EditSigned(newer + "/sample.core/manifest.json", [&](QJsonObject& json) {
                json.insert("payloads",
                    RefreshPayloads(json.value("payloads").toArray(), newer + "/sample.core"));
            }));
            ASSERT_TRUE(ResignPackage(newer));
        }
        ExpectSuccess(Install(older, olderVersion), "The installation completed successfully.");
        QStringList olderFiles = InstalledFiles();
        if (row.blocked != nullptr)
        {
            const QString userFile = QString::fromUtf8(row.blocked) + "/user.txt";
            ASSERT_TRUE(WriteBytes(InstallDir() + "/" + userFile, "the user's\n"));
            olderFiles.append(userFile);
            olderFiles.sort();
        }
        const QByteArray olderData = ReadBytes(InstallDir() + "/lib/sample.dat");
        const std::string olderRows = Registered();

        const InstallerRun run = Install(newer, newerVersion, { row.components });
        ASSERT_TRUE(run.finished);
        EXPECT_FALSE(run.crashed);
        EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(Registered(), olderRows);
        EXPECT_EQ(InstalledFiles().join(' ').toStdString(), olderFiles.join(' ').toStdString());
        EXPECT_EQ(ReadBytes(InstallDir() + "/lib/sample.dat"), olderData);
        EXPECT_TRUE(QFileInfo::exists(Path("installercache/tarvo.sample.installer/"
                                           "tarvo.sample.package,v=0.9.0/packagemanifest.json")));
        EXPECT_EQ(CacheEntries(), "tarvo.sample.installer");
    }
}

} // namespace

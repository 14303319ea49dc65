// An older version of the sample product installed, then the 1.0.0 sample over it, with the real
// installer and package-manager programs: an upgrade rule of the newer product removes the older
// one (rows, files, cache), without the rule both stay side by side.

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
    InstallerRun Install(const QString& package, const QString& version)
    {
        return Run({ "--silent", "--action=install", "--eula=accept",
            QStringLiteral("--package-path=") + package,
            QStringLiteral("--product-id=") + sampleProduct,
            QStringLiteral("--product-ver=") + version,
            QStringLiteral("--install-dir=") + InstallDir() });
    }

    // The sample at the older version in folder: the product and every component at that
    // version, the product's dependencies on that version, and a core whose data differs
    // and which carries a file more.
    QString OlderPackage(const QString& folder) const
    {
        if (CopySamplePackage(folder).isEmpty())
            return QString();
        const QString files = Path("older-core");
        QDir().mkpath(files);
        const QString archive = folder + QStringLiteral("/sample.core/core.tar.gz");
        if (!Tar({ "-xzf", archive, "-C", files })
            || !WriteBytes(files + "/lib/sample.dat", "sample data of 0.9.0\n")
            || !WriteBytes(files + QLatin1Char('/') + droppedFile, "dropped in 1.0.0\n")
            || !Tar({ "-czf", archive, "-C", files, "." }))
            return QString();
        for (const QString& component : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        {
            const bool changed =
                EditSigned(folder + "/" + component + "/manifest.json", [&](QJsonObject& manifest) {
                    manifest.insert("version", olderVersion);
                    QJsonArray dependencies = manifest.value("dependencies").toArray();
                    for (int i = 0; i < dependencies.size(); ++i)
                    {
                        QJsonObject dependency = dependencies.at(i).toObject();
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
        const JsonChange versions = [](QJsonObject& json) {
            for (const char* member : { "packages", "includes" })
            {
                QJsonArray entries = json.value(member).toArray();
                for (int i = 0; i < entries.size(); ++i)
                {
                    QJsonObject entry = entries.at(i).toObject();
                    if (entry.value("type").toString() != "contentmanifest")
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

    // "id version" of every registered row of the product and its core, sorted and joined.
    std::string Registered() const
    {
        PackageManagerCommon::DB::CacheDatabase database(DatabasePath(),
            Core::Database::OpenMode::Read);
        QStringList rows;
        for (const QString& id : { QString(sampleProduct), QStringLiteral("tarvo.sample.core") })
            for (const auto& state : database.GetComponentStateById(id))
                rows.append(id + QLatin1Char(' ') + std::get<0>(state).GetVersion());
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
    };
    const Case cases[] = {
        { "an upgrade rule removes the older version", true },
        { "without one both stay registered", false },
    };
    const QStringList olderRows{ "tarvo.sample.core 0.9.0", "tarvo.sample.product 0.9.0" };
    const QStringList newerRows{ "tarvo.sample.core 1.0.0", "tarvo.sample.product 1.0.0" };
    const QString olderCache =
        QStringLiteral("installercache/tarvo.sample.installer/tarvo.sample.package,v=0.9.0");
    const QStringList removals{ "Remove tarvo.sample.core,v=0.9.0",
        "Remove tarvo.sample.product,v=0.9.0",
        "Operation 'tarvo.sample.product,v=0.9.0' execution is finished with status Success." };
    const QStringList planned{ "Found installed component suitable for upgrade: "
                               "tarvo.sample.product,v=0.9.0",
        "<CheckCoexistence>: Loading product tarvo.sample.product,v=0.9.0 to upgrade "
        "tarvo.sample.product,v=0.9.0" };
    for (const Case& row : cases)
    {
        SCOPED_TRACE(row.name);
        NewRoot(); // each case starts from nothing installed
        WriteInstallerManifest();
        const QString older = OlderPackage(Path("older"));
        ASSERT_FALSE(older.isEmpty());
        const QString newer = row.replacing ? ReplacingPackage(Path("newer")) : SamplePackage();
        ASSERT_FALSE(newer.isEmpty());

        ExpectSuccess(Install(older, olderVersion), "The installation completed successfully.");
        const QStringList olderFiles = InstalledFiles();
        ASSERT_TRUE(olderFiles.contains(droppedFile)) << olderFiles.join(' ').toStdString();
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

        const QStringList mainLog = MainLogLines();
        for (const QString& line : planned)
            EXPECT_EQ(mainLog.filter(line).size(), row.replacing ? 1 : 0) << line.toStdString();
        QStringList userLog;
        for (const QString& log : UserLogs().filter(",v=1.0.0."))
            userLog += QString::fromUtf8(ReadBytes(InstallDir() + "/logs/" + log)).split('\n');
        ASSERT_FALSE(userLog.isEmpty());
        for (const QString& line : removals)
            EXPECT_EQ(userLog.filter(line).size(), row.replacing ? 1 : 0) << line.toStdString();
    }
}

} // namespace

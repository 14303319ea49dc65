// The download-only strategy: the result folder made unique when the location is set, and a
// run over a copy of the signed sample whose bootstrapper comes from a web server on
// 127.0.0.1, leaving the bootstrapper unpacked with "packages/" beside it.

#include "StrategyRunFixture.h"

#include "installclient/engine/strategies/DownloadOnlyStrategy.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using namespace TarvoInstaller::InstallClient::InstallerState;
namespace T = TarvoInstaller::Test;

namespace {

// Checks where the download-only strategy puts its result and what a run leaves there. Setting the
// download location already fixes the result folder, so a package has to be set before it; the
// first test covers that step and stops without a run. The second test packs a bootstrapper,
// serves it from a local web server and runs the strategy once per row, comparing the outcome and
// the files left behind for one good case and three failures.
class DownloadOnlyStrategyTest : public T::StrategyRunFixture
{ };

TEST_F(DownloadOnlyStrategyTest, ResultLocationIsMadeUniqueWhenSet)
{
    struct Row
    {
        const char* name;
        QStringList existing;
        bool withPackage;
        QString expected;
    };
    const QString id = T::samplePackageId;
    // A name already taken gets the first free number, so with id and id (1) present the result is
    // id (2). Without a package the location itself is the result folder; the empty string in
    // existing creates that folder, and the number then goes onto its own name, target (1).
    const Row rows[] = {
        { "fresh", {}, true, id },
        { "taken once", { id }, true, id + " (1)" },
        { "taken twice", { id, id + " (1)" }, true, id + " (2)" },
        { "without a package", {}, false, QString() },
        { "without a package, taken", { QString() }, false, " (1)" },
    };
    int index = 0;
    for (const Row& row : rows)
    {
        const QString location = Path(QStringLiteral("dl%1/target").arg(index++));
        for (const QString& existing : row.existing)
            ASSERT_TRUE(QDir().mkpath(location + (existing.isEmpty() ? "" : "/" + existing)));
        T::LoadedProduct loaded = Load(Core::Download);
        DownloadOnlyStrategy strategy;
        if (row.withPackage)
            strategy.SetPackage(loaded.package.get());
        // The signal is sent while the location is being set, so the spy must exist before that
        // call.
        QSignalSpy assigned(&strategy, &IInstallStrategy::DownloadLocationResultAssigned);
        strategy.SetDownloadLocation(location);
        const QString expected =
            row.withPackage ? location + "/" + row.expected : location + row.expected;
        EXPECT_EQ(strategy.GetResultLocation(), expected) << row.name;
        EXPECT_EQ(strategy.GetPackagesLocation(), expected + "/packages") << row.name;
        ASSERT_EQ(assigned.count(), 1) << row.name;
        EXPECT_EQ(assigned.first().first().toString(), expected) << row.name;
        // Setting the location only chooses the name; the packages folder is not created by it.
        EXPECT_FALSE(QFileInfo::exists(expected + "/packages")) << row.name;
    }
}

TEST_F(DownloadOnlyStrategyTest, DownloadLeavesAnOfflineInstallationSource)
{
    T::ScopedEnvironment network("TARVO_SUPPRESS_INTERNET_CONNECTION", "0");
    T::ScopedEnvironment noProxy("no_proxy", "*");
    ASSERT_TRUE(T::WriteBytes(Path("src/setup/run.sh"), "echo run\n"));
    ASSERT_TRUE(QDir().mkpath(Path("www")));
    // The -C option makes setup the top folder in the archive, so it unpacks to setup/run.sh below
    // the result folder.
    ASSERT_TRUE(T::RunTool("tar", { "czf", Path("www/b.tar.gz"), "-C", Path("src"), "setup" }));
    // This file is never downloaded: only its checksum goes into a manifest, while the address
    // still points at b.tar.gz, so what arrives does not match.
    ASSERT_TRUE(T::WriteBytes(Path("www/other.tar.gz"), "other"));
    T::WebServer server(Path("www"));
    struct Row
    {
        const char* name;
        // The checksum of this file is the one the package manifest gives.
        const char* listed;
        bool deselectRoot;
        // A folder where the download configuration goes: it cannot be written.
        bool configBlocked;
        ExecutionStatus status;
    };
    const Row rows[] = {
        { "download", "b.tar.gz", false, false, ExecutionStatus::Success },
        { "bootstrapper that does not match", "other.tar.gz", false, false,
            ExecutionStatus::Rollback },
        { "root deselected", "b.tar.gz", true, false, ExecutionStatus::Fail },
        { "configuration that cannot be written", "b.tar.gz", false, true, ExecutionStatus::Fail },
    };
    int index = 0;
    for (const Row& row : rows)
    {
        const QString folder = SampleWithBootstrapper(QStringLiteral("pkg%1").arg(index),
            server.Url("b.tar.gz"), T::ReadBytes(Path("www/") + QLatin1String(row.listed)));
        T::LoadedProduct loaded = Load(Core::Download, folder);
        ASSERT_NE(loaded.graph, nullptr) << row.name;
        Select(loaded, { "docs", "examples" }, true);
        if (row.deselectRoot)
            loaded.graph->root->data.selected = 0;
        DownloadOnlyStrategy strategy;
        strategy.SetPackage(loaded.package.get());
        strategy.SetDownloadLocation(Path(QStringLiteral("downloads%1").arg(index++)));
        const QString result = strategy.GetResultLocation();
        if (row.configBlocked)
        {
            // A folder in the place of the file makes writing it fail. It is planted after the
            // location was set, because a result folder that existed earlier would count as taken
            // and get a number.
            ASSERT_TRUE(QDir().mkpath(result + "/packages/downloadconfig.json"));
        }
        const T::StrategyOutcome outcome = Run(strategy, loaded);
        EXPECT_EQ(outcome.status, row.status) << row.name << outcome.errors;
        EXPECT_EQ(outcome.completions, 1) << row.name;
        const bool success = row.status == ExecutionStatus::Success;
        EXPECT_EQ(outcome.messages.contains("100 Process completed."), success) << row.name;
        // This asks for a file and not for mere existence, because in the blocked row a folder of
        // that name is there.
        EXPECT_EQ(QFileInfo(result + "/packages/downloadconfig.json").isFile(), success)
            << row.name;
        // The package manifest is already in place when writing the configuration fails, so the
        // blocked row has it too; a mismatched bootstrapper or a deselected root leaves none.
        EXPECT_EQ(QFileInfo::exists(result + "/packages/packagemanifest.json"),
            success || row.configBlocked)
            << row.name;
        if (!success)
            continue;
        EXPECT_TRUE(QFileInfo::exists(result + "/setup/run.sh"));
        EXPECT_FALSE(QFileInfo::exists(result + "/bootstrapper_archive"));
        const QString packages = result + "/packages/";
        for (const char* file : { "packagemanifest.json.sig", "content.json", "content.json.sig",
                 "tarvo.sample.core,v=1.0.0/core.tar.gz", "tarvo.sample.docs,v=1.0.0/docs.tar.gz",
                 "tarvo.sample.examples,v=1.0.0/hello.txt" })
            EXPECT_TRUE(QFileInfo::exists(packages + file)) << file;
        EXPECT_EQ(T::Sha256Hex(T::ReadBytes(packages + "tarvo.sample.core,v=1.0.0/core.tar.gz")),
            T::Sha256Hex(T::ReadBytes(T::sampleFolder + "/sample.core/core.tar.gz")));
        // The addon was not among the components selected above, so not even its folder may
        // appear.
        EXPECT_FALSE(QFileInfo::exists(packages + "tarvo.sample.addon,v=1.0.0"));
    }
}

} // namespace

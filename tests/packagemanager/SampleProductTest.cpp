// The signed sample product as the build makes it: every manifest read by the project's
// readers with its checksums matching, and its components installed and removed by the
// package-manager program, which checks their signatures against the sample root.

#include "core/CoreException.h"
#include "core/utils/DataIntegrity.h"
#include "datamodel/ContentManifest.h"
#include "datamodel/PackageManagerManifest.h"
#include "datamodel/PackageManifest.h"
#include "manifestloader/ContentManifestReader.h"
#include "manifestloader/PackageManagerManifestReader.h"
#include "manifestloader/PackageManifestReader.h"
#include "manifestloader/UnifiedPackageManifestReader.h"
#include "tests/packagemanager/ProgramFixture.h"

using namespace TarvoInstaller;
using Test::ReadBytes;

namespace {

// The tests just read from here; installed files go to the fixture's own folder.
QString const samplePackage = QStringLiteral(TARVO_SAMPLE_DIR "/package");

QString SamplePath(QString const& relative)
{
    return samplePackage + "/" + relative;
}

// Adds nothing to the fixture, but gives these tests a suite name of their own and with it their
// own run of SetUpTestSuite.
class SampleProductTest : public Test::ProgramFixture
{ };

void CheckManifests();

TEST_F(SampleProductTest, ManifestsReadAndTheirChecksumsMatch)
{
    // The readers report a bad manifest by throwing. Catching it here puts the reason into the
    // test's failure message.
    try
    {
        CheckManifests();
    }
    catch (Core::CoreException const& error)
    {
        FAIL() << error.GetReason().toStdString();
    }
}

// Follows the chain the way an installer would: the package manifest vouches for its include by
// checksum, the content manifest for the payloads of its entries, and each component manifest for
// its own files. It returns void because the ASSERT macros leave the function with a plain return.
void CheckManifests()
{
    auto const package =
        ManifestLoader::FromFile<DataModel::PackageManifest>(SamplePath("packagemanifest.json"));
    // Asserted rather than expected, because first() must not be called on an empty list.
    ASSERT_EQ(package->GetPackages().size(), 1);
    EXPECT_EQ(package->GetPackages().first()->GetId(), "tarvo.sample.product");
    ASSERT_EQ(package->GetIncludes().size(), 1);
    auto const contentPayload = package->GetIncludes().first()->GetPayloads().first();
    EXPECT_TRUE(Core::Utils::VerifyFileChecksum(SamplePath(contentPayload.GetFileName()),
        contentPayload.GetCheckSums()));

    auto const content =
        ManifestLoader::FromFile<DataModel::ContentManifest>(SamplePath("content.json"));
    QStringList ids;
    for (auto const& entry : content->GetPackages())
    {
        ids << entry->GetId();
        for (DataModel::Payload const& payload : entry->GetPayloads())
            EXPECT_TRUE(Core::Utils::VerifyFileChecksum(SamplePath(payload.GetFileName()),
                payload.GetCheckSums()))
                << payload.GetFileName().toStdString();
        // Takes the part before the first slash: "sample.core/manifest.json" gives "sample.core".
        // The first payload of an entry must therefore lie in the component's folder.
        QString const folder = entry->GetPayloads().first().GetFileName().section('/', 0, 0);
        auto const component = ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(
            SamplePath(folder + "/manifest.json"));
        EXPECT_EQ(component->GetId(), entry->GetId());
        // These names are relative to the component's folder, while those in the content manifest
        // are relative to the package folder, hence the added prefix.
        for (DataModel::Payload const& payload : component->GetPayloads())
            EXPECT_TRUE(
                Core::Utils::VerifyFileChecksum(SamplePath(folder + "/" + payload.GetFileName()),
                    payload.GetCheckSums()))
                << payload.GetFileName().toStdString();
    }
    // The order counts here too: the ids must come in the order in which the content manifest
    // lists them.
    EXPECT_EQ(ids,
        (QStringList{ "tarvo.sample.product", "tarvo.sample.core", "tarvo.sample.docs",
            "tarvo.sample.examples", "tarvo.sample.addon", "tarvo.sample.extras" }));

    auto const product = ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(
        SamplePath("sample.product/manifest.json"));
    // Five dependencies, as many as there are other ids in the list above.
    EXPECT_EQ(product->GetDependencies().size(), 5);
    auto const addon = ManifestLoader::FromFile<DataModel::UnifiedPackageManifest>(
        SamplePath("sample.addon/manifest.json"));
    ASSERT_EQ(addon->GetDependencies().size(), 1);
    EXPECT_EQ(addon->GetDependencies().first().GetId(), "tarvo.sample.examples");

    // The manifest beside the built program lists the program with its checksum.
    auto const packageManager = ManifestLoader::FromFile<DataModel::PackageManagerManifest>(
        QFileInfo(QStringLiteral(TARVO_PACKAGEMANAGER_PROGRAM)).path() + "/packagemanager.json");
    // The checksum is that of the program as built. SetUp gives the fixture a stripped copy, whose
    // own manifest carries no checksum.
    DataModel::Payload const program = packageManager->GetPayloads().first();
    EXPECT_EQ(program.GetFileName(), "tarvo-packagemanager");
    EXPECT_TRUE(Core::Utils::VerifyFileChecksum(QStringLiteral(TARVO_PACKAGEMANAGER_PROGRAM),
        program.GetCheckSums()));
}

TEST_F(SampleProductTest, ComponentsInstallAndRemove)
{
    QStringList const components{ "sample.product", "sample.core", "sample.docs", "sample.examples",
        "sample.addon", "sample.extras" };
    // The install folder and the package are named for an install only; a remove has to find the
    // files from what was recorded.
    auto arguments = [&](QString const& action, QString const& component) {
        QStringList list{ "--action", action, "--component-manifest",
            SamplePath(component + "/manifest.json"), "--product-id", "tarvo.sample.product",
            "--product-ver", "1.0.0", "--log-dir", Path("logs") };
        if (action == QLatin1String("install"))
            list << "--install-dir" << Path("install") << "--package-id"
                 << "tarvo.sample.package"
                 << "--package-ver"
                 << "1.0.0";
        return list;
    };
    // Each component is installed by a separate run into the same folder. The first failure ends
    // the test, as the checks below need all six.
    for (QString const& component : components)
    {
        TarvoInstaller::Test::ProgramRun const run = Run(arguments("install", component));
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    }
    // One row per component, with sample.product counted like the others.
    EXPECT_EQ(OwnershipRows(), 6);
    EXPECT_TRUE(QFileInfo(Path("install/bin/sample-tool")).isExecutable());
    EXPECT_EQ(ReadBytes(Path("install/examples/hello.txt")), "hello from the sample examples\n");
    EXPECT_TRUE(QFileInfo::exists(Path("install/doc/guide.txt")));
    EXPECT_TRUE(QFileInfo::exists(Path("install/addon/more.txt")));

    // Backwards, so that sample.addon is removed before sample.examples, on which it depends, and
    // sample.product goes last.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
    {
        TarvoInstaller::Test::ProgramRun const run = Run(arguments("remove", *it));
        ASSERT_EQ(run.exitCode, 0) << run.errorOutput.toStdString();
    }
    EXPECT_EQ(OwnershipRows(), 0);
    // The shared folder must survive until its last files are gone and then disappear as well.
    EXPECT_FALSE(QFileInfo::exists(Path("install")));
}

} // namespace

// The listing mode on the signed sample product: the tables as printed, before and after an
// installation, and its failures.

#include "tests/app/program/InstallerProgramFixture.h"

using namespace TarvoInstaller;
using TarvoInstaller::Test::InstallerRun;
using TarvoInstaller::Test::ReadBytes;

namespace {

// Shared by the runs before and after the installation, so both component tables describe the same
// product and version.
const QStringList listComponents{ "--list-components", "--product-id=tarvo.sample.product",
    "--product-ver=1.0.0" };

class ListingModeTest : public Test::InstallerProgramFixture
{
protected:
    QStringList WithPackage(const QStringList& options) const
    {
        return QStringList{ QStringLiteral("--package-path=") + SamplePackage() } + options;
    }

    // A listing in a fresh root: an installer with nothing installed removes itself after
    // any run.
    InstallerRun ListFresh(const QStringList& options)
    {
        // The order matters: the manifest is signed over the bytes of the program copy that
        // NewRoot places, and is written into that root's installer folder.
        NewRoot();
        WriteInstallerManifest();
        return Run(WithPackage(options));
    }

    static std::string Golden(const char* name)
    {
        // Returned as std::string so that a mismatch prints as readable text in the gtest message.
        return ReadBytes(QStringLiteral(TARVO_TEST_DATA_DIR "/") + QString::fromUtf8(name))
            .toStdString();
    }
};

TEST_F(ListingModeTest, TablesOfProductsAndComponents)
{
    const InstallerRun products = ListFresh({ "--list-products" });
    EXPECT_EQ(products.exitCode, 0);
    // The whole output must match, not just a part. Run discards standard error, so only standard
    // output is compared.
    EXPECT_EQ(products.output.toStdString(), Golden("products.txt"));
    const InstallerRun components = ListFresh(listComponents);
    EXPECT_EQ(components.exitCode, 0);
    EXPECT_EQ(components.output.toStdString(), Golden("components.txt"));

    // Once installed, the product and its default components say so.
    NewRoot();
    WriteInstallerManifest();
    const InstallerRun installed = Run(WithPackage(
        { "--silent", "--action=install", "--eula=accept", "--product-id=tarvo.sample.product",
            "--product-ver=1.0.0", QStringLiteral("--install-dir=") + InstallDir() }));
    // Stops the test here, since the two listings below mean nothing without an installed product.
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    // Run is used instead of ListFresh because a new root would lose the installation. With the
    // product installed, the installer stays in place and can run twice more.
    EXPECT_EQ(Run(WithPackage({ "--list-products" })).output.toStdString(),
        Golden("products-installed.txt"));
    EXPECT_EQ(Run(WithPackage(listComponents)).output.toStdString(),
        Golden("components-installed.txt"));
}

struct FailureCase
{
    const char* name;
    QStringList options;
    int exitCode;
    // Only a part of the expected output: the row for version 9.0 gives just the end of the
    // message.
    const char* output;
};

TEST_F(ListingModeTest, FailuresPrintOneLineAndNoTable)
{
    // A missing product option ends with 3, a product or version that the package lacks with 1.
    // The second row shows that a valid --list-products beside the incomplete request prints no
    // table either.
    const QList<FailureCase> cases{
        { "components without product", { "--list-components" }, 3, "No product is given." },
        { "products and components without product", { "--list-products", "--list-components" }, 3,
            "No product is given." },
        { "product not in the package",
            { "--list-components", "--product-id=no.such", "--product-ver=1.0.0" }, 1,
            "The product no.such,v=1.0.0 is not in the package." },
        { "version not in the package",
            { "--list-components", "--product-id=tarvo.sample.product", "--product-ver=9.0" }, 1,
            "is not in the package." },
    };
    for (const FailureCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        const InstallerRun run = ListFresh(row.options);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(row.output))) << run.output.toStdString();
        // A row of equals signs is taken as the sign of a printed table.
        EXPECT_FALSE(run.output.contains("=====")) << run.output.toStdString();
    }
}

} // namespace

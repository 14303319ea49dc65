// The package-manager program: its signed manifest, an executable that must have a
// checksum, be a regular file and still match before each start, and the cache database
// created when missing.
#include "installclient/product/PackageManager.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "datamodel/PackageManagerManifest.h"
#include "installclient/product/Product.h"
#include "manifestloader/ManifestLoader.h"
#include "manifestloader/PackageManagerManifestReader.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/SamplePackage.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::SamplePackage;

namespace {

const QByteArray program = "#!/bin/sh\nexit 0\n";

// Writes the package-manager folder; payload is the executable's payload entry.
QString WriteManager(SamplePackage& files, const QJsonObject& payload, bool sign)
{
    const QString folder = files.folder;
    const QJsonObject location{ { "perMachine", folder }, { "perUser", folder } };
    const QJsonObject manifest{ { "id", "sample.pm" }, { "version", "2.0" },
        { "type", "packagemanager" },
        { "installDir", QJsonObject{ { "id", "pm.dir" }, { "linux", location } } },
        { "dataBaseLocation",
            QJsonObject{ { "perMachine", folder + "/db/cache.db" },
                { "perUser", folder + "/db/cache.db" } } },
        { "unifiedPackagesCacheLocation",
            QJsonObject{ { "perMachine", "[Cache]/packages" },
                { "perUser", "[Cache]/packages" } } },
        { "payloads", QJsonArray{ payload } } };
    files.WriteFile(QStringLiteral("packagemanager.json"), SamplePackage::Json(manifest), sign);
    return files.Path(QStringLiteral("packagemanager.json"));
}

std::string Construct(const QString& manifestPath, std::unique_ptr<PackageManager>& manager,
    MetaVariables::MetaVariablesManager& variables)
{
    const auto section = ManifestLoader::FromFile<DataModel::PackageManagerManifest>(manifestPath);
    try
    {
        manager = std::make_unique<PackageManager>(section.get(), &variables);
    }
    catch (const Core::CoreException& e)
    {
        return e.GetReason().toStdString();
    }
    return std::string();
}

} // namespace

TEST(PackageManagerTest, ManifestAndExecutableAreVerified)
{
    ASSERT_FALSE(SamplePackage::Pki().isEmpty());
    const QJsonObject good{ { "fileName", "bin/pm" },
        { "sha256", SamplePackage::Sha256(program) } };
    struct Case
    {
        const char* name;
        QJsonObject payload;
        bool sign;
        bool writeProgram;
        const char* reason; // empty for success; %1 the manifest path, %2 the executable
        const char* userError;
    };
    const Case cases[] = {
        { "verified", good, true, true, "", "" },
        { "unsigned manifest", good, false, true,
            "Failed to load manifest file.\nCannot validate digital signature of JSON document %1, "
            "signature is incorrect of signature file is missing.",
            "" },
        { "no checksum", QJsonObject{ { "fileName", "bin/pm" } }, true, true,
            "Package manager manifest '%1' gives no checksum for its executable 'bin/pm'.", "" },
        { "executable leading out", QJsonObject{ { "fileName", "../pm" }, { "sha256", "00" } },
            true, true,
            "File name '../pm' in manifest '%1' is empty, absolute or leads out of the "
            "manifest's folder.",
            "" },
        { "executable missing", good, true, false,
            "Fail to validate package manager executable checksum",
            "Package manager is missing or corrupted.\nFailed to validate integrity of package "
            "manager executable file %2, checksum is incorrect of file is missing." },
        { "executable is a folder", good, true, false,
            "Fail to validate package manager executable checksum",
            "Package manager executable '%2' is not a regular file." },
    };
    for (const Case& c : cases)
    {
        QTemporaryDir folder;
        SamplePackage files(folder.path(), QString());
        const QString manifest = WriteManager(files, c.payload, c.sign);
        const QString executable = files.Path(QStringLiteral("bin/pm"));
        if (c.writeProgram)
            files.WriteFile(QStringLiteral("bin/pm"), program, false);
        else if (QLatin1String(c.name) == QLatin1String("executable is a folder"))
            QDir().mkpath(executable);
        Core::Log::ClearUserInterfaceErrors();
        MetaVariables::MetaVariablesManager variables;
        std::unique_ptr<PackageManager> manager;
        const std::string reason = Construct(manifest, manager, variables);
        EXPECT_EQ(reason, QString::fromLatin1(c.reason).replace("%1", manifest).toStdString())
            << c.name;
        if (*c.userError)
        {
            EXPECT_TRUE(Core::Log::GetUserInterfaceErrors().contains(
                QString::fromLatin1(c.userError).replace("%2", executable)))
                << c.name;
        }
        if (!manager)
            continue;
        EXPECT_TRUE(QFileInfo(files.Path(QStringLiteral("db/cache.db"))).isFile());
        EXPECT_EQ(manager->GetPackageManagerLocation(), executable);
        EXPECT_EQ(manager->GetUnifiedPackagesCachePath(), QStringLiteral("[Cache]/packages"));
        DataModel::UnifiedPackageManifest entry;
        entry.SetId(QStringLiteral("sample.product"));
        entry.SetVersion(QStringLiteral("1.0"));
        Product product(nullptr, &entry);
        product.SetIsInstalled(true);
        manager->FillProductStatus(product);
        EXPECT_FALSE(product.GetIsInstalled());
        // Changed after the start: refused before the next run.
        files.WriteFile(QStringLiteral("bin/pm"), "#!/bin/sh\nexit 1\n", false);
        EXPECT_THROW(manager->GetPackageManagerLocation(), Core::CoreException);
    }
}

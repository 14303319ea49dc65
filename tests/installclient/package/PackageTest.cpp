// The package without its content: index and links from the signed package manifest, IDE
// choices and the user log location kept as setting variables.
#include "installclient/package/Package.h"

#include "core/CoreException.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/SamplePackage.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::SamplePackage;

// Needs the signed package manifest and nothing else: it is written with an empty list of
// includes, so the id, the location and the links cannot come from content manifests.
TEST(PackageTest, IndexAndLinksComeFromThePackageManifest)
{
    ASSERT_FALSE(SamplePackage::Pki().isEmpty());
    QTemporaryDir folder;
    SamplePackage sample(folder.path(), QString());
    ASSERT_TRUE(sample.WritePackageManifest({}));
    Package package(sample.ManifestPath(), std::make_shared<MetaVariables::MetaVariablesManager>());
    // The object id joins id and version as "id,v=version". The log text checked below adds the
    // language in the same style, as ",l=en-us".
    EXPECT_EQ(package.GetObjectId(), QStringLiteral("sample.package,v=1.0"));
    EXPECT_EQ(package.GetLocation(), folder.path());
    struct Case
    {
        const char* id;
        const char* language;
        int links;
        bool warned;
    };
    // A known product without links in the asked language gives an empty list silently. An id that
    // differs just in case counts as unknown, which gives an empty list as well but with a
    // warning.
    const Case cases[] = {
        { "sample.product", "en-us", 1, false },
        { "sample.product", "de-de", 0, false },
        { "Sample.Product", "en-us", 0, true },
    };
    for (const Case& c : cases)
    {
        // A new capture for each row keeps a warning logged by one row from being counted for
        // another.
        TarvoInstaller::Test::LogCapture capture;
        const auto links = package.GetProductLinks(QLatin1String(c.id),
            Core::Version(QStringLiteral("1.0")), QLatin1String(c.language));
        EXPECT_EQ(links.size(), c.links) << c.id << " " << c.language;
        EXPECT_EQ(capture.ContainsText("No link resources found for '" + std::string(c.id)
                      + ",v=1.0,l=" + c.language + "'."),
            c.warned)
            << c.id;
    }
}

// The manifest path does not exist, yet the settings work: creating the package reads no manifest,
// and IDE choices and the log location live in the package variables.
TEST(PackageTest, IDEChoicesAreSettings)
{
    Package package(QStringLiteral("/nonexistent/packagemanifest.json"),
        std::make_shared<MetaVariables::MetaVariablesManager>());
    // Storing this data replaces earlier choices instead of adding to them. 2017 is selected
    // directly on the package first, but the data names 2019 alone, so 2017 is gone afterwards.
    IDEIntegrationData data;
    data.SetVisualStudioVersionSelectedState(Core::Version(QStringLiteral("2019")), true);
    data.SetEclipseSelection(DataModel::EclipseSource::Custom);
    package.SetVisualStudioVersionSelected(QStringLiteral("2017"), true);
    QString reason;
    // An empty path is accepted and reported as success. It leaves no EclipseUIPath variable
    // behind, rather than one with an empty value.
    EXPECT_TRUE(package.SetEclipsePath(QString(), reason, true));
    package.StoreIDEIntegrationData(data);
    EXPECT_EQ(package.GetAvailableVisualStudioVersions(), QStringList{ QStringLiteral("2019") });
    EXPECT_TRUE(package.IsVisualStudioVersionSelected(QStringLiteral("2019")));
    EXPECT_EQ(package.GetEclipseSource(), DataModel::EclipseSource::Custom);
    EXPECT_TRUE(package.GetEclipsePath(true).isEmpty());
    package.SetUserLogFileLocation(QStringLiteral("/var/log/user.log"));
    // A selected version is stored as "1" under a name built from the version, here
    // NEED_VS2019_INTEGRATION. A version that is not selected has no variable, so code reading the
    // settings must treat absence as no.
    const QHash<QString, QString> settings = package.GetPackageVariables()->GetSettings();
    EXPECT_EQ(settings.value(QStringLiteral("NEED_VS2019_INTEGRATION")), QStringLiteral("1"));
    EXPECT_FALSE(settings.contains(QStringLiteral("NEED_VS2017_INTEGRATION")));
    EXPECT_EQ(settings.value(QStringLiteral("EclipseSource")), QStringLiteral("custom"));
    EXPECT_EQ(settings.value(QStringLiteral("userLogFilePath")),
        QStringLiteral("/var/log/user.log"));
    EXPECT_FALSE(settings.contains(QStringLiteral("EclipseUIPath")));
    // Only the exact text "1" selects; any other source text reads as none.
    package.GetPackageVariables()->SetVariable(QStringLiteral("NEED_VS2019_INTEGRATION"), " 1");
    // The value is compared without trimming, so " 1" with its leading blank does not select.
    EXPECT_FALSE(package.IsVisualStudioVersionSelected(QStringLiteral("2019")));
    package.GetPackageVariables()->SetVariable(QStringLiteral("EclipseSource"), "EMBEDDED");
    // The source is written in lower case, as "custom" above, but read without regard to case, so
    // "EMBEDDED" is understood.
    EXPECT_EQ(package.GetEclipseSource(), DataModel::EclipseSource::Embedded);
    // The package manifest is missing: every call that needs it says so.
    EXPECT_THROW(package.GetIndex(), Core::CoreException);
}

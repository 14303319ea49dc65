// Load failures of the sample package with their exact texts, and what is written from a
// loaded package: the state manifest (with states carried forward) and the download
// configuration, both against golden files, and the installed state of products.
#include "installclient/product/PackageContent.h"
#include "core/CoreException.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "datamodel/DownloadConfigurationManifest.h"
#include "datamodel/StateManifest.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/Product.h"
#include "metavariables/MetaVariablesManager.h"
#include "tests/installclient/SamplePackage.h"
#include "tests/support/LogCapture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using namespace TarvoInstaller::InstallClient;
using TarvoInstaller::Test::SamplePackage;

namespace {

// The data folder is a string literal supplied by the build and joined to the slash at compile
// time. Files are compared as whole text, so spacing and member order in the golden files count.
std::string Golden(const char* name)
{
    return SamplePackage::ReadFile(QStringLiteral(TARVO_TEST_DATA_DIR "/") + QLatin1String(name))
        .toStdString();
}

std::string Text(const QString& path)
{
    return SamplePackage::ReadFile(path).toStdString();
}

// The file with its dates replaced, so that it compares with a golden file.
std::string WithoutDates(const QString& path)
{
    QString text = QString::fromStdString(Text(path));
    // Matches dates in the one form the writer uses, such as 2020-01-02T03:04:05Z. A date in
    // another form would stay in the text and make the comparison fail.
    text.replace(QRegularExpression(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")),
        QStringLiteral("DATE"));
    return text.toStdString();
}

// Gives a text of its own when nothing is thrown, so a load that succeeds by mistake shows up as a
// readable mismatch.
std::string ReasonOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const Core::CoreException& e)
    {
        return e.GetReason().toStdString();
    }
    return "no exception";
}

class PackageContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sample is signed when written, so the test stops here if the signing material is not
        // available.
        ASSERT_FALSE(SamplePackage::Pki().isEmpty());
        ASSERT_TRUE(sample.Write());
    }

    // Each package gets its own variables manager. Settings made in one package cannot reach a
    // second one, which matters where a test reads a written state back.
    std::unique_ptr<Package> NewPackage() const
    {
        return std::make_unique<Package>(sample.ManifestPath(),
            std::make_shared<MetaVariables::MetaVariablesManager>());
    }

    // Declared before the sample, whose initializer takes its path from this folder. Members are
    // initialized in the order of declaration, so the two must not be swapped.
    QTemporaryDir folder;
    SamplePackage sample{ folder.filePath(QStringLiteral("package")),
        QStringLiteral("http://127.0.0.1:9/sample") };
};

} // namespace

TEST_F(PackageContentTest, LoadFailuresCarryTheirTexts)
{
    const QString signatureText =
        QStringLiteral("Failed to load manifest file.\nCannot validate digital signature of JSON "
                       "document %1, signature is incorrect of signature file is missing.");
    struct Case
    {
        const char* name;
        // Damages a freshly written sample before the package is created.
        std::function<void(SamplePackage&)> spoil;
        QString reason;
        // The count grows with the depth of the failing manifest: 1 for the package manifest, 2
        // for content.json including itself and 3 for more.json at depth two.
        int recorded; // times the walk records the reason for the user
    };
    const Case cases[] = {
        { "bad signature",
            [](SamplePackage& s) { s.WriteFile("packagemanifest.json", "{ }", false); },
            signatureText.arg(sample.ManifestPath()), 1 },
        { "missing signature", [](SamplePackage& s) { QFile::remove(s.ManifestPath() + ".sig"); },
            signatureText.arg(sample.ManifestPath()), 1 },
        { "wrong checksum at depth two",
            [](SamplePackage& s) {
                // One added blank leaves the JSON valid but changes its checksum. The load can
                // therefore fail for the checksum alone and not for a parse error.
                s.WriteFile("more.json", SamplePackage::ReadFile(s.Path("more.json")) + " ", false);
            },
            QStringLiteral("Failed to load manifest file.\nCannot validate integrity of JSON "
                           "document %1, checksum is incorrect of file is missing.")
                .arg(sample.Path("more.json")),
            3 },
        { "content manifest including itself",
            [](SamplePackage& s) {
                // Makes content.json list itself as a content manifest. The package manifest is
                // written afterwards, so that its own entry is created when content.json has its
                // final text.
                QJsonObject self = s.Include("content.json");
                self["payloads"] = QJsonArray{ QJsonObject{ { "fileName", "content.json" } } };
                s.WriteContent("content.json", "sample.content", {}, QJsonArray{ self });
                s.WritePackageManifest(QJsonArray{ s.Include("content.json") });
            },
            QStringLiteral("Content manifest '%1' includes itself, directly or through other "
                           "content manifests.")
                .arg(sample.Path("content.json")),
            2 },
        { "file name leading out",
            [](SamplePackage& s) {
                // The include stays otherwise valid and just its file name climbs out of the
                // folder. The reason names the manifest that holds the entry, not the file it
                // points to.
                QJsonObject out = s.Include("content.json");
                out["payloads"] = QJsonArray{ QJsonObject{ { "fileName", "../content.json" } } };
                s.WritePackageManifest(QJsonArray{ out });
            },
            QStringLiteral("File name '../content.json' in manifest '%1' is empty, absolute or "
                           "leads out of the manifest's folder.")
                .arg(sample.ManifestPath()),
            1 },
    };
    for (const Case& c : cases)
    {
        // Restores the whole sample, because each row damages files that the next row needs
        // intact.
        ASSERT_TRUE(sample.Write());
        c.spoil(sample);
        // The list of errors for the user is shared by the process. Without clearing it the
        // expected counts would include entries from earlier rows.
        Core::Log::ClearUserInterfaceErrors();
        TarvoInstaller::Test::LogCapture capture;
        auto package = NewPackage();
        EXPECT_EQ(ReasonOf([&] { PackageContent::Of(*package).LoadContent(); }),
            c.reason.toStdString())
            << c.name;
        EXPECT_EQ(Core::Log::GetUserInterfaceErrors().count(c.reason), c.recorded) << c.name;
        // A product of a package that failed stays without a graph, also when asked again.
        if (package->GetManifestHolder()->GetLoadedManifest())
        {
            // The two signature rows never get here: their package manifest did not load, so there
            // are no packages to build a product from.
            Product product(package.get(), package->GetPackages().first().get());
            // A result of 1 means failure, where the later tests expect 0. The second call shows
            // that a repeated request neither succeeds nor leaves a partly built graph.
            EXPECT_EQ(product.CreateProductGraph(), 1) << c.name;
            EXPECT_EQ(product.CreateProductGraph(), 1) << c.name;
            EXPECT_EQ(product.GetGraph(), nullptr) << c.name;
        }
    }
}

// Writes a state, alters the text, reads it into a second package and writes again. Each stage
// uses the file left by the one before, so the order of the blocks matters.
TEST_F(PackageContentTest, StateManifestIsWrittenAndReadBack)
{
    auto package = NewPackage();
    Product product(package.get(), package->GetPackages().first().get());
    // The nodes below are used without a null check, so the test must stop here if the graph could
    // not be built.
    ASSERT_EQ(product.CreateProductGraph(), 0);
    PackageContent& content = PackageContent::Of(*package);
    // The lookup is exact, and sample.core is filed with an empty language.
    ComponentNode* core = content.GetNodePool()->FindObject(QStringLiteral("sample.core"),
        Core::Version(QStringLiteral("1.0")), QString());
    core->data.installationState = DataModel::InstallationState::Installed;
    core->data.metaVariables->SetVariable(Core::installDirVariableName(), "/opt/sample/core");
    core->data.installationSizeOwn = 100;
    core->data.installationSizeOwnPlusChildren = 999;
    ComponentNode* root = product.GetGraph()->root;
    root->data.installationState = DataModel::InstallationState::Installed;
    root->data.metaVariables->SetVariable(Core::installDirVariableName(), "/opt/sample");
    // The two sizes differ on purpose. The product later reports 300 and not 1, so its installed
    // size is taken from the root's total with its children.
    root->data.installationSizeOwn = 1;
    root->data.installationSizeOwnPlusChildren = 300;
    package->SetUserLogFileLocation(QStringLiteral("/var/log/sample.log"));
    // Nothing in the test creates the cache folder, so writing the state has to do that.
    const QString path = folder.filePath(QStringLiteral("cache/state.json"));
    ASSERT_EQ(content.WriteStateManifest(path), Core::ReturnCode::Success);
    EXPECT_EQ(WithoutDates(path), Golden("state-written.json"));
    const QString written = QString::fromUtf8(SamplePackage::ReadFile(path));
    // The second group captures the date itself. A new state has one install date and one modify
    // date, and both must hold the same moment.
    const auto dates = QRegularExpression(QStringLiteral("\"(install|modify)Date\": \"([^\"]+)\""))
                           .globalMatch(written);
    QStringList values;
    for (auto it = dates; it.hasNext();)
        values.push_back(it.next().captured(2));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0], values[1]);

    // Read back into a fresh package whose graph is never built, with a component state
    // that is no longer in the package and a component whose manifest went missing.
    QString state = QString::fromUtf8(SamplePackage::ReadFile(path));
    // Puts an old install date into the file. The next write has to keep it, which could not be
    // told apart from a new date if both were from today.
    state.replace(QStringLiteral("\"installDate\": \"") + values[0],
        QStringLiteral("\"installDate\": \"2020-01-02T03:04:05Z"));
    // The two entries go in front of the existing ones, which is why the inserted text ends with a
    // comma. sample.gone is not part of the package, and sample.docs loses its manifest further
    // down.
    state.replace(QStringLiteral("\"packages\": ["),
        QStringLiteral("\"packages\": [\n{\"id\": \"sample.gone\", \"version\": \"0.9\", \"type\": "
                       "\"component\", \"installState\": \"Installed\", \"installDir\": "
                       "\"/opt/gone\", \"installSize\": 7},\n{\"id\": \"sample.docs\", "
                       "\"version\": \"1.0\", \"type\": \"component\", \"installState\": "
                       "\"Installed\", \"installDir\": \"/opt/docs\", \"installSize\": 5},"));
    // Written without a signature and still accepted, since the state manifest is read unchecked.
    sample.WriteFile(QStringLiteral("state.json"), state.toUtf8(), false);
    auto reread = NewPackage();
    reread->SetStateManifest(sample.Path("state.json"));
    ASSERT_NE(reread->GetStateManifest(), nullptr);
    EXPECT_EQ(reread->GetUserLogFileLocation(), QStringLiteral("/var/log/sample.log"));
    Product again(reread.get(), reread->GetPackages().first().get());
    PackageContent& rereadContent = PackageContent::Of(*reread);
    // Status, folder and size come from the state manifest alone here. No graph has been built for
    // this product and the content is not loaded yet.
    rereadContent.FillProductStatus(&again);
    rereadContent.FillProductInstalledSize(&again);
    EXPECT_TRUE(again.GetIsInstalled());
    EXPECT_EQ(again.GetInstallDir(), QStringLiteral("/opt/sample"));
    EXPECT_EQ(again.GetInstalledSize(), 300);
    rereadContent.LoadContent();
    // Removed after the content was loaded, so the load itself succeeds. The loss is noticed while
    // the state is being written, which logs the reason, skips that node and still returns
    // success.
    QFile::remove(sample.Path("docs/manifest.json"));
    TarvoInstaller::Test::LogCapture capture;
    // Without a path the state goes back to the file given to SetStateManifest, which the next
    // check reads.
    ASSERT_EQ(rereadContent.WriteStateManifest(), Core::ReturnCode::Success);
    EXPECT_EQ(WithoutDates(sample.Path("state.json")), Golden("state-carried.json"));
    // Needs a check of its own, because the golden comparison replaces dates and would not notice
    // a lost install date.
    EXPECT_TRUE(QString::fromUtf8(SamplePackage::ReadFile(sample.Path("state.json")))
                    .contains(QStringLiteral("\"installDate\": \"2020-01-02T03:04:05Z\"")));
    // The log keeps the reason's two lines as two entries.
    EXPECT_TRUE(capture.ContainsText(
        "Skipping node for state saving. Reason: 'Failed to load manifest file."));
    EXPECT_TRUE(capture.ContainsText("Cannot validate digital signature of JSON document "
        + sample.Path("docs/manifest.json").toStdString()
        + ", signature is incorrect of signature file is missing.'."));

    // A file that cannot be read leaves the package without a state manifest.
    sample.WriteFile(QStringLiteral("state.json"), "{ \"type\": \"statemanifest\"", false);
    // The JSON is cut off and cannot be parsed. The state loaded earlier does not remain in place:
    // after the failure the package has none.
    reread->SetStateManifest(sample.Path("state.json"));
    EXPECT_EQ(reread->GetStateManifest(), nullptr);
}

TEST_F(PackageContentTest, DownloadConfigurationListsSelectedVisibleComponents)
{
    auto package = NewPackage();
    Product product(package.get(), package->GetPackages().first().get());
    ASSERT_EQ(product.CreateProductGraph(), 0);
    PackageContent& content = PackageContent::Of(*package);
    // Selects each node in the pool, so no component can be missing from the written list for lack
    // of selection.
    content.GetNodePool()->Traverse([](ComponentNode* node) { node->data.selected = 1; });
    const QString path = folder.filePath(QStringLiteral("download/downloadconfig.json"));
    ASSERT_EQ(content.WriteDownloadConfigurationManifest(path, product.GetGraph()),
        Core::ReturnCode::Success);
    EXPECT_EQ(Text(path), Golden("downloadconfig.json"));
    const QString empty = folder.filePath(QStringLiteral("download/downloadconfig-empty.json"));
    // A missing graph is not an error. The result is a configuration file that is still written in
    // full and compared with its own golden file.
    ASSERT_EQ(content.WriteDownloadConfigurationManifest(empty, nullptr),
        Core::ReturnCode::Success);
    EXPECT_EQ(Text(empty), Golden("downloadconfig-empty.json"));

    package->SetDownloadConfig(folder.filePath(QStringLiteral("download/absent.json")));
    // An absent file gives null instead of an exception, and setting a good path afterwards loads
    // normally, so the failure is not kept.
    EXPECT_EQ(package->GetDownloadConfig(), nullptr);
    package->SetDownloadConfig(path);
    ASSERT_NE(package->GetDownloadConfig(), nullptr);
    // The configuration that was written above is read back here, and it carries the id of the
    // package it was made for.
    EXPECT_EQ(package->GetDownloadConfig()->GetId(), QStringLiteral("sample.package"));
}

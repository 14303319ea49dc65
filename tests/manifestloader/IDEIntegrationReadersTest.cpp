// The IDE integration readers: the integration block with its three clients and their
// packages, plug-in references, and a session's install and remove actions.

#include "manifestloader/IDEIntegrationReaders.h"
#include "core/JsonDocument.h"
#include "manifestloader/FieldReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Core::Json::JsonObject;
using Test::ParsedJson;
using Test::Thrown;

namespace {

using Reader = std::function<void(JsonObject const&)>;

// Record is deduced from the function pointer, so readers with different return types all become
// one Reader type and can share a table. The record itself is dropped, as only the exception
// matters there.
template <typename Record> Reader Discarding(Record (*reader)(JsonObject const&))
{
    return [reader](JsonObject const& json) { reader(json); };
}

// The mangled name of IDEClient<VersionRange, IDEPlugin>, as it appears in error texts. Renaming
// or moving one of these types, or their namespaces, changes the expected messages too.
std::string const xcodeClient =
    "N14TarvoInstaller9DataModel9IDEClientINS_4Core12VersionRangeENS0_9IDEPluginEEE";

std::string Text(QString const& text)
{
    return text.toStdString();
}

// Keeps order and repeats, so comparing the result checks both. Versions print as they were
// written, for example "16.0".
std::vector<std::string> Texts(QVector<Core::Version> const& versions)
{
    std::vector<std::string> texts;
    for (Core::Version const& version : versions)
        texts.push_back(Text(version.ToString()));
    return texts;
}

// The same for ranges, which print with their brackets: "[4.6,4.9)" includes 4.6 and excludes 4.9.
std::vector<std::string> Texts(QVector<Core::VersionRange> const& ranges)
{
    std::vector<std::string> texts;
    for (Core::VersionRange const& range : ranges)
        texts.push_back(Text(range.ToString()));
    return texts;
}

// "<id> <range>" per reference.
std::vector<std::string> Texts(QVector<DataModel::PluginDependency> const& references)
{
    std::vector<std::string> texts;
    for (DataModel::PluginDependency const& reference : references)
        texts.push_back(Text(reference.GetId() + " " + reference.GetVersion().ToString()));
    return texts;
}

} // namespace

// Pins the constant on its own, so a changed type name shows up here as well as in the longer
// table below. A missing Xcode field is reported under the client template, not under the name
// Xcode.
TEST(IDEIntegrationReaders, XcodeIsReportedUnderItsClientTemplate)
{
    EXPECT_EQ(Text(TypeName<DataModel::IDEClient<Core::VersionRange, DataModel::IDEPlugin>>()),
        xcodeClient);
}

TEST(IDEIntegrationReaders, RefuseWithExactTexts)
{
    struct Row
    {
        // Takes only the JSON object, so one loop can run readers for whole clients, for packages
        // and for single references.
        Reader read;
        std::string json;
        // The prefix gives the kind of error. In these rows "schema" means that something required
        // is absent, and "logic" that a value is there but has the wrong JSON type or a malformed
        // version, range or id.
        std::string thrown;
    };
    // Errors from a nested client come through unchanged: an empty "visualStudio" object gives the
    // same text here as when its own reader gets {}.
    Reader const integration = Discarding(&JsonObjectToIDEIntegration);
    Reader const eclipse = Discarding(&JsonObjectToEclipse);
    // Needs at least one of the two version keys, spelled exactly: "SupportedVersion" does not
    // count. Presence is enough, so the row with an empty supportedVersion list gets past this
    // check and fails later, on the package's missing vsVersion.
    Reader const visualStudio = Discarding(&JsonObjectToVisualStudio);
    // Here supportedVersion is required, and its values are ranges. A bare "12.0" is refused,
    // although the Visual Studio reader accepts "16.0" because it expects plain versions.
    Reader const xcode = Discarding(&JsonObjectToXcode);
    // A missing id or fileName is reported under IDEPlugin, but a missing version under
    // EclipsePackage. The name in the message is that of the record that requires the field, not
    // of the reader that was called.
    Reader const eclipsePackage = Discarding(&JsonObjectToEclipsePackage);
    // vsVersion may be a single string or an array. An array element has no key, so a wrong type
    // inside one is reported with an empty name: [{"v":"16.0"}] gives "JSON value '' is not
    // string".
    Reader const vsixPackage = Discarding(&JsonObjectToVSIXPackage);
    Reader const dependency = Discarding(&JsonObjectToPluginDependency);
    // The version is a plain one, so "[1.0]" is refused. The action's own id is not checked for
    // format, but the ids of its dependencies are, which is why "d d" fails.
    Reader const actionInstall = Discarding(&JsonObjectToActionInstall);
    // The version is a range, the reverse of the install action: "1.0" is refused here and
    // "[1.0,2.0)" is accepted.
    Reader const actionRemove = Discarding(&JsonObjectToActionRemove);
    // id and fileName are reported under ActionInstall, and only vsVersion under VSActionInstall.
    // The remove reader below splits its names the same way.
    Reader const vsActionInstall = Discarding(&JsonObjectToVSActionInstall);
    Reader const vsActionRemove = Discarding(&JsonObjectToVSActionRemove);
    // The required keys without the outer braces, so that a row can append exactly one faulty key,
    // as in "{" + eclipseKeys + the key + "}". The j delimiter is needed in this test because a
    // range such as "[1.0,2.0)" contains a parenthesis followed by a quote, which would end a
    // plain raw string early.
    std::string const eclipseKeys = R"j("id":"p","version":"1.0","fileName":"p.zip")j";
    std::string const vsixKeys = R"j("id":"p","fileName":"p.vsix","vsVersion":"16.0")j";
    // Most rows break a single rule, so the expected text can only come from that rule. When
    // adding one, supply the other required keys, or the reader may stop at an earlier check and
    // report something else. The texts are compared in full, including the mangled type names.
    Row const rows[] = {
        { integration, R"j({"xcode":[]})j", "logic: JSON value 'xcode' is not object" },
        { integration, R"j({"visualStudio":{}})j",
            "schema: Visual Studio supported versions not found" },
        { integration, R"j({"eclipse":{"supportedVersion":["4.7"]}})j",
            "logic: Incorrect version range format: 4.7" },
        { visualStudio, R"j({})j", "schema: Visual Studio supported versions not found" },
        { visualStudio, R"j({"SupportedVersion":["16.0"],"vsixPackages":[]})j",
            "schema: Visual Studio supported versions not found" },
        { visualStudio, R"j({"supportedVersion":["[16.0]"]})j",
            "logic: Incorrect version format: [16.0]" },
        { visualStudio, R"j({"supportedBuildToolsVersion":[16]})j",
            "logic: JSON value '' is not string" },
        { visualStudio, R"j({"supportedVersion":[],"vsixPackages":[{"id":"p","fileName":"f"}]})j",
            "schema: 'N14TarvoInstaller9DataModel11VSIXPackageE' field 'vsVersion' not found" },
        { xcode, R"j({})j", "schema: '" + xcodeClient + "' field 'supportedVersion' not found" },
        { xcode, R"j({"supportedVersion":["12.0"]})j",
            "logic: Incorrect version range format: 12.0" },
        { eclipse, R"j({"supportedVersion":"[4.6,4.9)","embeddedEclipsePath":5})j",
            "logic: JSON value 'embeddedEclipsePath' is not string" },
        { eclipse, R"j({"eclipsePackages":[{"id":"p","fileName":"f"}]})j",
            "schema: 'N14TarvoInstaller9DataModel14EclipsePackageE' field 'version' not found" },
        { eclipsePackage, R"j({"version":"1.0","fileName":"f"})j",
            "schema: 'N14TarvoInstaller9DataModel9IDEPluginE' field 'id' not found" },
        { eclipsePackage, R"j({"id":"p","version":"1.0"})j",
            "schema: 'N14TarvoInstaller9DataModel9IDEPluginE' field 'fileName' not found" },
        // The plug-in id check throws the system's logic error, not a schema error.
        { eclipsePackage, R"j({"id":"com tarvo","version":"1.0","fileName":"f"})j",
            "logic: Incorrect id format: com tarvo" },
        { eclipsePackage, R"j({"id":"p","version":"latest","fileName":"f"})j",
            "logic: Incorrect version format: latest" },
        { eclipsePackage, "{" + eclipseKeys + R"j(,"dependencies":[{"version":"[1.0,2.0)"}]})j",
            "schema: 'N14TarvoInstaller9DataModel16PluginDependencyE' field 'id' not found" },
        { eclipsePackage, "{" + eclipseKeys + R"j(,"installCondition":{"expr":"1"}})j",
            "schema: 'N14TarvoInstaller9DataModel9ConditionE' field 'expression' not found" },
        { eclipsePackage, "{" + eclipseKeys + R"j(,"removeCondition":"true"})j",
            "logic: JSON value 'removeCondition' is not object" },
        { eclipsePackage,
            "{" + eclipseKeys + R"j(,"deprecatedPackages":[{"id":"old","version":"4.0"}]})j",
            "logic: Incorrect version range format: 4.0" },
        { vsixPackage, R"j({"fileName":"f","vsVersion":"16.0"})j",
            "schema: 'N14TarvoInstaller9DataModel9IDEPluginE' field 'id' not found" },
        { vsixPackage, R"j({"id":"p","vsVersion":"16.0"})j",
            "schema: 'N14TarvoInstaller9DataModel9IDEPluginE' field 'fileName' not found" },
        { vsixPackage, R"j({"id":"p","fileName":"f"})j",
            "schema: 'N14TarvoInstaller9DataModel11VSIXPackageE' field 'vsVersion' not found" },
        { vsixPackage, "{" + vsixKeys + R"j(,"version":"4.7.0.I2017"})j",
            "logic: Incorrect version format: 4.7.0.I2017" },
        { vsixPackage, R"j({"id":"p","fileName":"f","vsVersion":[{"v":"16.0"}]})j",
            "logic: JSON value '' is not string" },
        { vsixPackage, R"j({"id":"p","fileName":"f","vsVersion":["sixteen"]})j",
            "logic: Incorrect version format: sixteen" },
        { vsixPackage, R"j({"id":"p/q","fileName":"f","vsVersion":"16.0"})j",
            "logic: Incorrect id format: p/q" },
        { vsixPackage, "{" + vsixKeys + R"j(,"certificateFileNames":[null]})j",
            "logic: JSON value '' is not string" },
        { dependency, R"j({})j",
            "schema: 'N14TarvoInstaller9DataModel16PluginDependencyE' field 'id' not found" },
        { dependency, R"j({"id":"a b"})j", "logic: Incorrect id format: a b" },
        { dependency, R"j({"id":"a","version":"[2.0"})j",
            "logic: Incorrect version range format: [2.0" },
        { dependency, R"j({"id":1})j", "logic: JSON value 'id' is not string" },
        { actionInstall, R"j({"fileName":"f"})j",
            "schema: 'N14TarvoInstaller9DataModel13ActionInstallE' field 'id' not found" },
        { actionInstall, R"j({"id":"a"})j",
            "schema: 'N14TarvoInstaller9DataModel13ActionInstallE' field 'fileName' not found" },
        { actionInstall, R"j({"id":"a","fileName":"f","version":"[1.0]"})j",
            "logic: Incorrect version format: [1.0]" },
        { actionInstall, R"j({"id":"a","fileName":"f","dependencies":[{"id":"d d"}]})j",
            "logic: Incorrect id format: d d" },
        { actionRemove, R"j({"version":"[1.0,2.0)"})j",
            "schema: 'N14TarvoInstaller9DataModel12ActionRemoveE' field 'id' not found" },
        { actionRemove, R"j({"id":"a","version":"1.0"})j",
            "logic: Incorrect version range format: 1.0" },
        { vsActionInstall, R"j({"fileName":"f","vsVersion":"16.0"})j",
            "schema: 'N14TarvoInstaller9DataModel13ActionInstallE' field 'id' not found" },
        { vsActionInstall, R"j({"id":"a","vsVersion":"16.0"})j",
            "schema: 'N14TarvoInstaller9DataModel13ActionInstallE' field 'fileName' not found" },
        { vsActionInstall, R"j({"id":"a","fileName":"f"})j",
            "schema: 'N14TarvoInstaller9DataModel15VSActionInstallE' field 'vsVersion' not found" },
        { vsActionRemove, R"j({"vsVersion":"16.0"})j",
            "schema: 'N14TarvoInstaller9DataModel12ActionRemoveE' field 'id' not found" },
        { vsActionRemove, R"j({"id":"a"})j",
            "schema: 'N14TarvoInstaller9DataModel14VSActionRemoveE' field 'vsVersion' not found" },
        { vsActionRemove, R"j({"id":"a","vsVersion":"v15"})j",
            "logic: Incorrect version format: v15" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // A row that does not parse is a mistake in the table, not a refusal by the reader, so it
        // stops the test before the comparison.
        ASSERT_TRUE(json.Parsed()) << row.json;
        EXPECT_EQ(Thrown([&] { row.read(json.Object()); }), row.thrown) << row.json;
    }
}

// An absent client is allowed and gives empty lists, while a "visualStudio" that is present but
// empty throws.
TEST(JsonObjectToIDEIntegration, AbsentClientsStayEmpty)
{
    // Key names are case-sensitive. "Eclipse" is not "eclipse", so the block is passed over
    // without an error and its range never reaches the record.
    ParsedJson const json(R"j({"Eclipse":{"supportedVersion":["[4.6,4.9)"]}})j");
    DataModel::IDEIntegration const integration = JsonObjectToIDEIntegration(json.Object());
    EXPECT_TRUE(integration.GetEclipseIDE().GetSupportedVersions().isEmpty());
    EXPECT_TRUE(integration.GetEclipseIDE().GetPackages().isEmpty());
    EXPECT_TRUE(integration.GetEclipseIDE().GetEmbeddedEclipsePath().isEmpty());
    EXPECT_TRUE(integration.GetVSIDE().GetSupportedVersions().isEmpty());
    EXPECT_TRUE(integration.GetVSIDE().GetSupportedBuildToolsVersions().isEmpty());
    EXPECT_TRUE(integration.GetVSIDE().GetPackages().isEmpty());
    EXPECT_TRUE(integration.GetXcodeIDE().GetSupportedVersions().isEmpty());
}

// Supported versions are stored as given. Repeats stay in the list, unlike the vsVersion values of
// a package, where they are dropped with a warning.
TEST(JsonObjectToClients, VersionListsTakeSingleValuesAndKeepDuplicates)
{
    struct Row
    {
        std::string json;
        std::vector<std::string> supported;
        std::vector<std::string> buildTools;
    };
    // The first two rows show that either key alone is enough, even with an empty list. The last
    // two show that a bare string becomes a list of one, and that "16.0" given twice stays twice.
    Row const rows[] = {
        { R"j({"supportedBuildToolsVersion":["16.0"]})j", {}, { "16.0" } },
        { R"j({"supportedVersion":[]})j", {}, {} },
        { R"j({"supportedVersion":"16.0"})j", { "16.0" }, {} },
        { R"j({"supportedVersion":["16.0","16.0"],"supportedBuildToolsVersion":"15.0"})j",
            { "16.0", "16.0" }, { "15.0" } },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        DataModel::VisualStudio const visualStudio = JsonObjectToVisualStudio(json.Object());
        EXPECT_EQ(Texts(visualStudio.GetSupportedVersions()), row.supported) << row.json;
        EXPECT_EQ(Texts(visualStudio.GetSupportedBuildToolsVersions()), row.buildTools) << row.json;
    }
    ParsedJson const eclipse(
        R"j({"supportedVersion":["[4.6,4.9)","[4.6,4.9)"],"embeddedEclipsePath":"[InstallDir]/e"})j");
    DataModel::Eclipse const eclipseRecord = JsonObjectToEclipse(eclipse.Object());
    // The extra parentheses keep the preprocessor from splitting the initialiser at its comma; a
    // list of one element does not need them.
    EXPECT_EQ(Texts(eclipseRecord.GetSupportedVersions()),
        (std::vector<std::string>{ "[4.6,4.9)", "[4.6,4.9)" }));
    // The bracketed name comes back exactly as written; reading the manifest does not expand it.
    EXPECT_EQ(eclipseRecord.GetEmbeddedEclipsePath(), QStringLiteral("[InstallDir]/e"));
    // Xcode has no package key.
    ParsedJson const xcode(
        R"j({"supportedVersion":"[12.0,)","packages":[{"id":"x"}],"xcodePackages":[{"id":"x"}]})j");
    // Neither "packages" nor "xcodePackages" is read. Their entry lacks a fileName, yet nothing
    // throws and the package list stays empty.
    DataModel::Xcode const xcodeRecord = JsonObjectToXcode(xcode.Object());
    EXPECT_EQ(Texts(xcodeRecord.GetSupportedVersions()), std::vector<std::string>{ "[12.0,)" });
    EXPECT_TRUE(xcodeRecord.GetPackages().isEmpty());
}

TEST(JsonObjectToPackages, EclipseFallbackPlainVsixVersionsAndDefaults)
{
    // The fourth part is not a number, so this is not a plain version. The Eclipse reader still
    // accepts it: 4.7.0.I2017 gives minor 7, update 0 and release "I2017". The VSIX reader refuses
    // the same string.
    ParsedJson const eclipse(R"j({"id":"p","version":"4.7.0.I2017","fileName":"p.zip"})j");
    DataModel::EclipsePackage const eclipsePackage = JsonObjectToEclipsePackage(eclipse.Object());
    EXPECT_EQ(eclipsePackage.GetVersion().GetUpdate(), 0);
    EXPECT_EQ(eclipsePackage.GetVersion().GetMinor(), 7);
    EXPECT_EQ(eclipsePackage.GetVersion().GetRelease(), QStringLiteral("I2017"));
    EXPECT_TRUE(eclipsePackage.GetDisplayName().isEmpty());
    EXPECT_TRUE(eclipsePackage.GetDependencies().isEmpty());
    EXPECT_TRUE(eclipsePackage.GetDeprecatedPackages().isEmpty());
    // A missing condition is not an error; it leaves a condition whose expression is empty.
    EXPECT_TRUE(eclipsePackage.GetInstallationCondition().GetExpression().isEmpty());
    EXPECT_TRUE(eclipsePackage.GetRemoveCondition().GetExpression().isEmpty());

    ParsedJson const vsix(R"j({"id":"p","fileName":"p.vsix","vsVersion":"16.0"})j");
    DataModel::VSIXPackage const vsixPackage = JsonObjectToVSIXPackage(vsix.Object());
    // The version is optional for a VSIX package and falls back to the minimal one, whereas an
    // Eclipse package without a version is refused.
    EXPECT_TRUE(vsixPackage.GetVersion().IsMinimal());
    EXPECT_EQ(Texts(vsixPackage.GetVSVersions()), std::vector<std::string>{ "16.0" });
    EXPECT_TRUE(vsixPackage.GetCertificateFileNames().isEmpty());

    ParsedJson const reference(R"j({"id":"org.eclipse.cdt"})j");
    // Without a version, a reference accepts any version of the plug-in.
    EXPECT_TRUE(JsonObjectToPluginDependency(reference.Object()).GetVersion().IsMatchAnyVersion());
}

TEST(JsonObjectToPackages, RepeatedReferencesAndVersionsAreDroppedWithWarnings)
{
    TarvoInstaller::Test::LogCapture capture;
    // Of 16.0, 16.0, 15.0 the second 16.0 goes. Of the three "d" references only the second goes:
    // a repeat must match in both id and version, and the third has the match-any range instead of
    // [1.0,2.0). The two "old" entries are equal, so one remains.
    ParsedJson const vsix(R"j({"id":"p","fileName":"p.vsix","vsVersion":["16.0","16.0","15.0"],
        "dependencies":[{"id":"d","version":"[1.0,2.0)"},{"id":"d","version":"[1.0,2.0)"},{"id":"d"}],
        "deprecatedPackages":[{"id":"old"},{"id":"old"}]})j");
    DataModel::VSIXPackage const package = JsonObjectToVSIXPackage(vsix.Object());
    EXPECT_EQ(Texts(package.GetVSVersions()), (std::vector<std::string>{ "16.0", "15.0" }));
    EXPECT_EQ(package.GetDependencies().size(), 2);
    EXPECT_EQ(package.GetDeprecatedPackages().size(), 1);
    // The whole log is compared, so there must be exactly one warning per dropped entry, in this
    // order: Visual Studio versions, dependencies, deprecated packages. The doubled brackets in
    // the last one are the message's own pair around the range's pair.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{
            "WARNING : <VSIXPackage::PushBackVSVersion>. Package p already has VSVersion 16.0",
            "WARNING : <IDEPlugin::PushBackDependency> IDEPlugin [p] already has dependency [d]",
            "WARNING : <IDEPlugin::PushBackDeprecatedPackage> IDEPlugin [p] already has "
            "deprecatedPackage [old] "
            "with version [[0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]]" }));
}

TEST(JsonObjectToActions, IdsUncheckedAndRemoveEveryVersionByDefault)
{
    // This id has a space and a slash. Package ids containing either, such as "com tarvo" or
    // "p/q", are refused, but an action's id is kept as written.
    ParsedJson const install(R"j({"id":"com tarvo/plugin","fileName":"f"})j");
    DataModel::ActionInstall const action = JsonObjectToActionInstall(install.Object());
    EXPECT_EQ(action.GetId(), QStringLiteral("com tarvo/plugin"));
    // An install action without a version gets the minimal one, while the remove action below gets
    // the range that matches any version. The same omission thus has a much wider effect on a
    // removal.
    EXPECT_TRUE(action.GetVersion().IsMinimal());
    ParsedJson const remove(R"j({"id":"old plugin"})j");
    EXPECT_TRUE(JsonObjectToActionRemove(remove.Object()).GetVersion().IsMatchAnyVersion());
    ParsedJson const vsRemove(R"j({"id":"old","vsVersion":["16.0","15.0"]})j");
    DataModel::VSActionRemove const vsAction = JsonObjectToVSActionRemove(vsRemove.Object());
    // The Visual Studio removal shares the match-any default for the plug-in's version. Its
    // vsVersion list is a separate value and has no default, so it must be given.
    EXPECT_TRUE(vsAction.GetVersion().IsMatchAnyVersion());
    EXPECT_EQ(Texts(vsAction.GetVSVersions()), (std::vector<std::string>{ "16.0", "15.0" }));
}

TEST(JsonObjectToIDEIntegration, ReadsAComponentManifestsIntegrationBlock)
{
    // Created before the file is read, so the check at the end covers parsing as well as the
    // readers.
    TarvoInstaller::Test::LogCapture capture;
    Core::Json::JsonDocument document;
    // ParseJsonFile returns 0 on success. The directory macro must expand to a string literal,
    // since it is joined to the file name at compile time.
    ASSERT_EQ(document.ParseJsonFile(
                  QStringLiteral(TARVO_TEST_DATA_DIR "/componentfragments/ideIntegration.json")),
        0);
    DataModel::IDEIntegration const integration =
        JsonObjectToIDEIntegration(document.At(QStringLiteral("ideIntegration")).GetJsonObject());

    DataModel::Eclipse const eclipse = integration.GetEclipseIDE();
    EXPECT_EQ(Texts(eclipse.GetSupportedVersions()),
        (std::vector<std::string>{ "[4.6,4.9)", "[4.10,5.0)" }));
    EXPECT_EQ(eclipse.GetEmbeddedEclipsePath(), QStringLiteral("[InstallDir]/ide/eclipse"));
    // The list is kept in a local because debugger below is a reference into it.
    QVector<DataModel::EclipsePackage> const eclipsePackages = eclipse.GetPackages();
    // Fatal, since the lines below index both elements.
    ASSERT_EQ(eclipsePackages.size(), 2);
    DataModel::EclipsePackage const& debugger = eclipsePackages[0];
    EXPECT_EQ(debugger.GetId(), QStringLiteral("com.tarvo.debugger.feature"));
    EXPECT_EQ(debugger.GetVersion().GetRelease(), QStringLiteral("I20170612-0950"));
    EXPECT_EQ(debugger.GetFileName(), QStringLiteral("eclipse/com.tarvo.debugger.zip"));
    EXPECT_EQ(debugger.GetDisplayName(), QStringLiteral("Tarvo Debugger"));
    EXPECT_EQ(Texts(debugger.GetDependencies()),
        (std::vector<std::string>{ "org.eclipse.cdt [9.0,10.0)",
            "org.eclipse.platform [0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]" }));
    EXPECT_EQ(debugger.GetInstallationCondition().GetExpression(),
        QStringLiteral("[EclipseSource] != 'none'"));
    EXPECT_EQ(debugger.GetRemoveCondition().GetExpression(), QStringLiteral("true"));
    // "(,4.0)" has no lower bound and excludes 4.0, so it covers the versions before 4.0.
    EXPECT_EQ(Texts(debugger.GetDeprecatedPackages()),
        (std::vector<std::string>{ "com.tarvo.gdb.feature (,4.0)" }));
    EXPECT_EQ(eclipsePackages[1].GetVersion().ToString(), QStringLiteral("2024.1.0"));

    DataModel::VisualStudio const visualStudio = integration.GetVSIDE();
    EXPECT_EQ(Texts(visualStudio.GetSupportedVersions()),
        (std::vector<std::string>{ "15.0", "16.0" }));
    EXPECT_EQ(Texts(visualStudio.GetSupportedBuildToolsVersions()),
        std::vector<std::string>{ "16.0" });
    ASSERT_EQ(visualStudio.GetPackages().size(), 1);
    // Taken as a copy, so it does not depend on how long the list returned by GetPackages lives.
    DataModel::VSIXPackage const vsix = visualStudio.GetPackages()[0];
    EXPECT_EQ(vsix.GetVersion().ToString(), QStringLiteral("2024.1.0.17"));
    EXPECT_EQ(Texts(vsix.GetVSVersions()), (std::vector<std::string>{ "15.0", "16.0" }));
    EXPECT_EQ(Texts(vsix.GetDependencies()).size(), 1u);
    EXPECT_EQ(vsix.GetCertificateFileNames(), QVector<QString>{ "tarvo-signing.pem" });

    EXPECT_EQ(integration.GetXcodeIDE().GetSupportedVersions().size(), 1);
    // Checked by what the range accepts, not by its text: it has to include 15.4.
    EXPECT_TRUE(integration.GetXcodeIDE().GetSupportedVersions()[0].MatchRange(
        Core::Version(QStringLiteral("15.4"))));
    // Repeated entries would have logged warnings, so an empty log also shows that nothing in this
    // block was dropped.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(JsonObjectToActions, ReadsASessionsIdeActions)
{
    Core::Json::JsonDocument document;
    ASSERT_EQ(document.ParseJsonFile(
                  QStringLiteral(TARVO_TEST_DATA_DIR "/componentfragments/sessionIdeActions.json")),
        0);
    JsonObject const eclipse = document.At(QStringLiteral("eclipse")).GetJsonObject();
    JsonObject const visualStudio = document.At(QStringLiteral("visualStudio")).GetJsonObject();

    // Only the first entry is read, through Begin(), so the data file must keep at least one
    // install action here. The same holds for both Visual Studio lists below.
    Core::Json::JsonArray const installs = eclipse.At(QStringLiteral("install")).GetJsonArray();
    DataModel::ActionInstall const install =
        JsonObjectToActionInstall((*installs.Begin()).GetJsonObject());
    EXPECT_EQ(install.GetId(), QStringLiteral("com.tarvo.debugger.feature"));
    EXPECT_EQ(install.GetVersion().ToString(), QStringLiteral("2024.1.0"));
    EXPECT_EQ(Texts(install.GetPluginDependencies()),
        std::vector<std::string>{ "org.eclipse.cdt [9.0,10.0)" });

    // Reduces each removal to its id and one word: "every" when the range matches any version,
    // "some" when it is limited. A single comparison then covers the order, the count and the
    // default.
    std::vector<std::string> removed;
    Core::Json::JsonArray const removes = eclipse.At(QStringLiteral("remove")).GetJsonArray();
    for (auto it = removes.Begin(); it != removes.End(); ++it)
    {
        DataModel::ActionRemove const remove = JsonObjectToActionRemove((*it).GetJsonObject());
        removed.push_back(
            Text(remove.GetId()) + (remove.GetVersion().IsMatchAnyVersion() ? " every" : " some"));
    }
    EXPECT_EQ(removed,
        (std::vector<std::string>{ "com.tarvo.gdb.feature some", "com.tarvo.old.feature every" }));

    Core::Json::JsonArray const vsInstalls =
        visualStudio.At(QStringLiteral("install")).GetJsonArray();
    DataModel::VSActionInstall const vsInstall =
        JsonObjectToVSActionInstall((*vsInstalls.Begin()).GetJsonObject());
    // The session names the package by an absolute path, whereas the component manifest above uses
    // a relative one such as "eclipse/com.tarvo.debugger.zip". The reader stores the text
    // unchanged.
    EXPECT_EQ(vsInstall.GetFileName(), QStringLiteral("/opt/tarvo/vs/TarvoDebugger.vsix"));
    EXPECT_EQ(Texts(vsInstall.GetVSVersions()), std::vector<std::string>{ "16.0" });
    Core::Json::JsonArray const vsRemoves =
        visualStudio.At(QStringLiteral("remove")).GetJsonArray();
    DataModel::VSActionRemove const vsRemove =
        JsonObjectToVSActionRemove((*vsRemoves.Begin()).GetJsonObject());
    // The version here differs from the install action's 16.0, so mixing up the two lists would be
    // noticed.
    EXPECT_EQ(Texts(vsRemove.GetVSVersions()), std::vector<std::string>{ "15.0" });
}

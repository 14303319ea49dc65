// The IDE client records and the integration block that holds one of each.

#include "datamodel/IDEIntegration.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

using namespace TarvoInstaller;
using DataModel::Eclipse;
using DataModel::IDEIntegration;
using DataModel::VisualStudio;
using DataModel::Xcode;
using Test::Thrown;

TEST(IDEClient, SupportedVersionsAreParsedAndDuplicatesKept)
{
    // These lists are plain sequences: pushing the same text twice gives two entries. The version
    // lists of VSIXPackage and VSActionInstall, by contrast, drop repeats with a warning.
    VisualStudio visualStudio;
    visualStudio.PushBackSupportedVersion(QStringLiteral("16.0"));
    visualStudio.PushBackSupportedVersion(QStringLiteral("16.0"));
    visualStudio.PushBackSupportedBuildToolsVersion(QStringLiteral("15.0"));
    visualStudio.PushBackSupportedBuildToolsVersion(QStringLiteral("15.0"));
    Eclipse eclipse;
    eclipse.PushBackSupportedVersion(QStringLiteral("[4.6,4.9)"));
    eclipse.PushBackSupportedVersion(QStringLiteral("[4.6,4.9)"));
    // The expected vector holds two equal parsed values, so this checks both the parsing and the
    // count. Visual Studio entries are single versions, while the Eclipse ones further down are
    // ranges.
    EXPECT_EQ(visualStudio.GetSupportedVersions(),
        (QVector<Core::Version>(2, Core::Version(QStringLiteral("16.0")))));
    EXPECT_EQ(visualStudio.GetSupportedBuildToolsVersions().size(), 2);
    EXPECT_EQ(eclipse.GetSupportedVersions(),
        (QVector<Core::VersionRange>(2, Core::VersionRange(QStringLiteral("[4.6,4.9)")))));
}

TEST(IDEClient, UnparsedVersionsLeaveTheListsAsTheyWere)
{
    Eclipse eclipse;
    VisualStudio visualStudio;
    Xcode xcode;
    // A bare "4.7" is a valid version but not a range, so the Eclipse list refuses it. Thrown
    // returns the kind of exception and its message as one string.
    EXPECT_EQ(Thrown([&] { eclipse.PushBackSupportedVersion(QStringLiteral("4.7")); }),
        "logic: Incorrect version range format: 4.7");
    EXPECT_EQ(Thrown([&] { xcode.PushBackSupportedVersion(QStringLiteral("[12,")); }),
        "logic: Incorrect version range format: [12,");
    // The opposite case: Visual Studio takes single versions, so bracketed range text is refused,
    // and so is a "v" prefix in the build tools list.
    EXPECT_EQ(Thrown([&] { visualStudio.PushBackSupportedVersion(QStringLiteral("[16.0]")); }),
        "logic: Incorrect version format: [16.0]");
    EXPECT_EQ(Thrown(
                  [&] { visualStudio.PushBackSupportedBuildToolsVersion(QStringLiteral("v16")); }),
        "logic: Incorrect version format: v16");
    // Parsing has to finish before anything is appended. If an entry were added first and filled
    // in afterwards, a refused text would leave a default one behind.
    EXPECT_TRUE(eclipse.GetSupportedVersions().isEmpty());
    EXPECT_TRUE(xcode.GetSupportedVersions().isEmpty());
    EXPECT_TRUE(visualStudio.GetSupportedVersions().isEmpty());
    EXPECT_TRUE(visualStudio.GetSupportedBuildToolsVersions().isEmpty());
}

TEST(IDEClient, PackagesAreIndependentCopies)
{
    DataModel::EclipsePackage package;
    package.SetId(QStringLiteral("com.tarvo.plugin"));
    Eclipse eclipse;
    // The same package goes in twice and is changed afterwards. Both entries must keep the old id,
    // which shows that the list holds values of its own and does not reject duplicates.
    eclipse.PushBackPackage(package);
    eclipse.PushBackPackage(package);
    package.SetId(QStringLiteral("changed"));
    // An assertion rather than an expectation, because the indexing below needs two elements.
    ASSERT_EQ(eclipse.GetPackages().size(), 2);
    EXPECT_EQ(eclipse.GetPackages()[0].GetId(), QStringLiteral("com.tarvo.plugin"));
    EXPECT_EQ(eclipse.GetPackages()[1].GetId(), QStringLiteral("com.tarvo.plugin"));
}

TEST(IDEIntegration, UnmentionedIdesAreEmptyAndSettersReplaceWholeRecords)
{
    VisualStudio withVersions;
    withVersions.PushBackSupportedVersion(QStringLiteral("16.0"));
    VisualStudio buildToolsOnly;
    buildToolsOnly.PushBackSupportedBuildToolsVersion(QStringLiteral("16.0"));
    IDEIntegration integration;
    integration.SetVSIDE(withVersions);
    // The second call replaces the whole record instead of merging into it. The 16.0 pushed into
    // the first record's supported versions is gone, and just the build tools entry remains.
    integration.SetVSIDE(buildToolsOnly);
    EXPECT_TRUE(integration.GetVSIDE().GetSupportedVersions().isEmpty());
    EXPECT_EQ(integration.GetVSIDE().GetSupportedBuildToolsVersions().size(), 1);
    // No setter has run for Eclipse or Xcode yet, so the getters hand out empty records. A caller
    // sees an IDE that was not mentioned as empty lists and an empty path, not as an error.
    Eclipse const eclipse = integration.GetEclipseIDE();
    EXPECT_TRUE(eclipse.GetSupportedVersions().isEmpty());
    EXPECT_TRUE(eclipse.GetPackages().isEmpty());
    EXPECT_TRUE(eclipse.GetEmbeddedEclipsePath().isEmpty());
    EXPECT_TRUE(integration.GetXcodeIDE().GetSupportedVersions().isEmpty());
    EXPECT_TRUE(integration.GetXcodeIDE().GetPackages().isEmpty());

    Eclipse embedded;
    // The bracketed placeholder is kept as plain text; neither the record nor the integration
    // block expands it.
    embedded.SetEmbeddedEclipsePath(QStringLiteral("[InstallDir]/eclipse"));
    integration.SetEclipseIDE(embedded);
    EXPECT_EQ(integration.GetEclipseIDE().GetEmbeddedEclipsePath(),
        QStringLiteral("[InstallDir]/eclipse"));
}

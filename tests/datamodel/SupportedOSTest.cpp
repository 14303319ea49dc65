// Operating-system definitions and requirements, and IDE requirements.

#include "datamodel/SupportedOS.h"
#include "core/CoreException.h"
#include "datamodel/SupportedIDE.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::DataModel;
using Test::Thrown;

namespace {

// The text ToString gives for a range that was never set. Expected strings put the system's
// display name and a hyphen in front of it.
std::string const allVersions = "[0.0.0.0-0,2147483647.2147483647.2147483647.2147483647]";

// A null range skips SetVersion and leaves the default, which matches any version. An empty string
// wouldn't do instead, since SetVersion throws on it.
OperatingSystemDefinition Definition(char const* name, char const* range = nullptr)
{
    OperatingSystemDefinition definition;
    definition.SetOperatingSystem(QString::fromLatin1(name));
    if (range)
        definition.SetVersion(QString::fromLatin1(range));
    return definition;
}

// Mirrors Definition: without a range the IDE requirement goes on matching any version. A name
// that SetIDE refuses would throw out of here, so the callers pass good ones.
SupportedIDE Ide(char const* name, char const* range = nullptr)
{
    SupportedIDE ide;
    ide.SetIDE(QString::fromLatin1(name));
    if (range)
        ide.SetVersion(QString::fromLatin1(range));
    return ide;
}

} // namespace

TEST(OperatingSystemDefinition, DefaultsToUnknownForEveryVersion)
{
    OperatingSystemDefinition const definition;
    EXPECT_EQ(definition.GetOperatingSystem(), OperatingSystem::Unknown);
    EXPECT_EQ(definition.GetOperatingSystemType(), OperatingSystemType::Unknown);
    EXPECT_EQ(definition.GetOperatingSystemString(), QStringLiteral("Unknown"));
    EXPECT_EQ(definition.GetOperatingSystemTypeString(), QStringLiteral("Unknown"));
    EXPECT_TRUE(definition.GetVersion().IsMatchAnyVersion());
    EXPECT_EQ(definition.ToString().toStdString(), "Unknown-" + allVersions);
}

TEST(OperatingSystemDefinition, NamesIgnoreCaseAndSetSystemFamilyAndTexts)
{
    struct Row
    {
        char const* name;
        OperatingSystem system;
        OperatingSystemType family;
        char const* display;
        char const* familyText;
    };
    // The given name, the display text and the family are three separate things: redhat is shown
    // as Red Hat and belongs to Linux, and both Windows systems share one family. The odd casing
    // in rows such as uBuNtU shows that case is ignored throughout the name, not just in its first
    // letter.
    Row const rows[] = {
        { "macos", OperatingSystem::MacOS, OperatingSystemType::MacOS, "macOS", "macOS" },
        { "WindowsClient", OperatingSystem::WindowsClient, OperatingSystemType::Windows,
            "Windows Client", "Windows" },
        { "windowsserver", OperatingSystem::WindowsServer, OperatingSystemType::Windows,
            "Windows Server", "Windows" },
        { "CENTOS", OperatingSystem::CentOS, OperatingSystemType::Linux, "CentOS", "Linux" },
        { "debian", OperatingSystem::Debian, OperatingSystemType::Linux, "Debian", "Linux" },
        { "Fedora", OperatingSystem::Fedora, OperatingSystemType::Linux, "Fedora", "Linux" },
        { "redhat", OperatingSystem::RedHat, OperatingSystemType::Linux, "Red Hat", "Linux" },
        { "uBuNtU", OperatingSystem::Ubuntu, OperatingSystemType::Linux, "Ubuntu", "Linux" },
        { "sles", OperatingSystem::Sles, OperatingSystemType::Linux, "SUSE Linux Enterprise Server",
            "Linux" },
        { "QuentaLinux", OperatingSystem::QuentaLinux, OperatingSystemType::Linux, "Quenta Linux",
            "Linux" },
        { "amazonlinux", OperatingSystem::AmazonLinux, OperatingSystemType::Linux, "Amazon Linux",
            "Linux" },
    };
    for (Row const& row : rows)
    {
        OperatingSystemDefinition const definition = Definition(row.name);
        EXPECT_EQ(definition.GetOperatingSystem(), row.system) << row.name;
        EXPECT_EQ(definition.GetOperatingSystemType(), row.family) << row.name;
        EXPECT_EQ(definition.GetOperatingSystemString(), QString::fromLatin1(row.display))
            << row.name;
        EXPECT_EQ(definition.GetOperatingSystemTypeString(), QString::fromLatin1(row.familyText))
            << row.name;
    }
    EXPECT_EQ(Definition("ubuntu", "[18.10,22.10)").ToString(),
        QStringLiteral("Ubuntu-[18.10,22.10)"));
}

TEST(OperatingSystemDefinition, RefusedNameClearsSystemAndFamilyAndNamesTheTextAsGiven)
{
    // Near misses: spaces or a line feed aren't trimmed, linux and Windows name families rather
    // than systems, red hat is the display spelling where redhat is the accepted one, and UBUNTU2
    // shows that a matching start isn't enough.
    for (char const* name :
        { "ubuntu ", " ubuntu", "", "linux", "red hat", "ubuntu\n", "Windows", "UBUNTU2" })
    {
        // Begins as Debian so that the reset to Unknown can be seen. A caller that catches the
        // exception is left with a cleared system, unlike a refused range, which leaves the old
        // one in place.
        OperatingSystemDefinition definition = Definition("debian");
        EXPECT_EQ(Thrown([&] { definition.SetOperatingSystem(QString::fromLatin1(name)); }),
            std::string("logic: Incorrect OS: ") + name)
            << name;
        EXPECT_EQ(definition.GetOperatingSystem(), OperatingSystem::Unknown) << name;
        EXPECT_EQ(definition.GetOperatingSystemType(), OperatingSystemType::Unknown) << name;
    }
}

TEST(OperatingSystemDefinition, BadRangeThrowsTheParserTextAndKeepsTheRange)
{
    OperatingSystemDefinition definition = Definition("ubuntu", "[1.0,2.0]");
    EXPECT_EQ(Thrown([&] { definition.SetVersion(QStringLiteral("1.0")); }),
        "logic: Incorrect version range format: 1.0");
    EXPECT_EQ(Thrown([&] { definition.SetVersion(QString()); }),
        "logic: Incorrect version range format: ");
    // Here the brackets parse and the order of the bounds is what gets refused: 2.0 is greater
    // than 1.0. This message quotes the bounds without their brackets.
    EXPECT_EQ(Thrown([&] { definition.SetVersion(QStringLiteral("[2.0,1.0]")); }),
        "logic: Invalid version range format, minimal version is greater than maximal version: "
        "2.0,1.0");
    EXPECT_EQ(definition.GetVersion().ToString(), QStringLiteral("[1.0,2.0]"));
}

TEST(SupportedOperatingSystem, KnowsOnlyCriticalAndWarning)
{
    EXPECT_EQ(SupportedOperatingSystem().GetType(), PreRequisiteType::Warning);
    struct Row
    {
        PreRequisiteType given;
        PreRequisiteType stored;
    };
    // CriticalRetry is folded into Critical, so a requirement given it reads back as plain
    // Critical. Values outside the named ones are stored as one of the two as well: 7 becomes
    // Warning and -1 becomes Critical.
    Row const rows[] = {
        { PreRequisiteType::Critical, PreRequisiteType::Critical },
        { PreRequisiteType::CriticalRetry, PreRequisiteType::Critical },
        { PreRequisiteType::Warning, PreRequisiteType::Warning },
        { static_cast<PreRequisiteType>(7), PreRequisiteType::Warning },
        { static_cast<PreRequisiteType>(-1), PreRequisiteType::Critical },
    };
    for (Row const& row : rows)
    {
        SupportedOperatingSystem requirement;
        // Starts each row from Warning, so a stored Critical must come from the second call.
        requirement.SetType(PreRequisiteType::Warning);
        requirement.SetType(row.given);
        EXPECT_EQ(requirement.GetType(), row.stored) << static_cast<int>(row.given);
    }
}

TEST(SupportedOperatingSystem, ListsDropSameSystemWithEqualRangeAndStayIndependent)
{
    // Must exist before the first push, as the warnings are logged during the calls.
    TarvoInstaller::Test::LogCapture capture;
    SupportedOperatingSystem requirement;
    requirement.PushBackSupportedOperatingSystem(Definition("ubuntu"));
    // Resolves to the same system with the same match-any range, so it is dropped with a warning.
    // The next push has the narrower [20.10,22.10) and is kept: ranges are compared for equality,
    // not overlap.
    requirement.PushBackSupportedOperatingSystem(Definition("UBUNTU"));
    requirement.PushBackSupportedOperatingSystem(Definition("ubuntu", "[20.10,22.10)"));
    requirement.PushBackSupportedOperatingSystem(Definition("debian"));
    // The same system in the other list is accepted.
    requirement.PushBackUnSupportedOperatingSystem(Definition("ubuntu"));
    // The second ubuntu in this list is a duplicate by the same rule, and its warning names the
    // other method and list.
    requirement.PushBackUnSupportedOperatingSystem(Definition("ubuntu"));

    QVector<OperatingSystemDefinition> const supported = requirement.GetSupportedOperatingSystems();
    // Four pushes less one duplicate. Stopping here on a mismatch keeps the indexing below inside
    // the list.
    ASSERT_EQ(supported.size(), 3);
    EXPECT_EQ(supported[0].ToString().toStdString(), "Ubuntu-" + allVersions);
    EXPECT_EQ(supported[1].ToString(), QStringLiteral("Ubuntu-[20.10,22.10)"));
    EXPECT_EQ(supported[2].GetOperatingSystem(), OperatingSystem::Debian);
    EXPECT_EQ(requirement.GetUnSupportedOperatingSystems().size(), 1);
    // Compares the complete log, so it also shows that the accepted pushes, ubuntu in the second
    // list among them, logged nothing.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <SupportedOS::PushBackSupportedOperatingSystem>. "
                                   "SupportedOperatingSystem already "
                                   "has OperatingSystemDefinition [Ubuntu-"
                + allVersions + "] in supported list",
            "WARNING : <SupportedOS::PushBackUnSupportedOperatingSystem>. SupportedOperatingSystem "
            "already "
            "has OperatingSystemDefinition [Ubuntu-"
                + allVersions + "] in unSupported list" }));
}

TEST(SupportedOperatingSystem, CopiesAreIndependent)
{
    SupportedOperatingSystem original;
    original.PushBackSupportedOperatingSystem(Definition("fedora"));
    SupportedOperatingSystem copy = original;
    // Changes the copy's list and type; the original must still hold one system and its default
    // Warning.
    copy.PushBackSupportedOperatingSystem(Definition("centos"));
    copy.SetType(PreRequisiteType::Critical);
    EXPECT_EQ(original.GetSupportedOperatingSystems().size(), 1);
    EXPECT_EQ(original.GetType(), PreRequisiteType::Warning);
    EXPECT_EQ(copy.GetSupportedOperatingSystems().size(), 2);
}

TEST(SupportedIDE, NamesAndDefaults)
{
    SupportedIDE const fresh;
    EXPECT_EQ(fresh.GetIDE(), IDE::Unknown);
    EXPECT_TRUE(fresh.GetVersion().IsMatchAnyVersion());

    struct Row
    {
        char const* name;
        IDE ide;
    };
    // Eclipse is recognised inside a longer text, so a full product title passes. For 2010 the
    // short vs form and the long VisualStudio form lead to the same value.
    Row const rows[] = {
        { "eclipse", IDE::Eclipse },
        { "My ECLIPSE for C++ 2020", IDE::Eclipse },
        { "vs2010", IDE::VS2010 },
        { "VisualStudio2010", IDE::VS2010 },
        { "VS2013", IDE::VS2013 },
        { "visualstudio2015", IDE::VS2015 },
        { "VisualStudio2017", IDE::VS2017 },
        { "vs2019", IDE::VS2019 },
        { "XCode", IDE::Xcode },
    };
    for (Row const& row : rows)
        EXPECT_EQ(Ide(row.name).GetIDE(), row.ide) << row.name;

    SupportedIDE ranged = Ide("xcode", "[10.0,)");
    EXPECT_EQ(ranged.GetVersion().ToString(), QStringLiteral("[10.0,)"));
    // A refused range leaves [10.0,) in place, its upper end still open.
    EXPECT_EQ(Thrown([&] { ranged.SetVersion(QStringLiteral("10")); }),
        "logic: Incorrect version range format: 10");
    EXPECT_EQ(ranged.GetVersion().ToString(), QStringLiteral("[10.0,)"));
}

TEST(SupportedIDE, RefusedNameSetsUnknownAndNamesTheTextAsGiven)
{
    // Unlike with Eclipse, a Visual Studio or Xcode name has to match as a whole: the 2012 forms
    // are unknown, a space inside or after the name isn't skipped, and a bare year isn't enough.
    for (char const* name :
        { "vs2012", "VisualStudio2012", "", "vs 2019", "vs2019 ", "x code", "2019", "ide" })
    {
        SupportedIDE ide = Ide("vs2017");
        EXPECT_EQ(Thrown([&] { ide.SetIDE(QString::fromLatin1(name)); }),
            std::string("logic: Incorrect IDE: ") + name)
            << name;
        EXPECT_EQ(ide.GetIDE(), IDE::Unknown) << name;
    }
}

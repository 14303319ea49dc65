// Every enum reader: the names it accepts, a set of names it refuses, and its texts.

#include "manifestloader/EnumReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Core::Json::JsonValueBase;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// One row drives one enum reader through the three tests below: its accepted names must convert to
// the listed numbers, its refused names must throw the row's text, and values that are not strings
// must throw a type text shared by all rows. Adding a row to Rows() puts a reader under all three.
struct ReaderRow
{
    char const* reader;
    // The enum types differ from row to row, so results are compared as int. The numbers in the
    // table are therefore the enumerators' underlying values, and renumbering an enum fails here.
    std::function<int(JsonValueBase const&)> convert;
    std::vector<std::pair<std::string, int>> accepted;
    // Near misses such as another letter case, a stray space or another separator, which show that
    // the readers neither trim nor fold case.
    std::vector<std::string> refused;
    std::string refusal; // "<kind>: <text>", %1 standing for the refused name
};

// Hides the enum type E, deduced from the function pointer, so that readers of different enums fit
// in one table.
template <typename E>
std::function<int(JsonValueBase const&)> AsInt(E (*convert)(JsonValueBase const&))
{
    // The pointer is captured by value because the returned function outlives this call's
    // parameter.
    return [convert](JsonValueBase const& value) { return static_cast<int>(convert(value)); };
}

// Doubles backslashes and adds the outer quotes, so a\b becomes "a\\b". Nothing else is escaped,
// so a name holding a double quote or a control character can't be passed through here.
std::string Quoted(std::string const& text)
{
    QString const json =
        QString::fromStdString(text).replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return "\"" + json.toStdString() + "\"";
}

std::vector<ReaderRow> const& Rows()
{
    // Built on the first call and shared by the tests. The numbers need not start at 0 or run on:
    // install modes start at 1 and manifest types go 0, 1, 10, 18. The two IDE readers share
    // values but not spellings: "vs2019" and "2019" both give 6, and each reader refuses the
    // other's form.
    static std::vector<ReaderRow> const rows{
        { "ConvertToEnumOS", AsInt(&ConvertToEnumOS),
            { { "unknown", 0 }, { "macos", 1 }, { "windowsclient", 2 }, { "windowsserver", 3 },
                { "centos", 4 }, { "debian", 5 }, { "fedora", 6 }, { "redhat", 7 }, { "ubuntu", 8 },
                { "sles", 9 }, { "quentalinux", 10 }, { "amazonlinux", 11 } },
            { "Ubuntu", "linux", "", " debian" }, "schema: Unknown OS!" },
        { "ConvertToEnumIDE", AsInt(&ConvertToEnumIDE),
            { { "unknown", 0 }, { "eclipse", 1 }, { "vs2010", 2 }, { "vs2013", 3 }, { "vs2015", 4 },
                { "vs2017", 5 }, { "vs2019", 6 } },
            { "2019", "xcode", "Eclipse", "vs2022" }, "schema: Unknown IDE!" },
        { "ConvertToEnumIDEVisualStudio", AsInt(&ConvertToEnumIDEVisualStudio),
            { { "2010", 2 }, { "2013", 3 }, { "2015", 4 }, { "2017", 5 }, { "2019", 6 } },
            { "vs2019", "2012", "2019 " }, "schema: Unknown VisualStudio!" },
        { "ConvertToEnumChecksumAlgorithm", AsInt(&ConvertToEnumChecksumAlgorithm),
            { { "sha256", 0 }, { "sha384", 1 }, { "sha512", 2 } }, { "SHA256", "md5", "sha-256" },
            "schema: Unknown Checksum Algorithm!" },
        { "ConvertToEnumCoexistenceAction", AsInt(&ConvertToEnumCoexistenceAction),
            { { "optional-remove", 0 }, { "remove", 1 } }, { "optional_remove", "Remove", "keep" },
            "schema: Unknown Coexistence Action!" },
        { "ConvertToEnumInstallMode", AsInt(&ConvertToEnumInstallMode),
            { { "install", 1 }, { "modify", 2 }, { "repair", 3 }, { "remove", 4 } },
            { "download", "update", "none", "consoleWriter", "Install" },
            "schema: Unknown Install Mode!" },
        { "ConvertToEnumPreRequestType", AsInt(&ConvertToEnumPreRequestType),
            { { "critical", 0 }, { "critical-retry", 1 }, { "warning", 2 } },
            { "Critical", "error", "critical_retry" }, "schema: Unknown PreRequisite Type!" },
        { "ConvertToEnumPreRequisiteSequence", AsInt(&ConvertToEnumPreRequisiteSequence),
            { { "after-loading", 0 }, { "after-component-selection", 1 }, { "before-install", 2 } },
            { "installation-condition", "After-Loading", "before install" },
            "schema: Unknown PreRequisite Sequence!" },
        { "ConvertToEnumArchitecture", AsInt(&ConvertToEnumArchitecture),
            { { "x86", 0 }, { "x64", 1 } }, { "X64", " x64", "amd64", "x86_64" },
            "schema: Unknown Host Architecture!" },
        { "ConvertToEnumDependencyType", AsInt(&ConvertToEnumDependencyType),
            { { "recommended", 0 }, { "required", 1 }, { "optional", 2 } },
            { "Required", "mandatory" }, "schema: Unknown Dependency Type!" },
        { "ConvertToEnumExecutionType", AsInt(&ConvertToEnumExecutionType),
            { { "pre-install", 0 }, { "post-install", 1 }, { "pre-remove", 2 },
                { "post-remove", 3 } },
            { "Pre-Install", "preinstall" }, "schema: Unknown Execution Type!" },
        { "ConvertToEnumReleaseType", AsInt(&ConvertToEnumReleaseType),
            { { "alpha", 0 }, { "beta", 1 }, { "gold", 2 } }, { "Gold", "rc", "release" },
            "schema: Unknown Release Type!" },
        { "ConvertToEnumManifestType", AsInt(&ConvertToEnumManifestType),
            { { "component", 0 }, { "product", 1 }, { "statemanifest", 10 },
                { "downloadconfig", 18 } },
            { "StateManifest", "package", "" },
            "core: '%1' is unknown manifest type name. Conversion to manifest type is failed." },
        { "ConvertToEnumInstallationState", AsInt(&ConvertToEnumInstallationState),
            { { "installed", 0 }, { "notinstalled", 1 } }, { "Installed", "not-installed", "" },
            "core: '%1' is unknown enum type name. Conversion to string is failed." },
    };
    return rows;
}

} // namespace

TEST(EnumReaders, AcceptExactlyTheirTablesNames)
{
    for (ReaderRow const& row : Rows())
    {
        for (auto const& [name, value] : row.accepted)
        {
            ParsedJson const json("{\"v\":" + Quoted(name) + "}");
            // No row expects -1, so a reader that throws also fails the value check below.
            int converted = -1;
            // Thrown gives the exception as "<kind>: <text>", and an empty string when nothing was
            // thrown.
            EXPECT_EQ(Thrown([&] { converted = row.convert(json.Member(QStringLiteral("v"))); }),
                "")
                << row.reader << " " << name;
            EXPECT_EQ(converted, value) << row.reader << " " << name;
        }
    }
}

TEST(EnumReaders, RefuseOtherNamesWithTheirOwnText)
{
    for (ReaderRow const& row : Rows())
    {
        for (std::string const& name : row.refused)
        {
            ParsedJson const json("{\"v\":" + Quoted(name) + "}");
            std::string expected = row.refusal;
            // Two rows, manifest type and installation state, carry the marker. For "package" the
            // expected text starts "core: 'package' is unknown", and for the empty name the two
            // quotes stand side by side.
            std::size_t const place = expected.find("%1");
            if (place != std::string::npos)
                expected.replace(place, 2, name);
            EXPECT_EQ(Thrown([&] { row.convert(json.Member(QStringLiteral("v"))); }), expected)
                << row.reader << " " << name;
        }
    }
}

// The type check comes before any name lookup, so the text is the same for all readers, including
// those whose refusals are of kind core.
TEST(EnumReaders, ValuesThatAreNotStringsFailWithTheTypeText)
{
    for (ReaderRow const& row : Rows())
    {
        // One value of each other JSON kind. The array holds a name the architecture reader
        // accepts, which shows that a single element is not unwrapped.
        for (char const* value : { "64", "null", "true", "[\"x64\"]", "{}" })
        {
            // The value goes in raw, since Quoted would turn it into a string. The member is
            // called 'value' here because the expected text repeats the member's name.
            ParsedJson const json(std::string("{\"value\":") + value + "}");
            EXPECT_EQ(Thrown([&] { row.convert(json.Member(QStringLiteral("value"))); }),
                "logic: JSON value 'value' is not string")
                << row.reader << " " << value;
        }
    }
}

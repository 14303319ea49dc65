// The dependency, provided-identity, coexistence and upgrade-rule readers.

#include "manifestloader/DependencyReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Test::ParsedJson;
using Test::Thrown;

namespace {

std::string S(QString const& text)
{
    return text.toStdString();
}

// Keeps apart two states that a plain text could blur: "null" for a range that was not set and
// "any" for one that admits all versions. Null is asked first, so it wins if a range answers yes
// to both.
std::string Range(Core::VersionRange const& range)
{
    if (range.IsNull())
        return "null";
    if (range.IsMatchAnyVersion())
        return "any";
    return S(range.ToString());
}

// "id|range|type|expression|ignore flags|visibility|tags"
std::string Describe(DataModel::Dependency const& dependency)
{
    // Brackets around each tag make repeats and order visible: [pro][pro] shows that a repeated
    // tag is kept, and an empty list leaves nothing after the last bar.
    std::string tags;
    for (QString const& tag : dependency.GetWhen().GetProductTags())
        tags += "[" + S(tag) + "]";
    // Enum values are printed as numbers and the flags as E, C and I, or a dash when off. So
    // a|[1.0]|1||---|2| reads: type 1, no expression, no flag set, visibility 2, no tags.
    // Reordering the enums changes the expected texts. The parentheses are needed because + binds
    // tighter than the conditional operator.
    return S(dependency.GetId()) + "|" + Range(dependency.GetVersion()) + "|"
        + std::to_string(static_cast<int>(dependency.GetType())) + "|"
        + S(dependency.GetExpression()) + "|"
        + (dependency.GetIgnoreExpressionFailure() ? "E" : "-")
        + (dependency.GetIgnoreInstallationConditionFailure() ? "C" : "-")
        + (dependency.GetIgnoreInstallationFailure() ? "I" : "-") + "|"
        + std::to_string(static_cast<int>(dependency.GetVisible())) + "|" + tags;
}

// "id|version|language|type"
std::string Describe(DataModel::Manifest const& provide)
{
    return S(provide.GetId()) + "|" + S(provide.GetVersion().ToString()) + "|"
        + S(provide.GetLanguage()) + "|" + std::to_string(static_cast<int>(provide.GetType()));
}

// Labels every part, as an upgrade has many optional fields and an empty one would be hard to
// place otherwise. The tail from " action=" onwards must match kUpgradeDefaults character by
// character.
std::string Describe(DataModel::Upgrade const& upgrade)
{
    std::string codes;
    for (QString const& code : upgrade.GetMsiComponentCodes())
        codes += "[" + S(code) + "]";
    std::string properties;
    // Held in a local so that both iterators come from the same map, whatever the getter returns.
    // QMap walks its keys in sorted order, not in document order, which is why A is printed before
    // REBOOT.
    QMap<QString, QString> const map = upgrade.GetMsiRemoveProperty();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        properties += "[" + S(it.key()) + "=" + S(it.value()) + "]";
    return "id=" + S(upgrade.GetId()) + " lang=" + S(upgrade.GetLanguage())
        + " range=" + Range(upgrade.GetVersion())
        + " action=" + std::to_string(static_cast<int>(upgrade.GetAction()))
        + " prevent=" + (upgrade.IsPreventDowngrade() ? "1" : "0")
        + " mode=" + (upgrade.IsUpgradeMode() ? "1" : "0")
        + " msi=" + S(upgrade.GetMsiProductCode()) + "/" + S(upgrade.GetMsiUpgradeCode()) + "/"
        + Range(upgrade.GetMsiProductVersion()) + " rpm=" + S(upgrade.GetRpmName()) + "/"
        + Range(upgrade.GetRpmVersion()) + " deb=" + S(upgrade.GetDebName()) + "/"
        + Range(upgrade.GetDebVersion()) + " codes=" + codes + " props=" + properties;
}

// Prints just id and range of each rule, enough to show count and order. A rule without an id and
// range appears as "{ null}", the blank after the brace being the separator behind the empty id.
std::string Describe(DataModel::Coexistence const& coexistence)
{
    std::string described = coexistence.IsSXSMode() ? "sxs" : "no-sxs";
    for (DataModel::Upgrade const& upgrade : coexistence.GetUpgrades())
        described += " {" + S(upgrade.GetId()) + " " + Range(upgrade.GetVersion()) + "}";
    return described;
}

// The expected text is either a description or an error message, so accepted and refused documents
// can share one table.
struct Row
{
    std::string json;
    std::string expected;
};

// Runs any of the readers over a table. The array length is deduced from the argument, and the
// reader's return type selects the matching Describe overload, so a new reader needs an overload
// declared above this template.
template <typename Reader, std::size_t N> void CheckRows(Row const (&rows)[N], Reader reader)
{
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // ASSERT leaves just this function, not the calling test; the remaining rows are then
        // skipped. The tests call CheckRows as their last step, so nothing runs on after that.
        ASSERT_TRUE(json.Parsed()) << row.json;
        std::string described;
        // An empty result means that nothing was thrown, and the description is compared;
        // otherwise the error text is compared in its place. A row that should fail but is read
        // without error therefore shows its description in the failure message.
        std::string const thrown = Thrown([&] { described = Describe(reader(json.Object())); });
        EXPECT_EQ(thrown.empty() ? described : thrown, row.expected) << row.json;
    }
}

// Mixes upper and lower case on purpose of comparison: the code must come back exactly as written.
// Braces are part of the format, and the same kind of code without them is refused further down.
std::string const kGuid = "{0A1b2C3d-4E5f-6A7b-8C9d-0E1f2A3b4C5d}";
// The tail of a description when a rule gives nothing but an action of "remove", which is printed
// as 1. Downgrades are prevented by default, and the MSI, RPM and DEB ranges admit any version,
// unlike the main range, which can be null.
std::string const kUpgradeDefaults =
    " action=1 prevent=1 mode=0 msi=//any rpm=/any deb=/any codes= props=";

} // namespace

// Besides the plain mapping, the rows fix the defaults: an absent type reads as 1, the same as
// required, and an absent "visible" as 2, which differs from both true (0) and false (1).
TEST(JsonObjectToDependency, ReadsEveryKeyIntoItsGetter)
{
    // Type names are matched without regard to case, but keys are not: "Visible" is passed over
    // and the visibility stays 2. For a repeated key the first value counts and the later one is
    // not even checked, as "se cond" and "bad" would be refused. A single string is accepted for
    // productTags.
    Row const rows[] = {
        { R"j({"id":"tools.core","version":"[1.0,2.0)","type":"Optional","expression":"[OS] == 'x'",
             "ignoreExpressionFailure":true,"ignoreInstallConditionFailure":true,"ignoreInstallFailure":true,
             "visible":false,"when":{"productTags":["pro","pro","base_1.x"]}})j",
            "tools.core|[1.0,2.0)|2|[OS] == 'x'|ECI|1|[pro][pro][base_1.x]" },
        { R"j({"id":"a","version":"[1.0]"})j", "a|[1.0]|1||---|2|" },
        { R"j({"id":"a","version":"[0,)","type":"RECOMMENDED","visible":true})j",
            "a|[0,)|0||---|0|" },
        { R"j({"id":"a","version":"[1.0]","type":"required"})j", "a|[1.0]|1||---|2|" },
        // A type outside the table is ignored silently.
        { R"j({"id":"a","version":"[1.0]","type":"mandatory"})j", "a|[1.0]|1||---|2|" },
        { R"j({"id":"a","version":"[1.0]","when":{}})j", "a|[1.0]|1||---|2|" },
        { R"j({"id":"a","version":"[1.0]","when":{"productTags":"single"}})j",
            "a|[1.0]|1||---|2|[single]" },
        { R"j({"id":"a","version":"[1.0]","when":{"productTags":[]}})j", "a|[1.0]|1||---|2|" },
        { R"j({"id":"first","id":"se cond","version":"[1.0]","version":"bad"})j",
            "first|[1.0]|1||---|2|" },
        { R"j({"id":"a","version":"[1.0]","Visible":false,"ignored":{}})j", "a|[1.0]|1||---|2|" },
    };
    CheckRows(rows, &JsonObjectToDependency);
}

// In contrast to an unknown type name, which is ignored, a value of the wrong JSON kind is refused
// even for optional keys, and nothing is converted: 0 and "true" are not bools.
TEST(JsonObjectToDependency, RefusesMissingKeysWrongTypesAndBadValues)
{
    std::string const type = "N14TarvoInstaller9DataModel10DependencyE";
    // An empty object reports the id, so the id is looked up before the version. A bare 1.0 is not
    // a range; a single version has to be written [1.0]. Errors about array elements show an empty
    // key, because an element has no name of its own.
    Row const rows[] = {
        { R"j({"version":"[1.0]"})j", "schema: '" + type + "' field 'id' not found" },
        { R"j({"id":"a"})j", "schema: '" + type + "' field 'version' not found" },
        { R"j({})j", "schema: '" + type + "' field 'id' not found" },
        { R"j({"id":"a b","version":"[1.0]"})j", "logic: Incorrect id format: a b" },
        { R"j({"id":"a","version":"1.0"})j", "logic: Incorrect version range format: 1.0" },
        { R"j({"id":"a","version":""})j", "logic: Incorrect version range format: " },
        { R"j({"id":"a","version":null})j", "logic: JSON value 'version' is not string" },
        { R"j({"id":"a","version":"[1.0]","type":2})j", "logic: JSON value 'type' is not string" },
        { R"j({"id":"a","version":"[1.0]","expression":true})j",
            "logic: JSON value 'expression' is not string" },
        { R"j({"id":"a","version":"[1.0]","ignoreExpressionFailure":1})j",
            "logic: JSON value 'ignoreExpressionFailure' is not bool" },
        { R"j({"id":"a","version":"[1.0]","ignoreInstallConditionFailure":"true"})j",
            "logic: JSON value 'ignoreInstallConditionFailure' is not bool" },
        { R"j({"id":"a","version":"[1.0]","ignoreInstallFailure":null})j",
            "logic: JSON value 'ignoreInstallFailure' is not bool" },
        { R"j({"id":"a","version":"[1.0]","visible":0})j",
            "logic: JSON value 'visible' is not bool" },
        { R"j({"id":"a","version":"[1.0]","when":["pro"]})j",
            "logic: JSON value 'when' is not object" },
        { R"j({"id":"a","version":"[1.0]","when":{"productTags":[1]}})j",
            "logic: JSON value '' is not string" },
        { R"j({"id":"a","version":"[1.0]","when":{"productTags":["has blank"]}})j",
            "logic: Incorrect productTag format: has blank" },
    };
    CheckRows(rows, &JsonObjectToDependency);
}

// Type names are matched with their case here: "Product" is an error, where a dependency would
// accept any case and ignore unknown names. An absent type is allowed and gives 0, but an empty
// one is refused.
TEST(JsonObjectToProvide, ReadsTheIdentityWithAnExactTypeName)
{
    std::string const type = "N14TarvoInstaller9DataModel8ManifestE";
    // The language de comes back as de-de, while an absent one stays empty. In the row with
    // repeated keys the first id and the first type count, so neither "b c" nor "Bad" raises an
    // error. The version is a single version, which is why [1.0] is refused here though a
    // dependency requires that form.
    Row const rows[] = {
        { R"j({"id":"lib.x","version":"2.1","language":"de","type":"product"})j",
            "lib.x|2.1|de-de|1" },
        { R"j({"id":"lib.x","version":"2.1"})j", "lib.x|2.1||0" },
        { R"j({"id":"lib.x","version":"2.1","type":"downloadconfig"})j", "lib.x|2.1||18" },
        { R"j({"id":"a","id":"b c","version":"1","type":"rpm","type":"Bad"})j", "a|1||14" },
        { R"j({"version":"1"})j", "schema: '" + type + "' field 'id' not found" },
        { R"j({"id":"lib.x"})j", "schema: '" + type + "' field 'version' not found" },
        { R"j({"id":"lib.x","version":"[1.0]"})j", "logic: Incorrect version format: [1.0]" },
        { R"j({"id":"lib x","version":"1"})j", "logic: Incorrect id format: lib x" },
        { R"j({"id":"lib.x","version":"1","type":"Product"})j",
            "core: 'Product' is unknown manifest type name. Conversion to manifest type is "
            "failed." },
        { R"j({"id":"lib.x","version":"1","type":""})j",
            "core: '' is unknown manifest type name. Conversion to manifest type is failed." },
        { R"j({"id":"lib.x","version":"1","type":1})j", "logic: JSON value 'type' is not string" },
        { R"j({"id":"lib.x","version":"1","language":false})j",
            "logic: JSON value 'language' is not string" },
    };
    CheckRows(rows, &JsonObjectToProvide);
}

// Apart from the plain values, the rows settle which main range a rule gets without a "version"
// key: null when "id" and "language" are absent as well, any version when one of them is there.
// The other keys, such as msiComponentCodes, have no influence on this.
TEST(JsonObjectToUpgrade, ReadsEveryKeyIntoItsGetter)
{
    // Action names are matched without regard to case: remove gives 1 and optional-remove gives 0.
    // An empty language still counts as present, so it makes the range "any", and it reads back as
    // en-us. A second "action" is passed over, even when its value is nonsense.
    Row const rows[] = {
        { R"j({"id":"old.tools","language":"fr","version":"[1.0,2.0)","action":"OPTIONAL-REMOVE",
             "preventDowngrade":false,"upgradeMode":true,"msiProductCode":")j"
                + kGuid + R"j(",
             "msiUpgradeCode":")j"
                + kGuid + R"j(","msiProductVersion":"[3.0]","rpmName":"lib_x+1",
             "rpmVersion":"(,4.0]","debName":"lib-x+1","debVersion":"[5.0,)",
             "msiComponentCodes":[")j"
                + kGuid + R"j("],"msiRemoveProperties":{"REBOOT":"ReallySuppress","A":""}})j",
            "id=old.tools lang=fr-fr range=[1.0,2.0) action=0 prevent=0 mode=1 msi=" + kGuid + "/"
                + kGuid + "/[3.0] rpm=lib_x+1/(,4.0] deb=lib-x+1/[5.0,) codes=[" + kGuid
                + "] props=[A=][REBOOT=ReallySuppress]" },
        // Neither id nor language nor version: the null range.
        { R"j({"action":"remove"})j", "id= lang= range=null" + kUpgradeDefaults },
        // The presence of the keys counts, not their values.
        { R"j({"action":"remove","id":"x"})j", "id=x lang= range=any" + kUpgradeDefaults },
        { R"j({"action":"remove","language":""})j", "id= lang=en-us range=any" + kUpgradeDefaults },
        { R"j({"action":"Remove","version":"[1.0]"})j",
            "id= lang= range=[1.0]" + kUpgradeDefaults },
        { R"j({"action":"remove","msiComponentCodes":")j" + kGuid + R"j("})j",
            "id= lang= range=null action=1 prevent=1 mode=0 msi=//any rpm=/any deb=/any codes=["
                + kGuid + "] props=" },
        { R"j({"action":"remove","action":"nonsense","id":"a"})j",
            "id=a lang= range=any" + kUpgradeDefaults },
        { R"j({"action":"remove","msiRemoveProperties":{}})j",
            "id= lang= range=null" + kUpgradeDefaults },
    };
    CheckRows(rows, &JsonObjectToUpgrade);
}

// The action is the one required key. A misspelt value such as delete gives the same "not found"
// error as an absent key, while a value that is not a string gets its own message.
TEST(JsonObjectToUpgrade, RefusesAMissingActionWrongTypesAndBadValues)
{
    std::string const missingAction =
        "schema: N14TarvoInstaller9DataModel7UpgradeE field 'action' is not found.";
    // The formats differ by package system: lib_x is refused as a DEB name, though an underscore
    // is accepted in an RPM name above. An empty text is not taken as "no range" but refused, so a
    // key without a limit has to be left out.
    Row const rows[] = {
        { R"j({})j", missingAction },
        { R"j({"id":"x","version":"[1.0]"})j", missingAction },
        { R"j({"action":"delete"})j", missingAction },
        { R"j({"action":"optional remove"})j", missingAction },
        { R"j({"Action":"remove"})j", missingAction },
        { R"j({"action":1})j", "logic: JSON value 'action' is not string" },
        // The id is read first: its error comes before the action is looked at.
        { R"j({"id":"a b"})j", "logic: Incorrect id format: a b" },
        { R"j({"id":"x","version":"1.0","action":"remove"})j",
            "logic: Incorrect version range format: 1.0" },
        { R"j({"action":"remove","language":1})j", "logic: JSON value 'language' is not string" },
        { R"j({"action":"remove","preventDowngrade":"no"})j",
            "logic: JSON value 'preventDowngrade' is not bool" },
        { R"j({"action":"remove","upgradeMode":0})j",
            "logic: JSON value 'upgradeMode' is not bool" },
        { R"j({"action":"remove","msiProductCode":"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D"})j",
            "logic: Incorrect MSI product code format: 0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D" },
        { R"j({"action":"remove","msiUpgradeCode":"{x}"})j",
            "logic: Incorrect MSI upgrade code format: {x}" },
        { R"j({"action":"remove","msiProductVersion":"3"})j",
            "logic: Incorrect version range format: 3" },
        { R"j({"action":"remove","rpmName":"a b"})j", "logic: Incorrect RPM name format: a b" },
        { R"j({"action":"remove","rpmVersion":"[x]"})j",
            "logic: Incorrect version range format: [x]" },
        { R"j({"action":"remove","debName":"lib_x"})j", "logic: Incorrect DEB name format: lib_x" },
        { R"j({"action":"remove","debVersion":""})j", "logic: Incorrect version range format: " },
        { R"j({"action":"remove","msiComponentCodes":["{x}"]})j",
            "logic: Incorrect MSI component code format: {x}" },
        { R"j({"action":"remove","msiComponentCodes":[null]})j",
            "logic: JSON value '' is not string" },
        { R"j({"action":"remove","msiRemoveProperties":[]})j",
            "logic: JSON value 'msiRemoveProperties' is not object" },
        { R"j({"action":"remove","msiRemoveProperties":{"REBOOT":1}})j",
            "logic: JSON value 'REBOOT' is not string" },
    };
    CheckRows(rows, &JsonObjectToUpgrade);
}

// Repeats are dropped with a warning instead of an error. The second P can raise its warning only
// because the parsed object still hands over both members of that name, so a parser that merged
// repeated keys would break this test.
TEST(JsonObjectToUpgrade, RepeatedCodesAndPropertiesKeepTheFirstInDocumentOrder)
{
    // Created before the reader runs, since the warnings are logged while the rule is being read.
    TarvoInstaller::Test::LogCapture capture;
    // The code is listed twice, and the two values of P have Q between them, so the repeat is
    // found although it is not next to the first.
    ParsedJson const json(R"j({"id":"old","action":"remove","msiComponentCodes":[")j" + kGuid
        + R"j(",")j" + kGuid + R"j("],"msiRemoveProperties":{"P":"first","Q":"q","P":"second"}})j");
    ASSERT_TRUE(json.Parsed());
    DataModel::Upgrade const upgrade = JsonObjectToUpgrade(json.Object());
    EXPECT_EQ(Describe(upgrade),
        "id=old lang= range=any action=1 prevent=1 mode=0 msi=//any rpm=/any deb=/any "
        "codes=["
            + kGuid + "] props=[P=first][Q=q]");
    // The order shows that component codes are read before the properties. The first line names
    // the rule [old], so the id is already set by then; the second names just the key and the
    // value that was kept.
    EXPECT_EQ(capture.Entries(),
        (std::vector<std::string>{ "WARNING : <Upgrade::PushBackMsiComponentCode> Upgrade [old] "
                                   "already has msiComponentCode ["
                + kGuid + "]",
            "WARNING : <Upgrade::PushBackMsiRemoveProperty>. msiRemoveProperties already has value "
            "[first] "
            "for key [P]" }));
}

// Rules are kept as they come, without a duplicate check: {a any} appears twice, on either side of
// a rule without id. A single object counts as a list of one, the side-by-side flag is off by
// default, and one faulty rule makes the whole read fail.
TEST(JsonObjectToCoexistence, ReadsTheSideBySideFlagAndEveryRuleInOrder)
{
    Row const rows[] = {
        { R"j({})j", "no-sxs" },
        { R"j({"sxsMode":true})j", "sxs" },
        { R"j({"upgrades":[{"id":"a","action":"remove"},{"action":"remove"},{"id":"a","action":"remove"}]})j",
            "no-sxs {a any} { null} {a any}" },
        { R"j({"upgrades":{"id":"only","action":"optional-remove"}})j", "no-sxs {only any}" },
        { R"j({"upgrades":[]})j", "no-sxs" },
        { R"j({"sxsMode":true,"sxsMode":false})j", "sxs" },
        { R"j({"sxsMode":"true"})j", "logic: JSON value 'sxsMode' is not bool" },
        { R"j({"upgrades":[{"id":"a"}]})j",
            "schema: N14TarvoInstaller9DataModel7UpgradeE field 'action' is not found." },
        { R"j({"upgrades":["a"]})j", "logic: JSON value '' is not object" },
        { R"j({"upgrades":"a"})j", "logic: JSON value 'upgrades' is not object" },
    };
    CheckRows(rows, &JsonObjectToCoexistence);
}

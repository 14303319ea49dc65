// The generic field readers: required and optional keys, wrong JSON types, single values
// read as lists, duplicate members and the exact schema texts with their type names.

#include "manifestloader/FieldReaders.h"
#include "datamodel/CheckSum.h"
#include "datamodel/Enumerations.h"
#include "datamodel/Manifest.h"
#include "datamodel/ManifestType.h"
#include "datamodel/Payload.h"
#include "manifestloader/EnumReaders.h"
#include "manifestloader/PayloadReaders.h"
#include "tests/manifestloader/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace TarvoInstaller {
namespace DataModel {

// Holders with the shapes real records have: setters and a virtual push-back declared
// in a base class, a template record.
class ProbeBase
{
public:
    virtual ~ProbeBase() = default;
    // Counts its calls so that a test can tell whether a repeated key ran the setter more than
    // once.
    void SetName(QString const& value)
    {
        name = value;
        ++nameCalls;
    }
    // The prefix records which override ran: "a" is stored as "base:a" here and as "record:a" by
    // ProbeRecord.
    virtual void PushBackItem(QString const& item)
    {
        items.push_back(QStringLiteral("base:") + item);
    }

    // A start value that no row sends, so a setter that never ran can be told from one that was
    // given an empty string.
    QString name = QStringLiteral("untouched");
    int nameCalls = 0;
    QVector<QString> items;
};

// Target of most tests below. Its setters and push-backs take their argument partly by const
// reference and partly by value, so the readers' templates have to accept both shapes. Keep that
// mix when editing, or one of the shapes is no longer compiled.
class ProbeRecord : public ProbeBase
{
public:
    void SetFlag(bool const& value) { flag = value; }
    void SetSize(qint64 value) { size = value; }
    void SetType(ManifestType const& value) { type = value; }
    // Keeps just the file name, which is enough to identify the payload and spares the tests a
    // comparison of whole records.
    void SetChild(Payload const& value) { child = value.GetFileName(); }
    void SetAlgorithm(Core::ChecksumAlgorithm const& value) { algorithm = value; }
    // Reached through a pointer to ProbeBase::PushBackItem, because calls through a member pointer
    // still dispatch virtually.
    void PushBackItem(QString const& item) override
    {
        items.push_back(QStringLiteral("record:") + item);
    }
    void PushBackPayload(Payload const& payload) { payloads.push_back(payload.GetFileName()); }
    void PushBackCode(int const& code) { codes.push_back(code); }
    void PushBackArchitecture(HostArchitecture const& value) { architectures.push_back(value); }
    void PushBackFileSystem(FileSystemType value) { fileSystems.push_back(value); }

    bool flag = false;
    // The start values of size, type and algorithm are ones that no row of their tests sends as a
    // valid value. Finding them afterwards means the setter was not called. Check this when adding
    // a row.
    qint64 size = -1;
    ManifestType type = ManifestType::Zip;
    QString child = QStringLiteral("none");
    Core::ChecksumAlgorithm algorithm = Core::ChecksumAlgorithm::sha384;
    QVector<QString> payloads;
    QVector<int> codes;
    QVector<HostArchitecture> architectures;
    QVector<FileSystemType> fileSystems;
};

// Gives the TypeName test a class whose mangled name carries a template argument.
template <typename T> class ProbeTemplate
{
public:
    void SetValue(T const& item) { value = item; }
    T value;
};

} // namespace DataModel
} // namespace TarvoInstaller

using namespace TarvoInstaller;
using namespace TarvoInstaller::ManifestLoader;
using Core::Json::JsonValueBase;
using DataModel::ProbeBase;
using DataModel::ProbeRecord;
using Test::ParsedJson;
using Test::Thrown;

namespace {

// Written out by hand so that the expected texts do not depend on TypeName itself. In this
// mangling each part follows its length, as in 14 for TarvoInstaller and 9 for ProbeBase, so
// renaming a class means changing the number too.
QString const baseName = QStringLiteral("N14TarvoInstaller9DataModel9ProbeBaseE");
QString const recordName = QStringLiteral("N14TarvoInstaller9DataModel11ProbeRecordE");

} // namespace

// These names end up in the schema error texts, so the tests pin the raw mangled form, not a
// readable one. The form belongs to the Itanium C++ ABI, which GCC and Clang use on Linux.
TEST(TypeName, IsTheMangledNameOfTheExactClass)
{
    EXPECT_EQ(TypeName<DataModel::Payload>(),
        QStringLiteral("N14TarvoInstaller9DataModel7PayloadE"));
    EXPECT_EQ(TypeName<DataModel::ExecuteParameters>(),
        QStringLiteral("N14TarvoInstaller9DataModel17ExecuteParametersE"));
    EXPECT_EQ(TypeName<DataModel::Manifest>(),
        QStringLiteral("N14TarvoInstaller9DataModel8ManifestE"));
    EXPECT_EQ(TypeName<DataModel::ProbeTemplate<QString>>(),
        QStringLiteral("N14TarvoInstaller9DataModel13ProbeTemplateI7QStringEE"));
    // A leading asterisk is dropped and the rest is kept as it is.
    EXPECT_EQ(Detail::CleanTypeName("*N3FooE"), QStringLiteral("N3FooE"));
}

// A missing key is an error when that same key is in the required list. Other entries in the list
// don't matter, and the comparison is case-sensitive both in the list and in the JSON.
TEST(SetValue, StringKeyFollowsTheRequiredRule)
{
    struct Row
    {
        std::string json;
        QStringList required;
        char const* name; // what the holder ends with
        std::string thrown;
    };
    // A key that is present but null counts as present, so it fails with the type text even when
    // required, and an empty string satisfies the requirement. With "name" given twice, the first
    // value is used.
    Row const rows[] = {
        { R"({"name":"a"})", {}, "a", "" },
        { R"({"name":""})", { "name" }, "", "" },
        { R"({})", {}, "untouched", "" },
        { R"({})", { "other" }, "untouched", "" },
        { R"({})", { "name" }, "untouched",
            "schema: '" + baseName.toStdString() + "' field 'name' not found" },
        { R"({})", { "NAME" }, "untouched", "" },
        { R"({"Name":"a"})", { "name" }, "untouched",
            "schema: '" + baseName.toStdString() + "' field 'name' not found" },
        { R"({"name":null})", {}, "untouched", "logic: JSON value 'name' is not string" },
        { R"({"name":null})", { "name" }, "untouched", "logic: JSON value 'name' is not string" },
        { R"({"name":5})", {}, "untouched", "logic: JSON value 'name' is not string" },
        { R"({"name":["a"]})", {}, "untouched", "logic: JSON value 'name' is not string" },
        { R"({"name":"first","name":"second"})", {}, "first", "" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        // Stops the test at a malformed literal, which could otherwise pass for a document without
        // the key.
        ASSERT_TRUE(json.Parsed()) << row.json;
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            // The holder is a ProbeRecord but the setter belongs to ProbeBase, and the expected
            // text names ProbeBase. The class in the message thus comes from the setter pointer,
            // not from the object passed.
            SetValue(QStringLiteral("name"), &record, json.Object(), &ProbeBase::SetName,
                &JsonValueBase::GetString, row.required);
        }),
            row.thrown)
            << row.json;
        EXPECT_EQ(record.name, QString::fromLatin1(row.name)) << row.json;
        // The row with "name" twice would give 2 here if the reader called the setter for both
        // members.
        EXPECT_LE(record.nameCalls, 1);
    }
}

// No conversion between JSON kinds takes place: "true" and 1 are not booleans, and "5" is not a
// number.
TEST(SetValue, BoolAndInt64KeysAreStrict)
{
    struct Row
    {
        std::string json;
        std::string thrown;
        bool flag;
        qint64 size;
    };
    // 5000000000 does not fit in 32 bits, so a narrowing on the way to the setter would show. 1e3
    // is refused although its value is whole, so the way the number is written decides.
    Row const rows[] = {
        { R"({"flag":true,"size":5000000000})", "", true, 5000000000LL },
        { R"({"flag":false,"size":-3})", "", false, -3 },
        { R"({"flag":"true"})", "logic: JSON value 'flag' is not bool", false, -1 },
        { R"({"flag":1})", "logic: JSON value 'flag' is not bool", false, -1 },
        { R"({"size":"5"})", "logic: JSON value 'size' is not int64", false, -1 },
        { R"({"size":1.5})", "logic: JSON value 'size' is not int64", false, -1 },
        { R"({"size":1e3})", "logic: JSON value 'size' is not int64", false, -1 },
        { R"({})", "", false, -1 },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            SetValue(QStringLiteral("flag"), &record, json.Object(), &ProbeRecord::SetFlag,
                &JsonValueBase::GetBool, {});
            // Not reached when the flag call throws. The rows with a bad flag have no size, and
            // the size stays at -1.
            SetValue(QStringLiteral("size"), &record, json.Object(), &ProbeRecord::SetSize,
                &JsonValueBase::GetInt64, {});
        }),
            row.thrown)
            << row.json;
        EXPECT_EQ(record.flag, row.flag) << row.json;
        EXPECT_EQ(record.size, row.size) << row.json;
    }
}

// Here the converter is a name mapper instead of a JsonValueBase getter. An unknown name makes the
// mapper throw whether or not the key is required, while SetEnumValue passes over unknown names
// for optional keys.
TEST(SetValue, NameConverterPassesTheTextUnchanged)
{
    QStringList const required{ "type" };
    struct Row
    {
        std::string json;
        QStringList required;
        DataModel::ManifestType type;
        std::string thrown;
    };
    // The space in " cup" and the capitals in "StateManifest" come back in the error text, which
    // proves that the name reached the mapper untouched. The text for a missing key also differs
    // from the getter form: no quotes around the type name, "is not found" and a full stop.
    Row const rows[] = {
        { R"({"type":"statemanifest"})", required, DataModel::ManifestType::StateManifest, "" },
        { R"({"type":"StateManifest"})", required, DataModel::ManifestType::Zip,
            "core: 'StateManifest' is unknown manifest type name. Conversion to manifest type is "
            "failed." },
        { R"({"type":" cup"})", {}, DataModel::ManifestType::Zip,
            "core: ' cup' is unknown manifest type name. Conversion to manifest type is failed." },
        { R"({"type":8})", {}, DataModel::ManifestType::Zip,
            "logic: JSON value 'type' is not string" },
        { R"({})", {}, DataModel::ManifestType::Zip, "" },
        { R"({})", required, DataModel::ManifestType::Zip,
            "schema: " + recordName.toStdString() + " field 'type' is not found." },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            // A number under the key fails as "not string" before any name is looked up.
            SetValue(QStringLiteral("type"), &record, json.Object(), &ProbeRecord::SetType,
                &DataModel::ManifestTypeMapper::FromString, row.required);
        }),
            row.thrown)
            << row.json;
        EXPECT_EQ(record.type, row.type) << row.json;
    }
}

// The JSON value has to be an object. An array holding one object is refused, although
// PushBackAllObj reads a single object as a list of one; the leniency does not work in reverse.
TEST(SetValue, NestedRecordMustBeAnObject)
{
    QStringList const required{ "child" };
    struct Row
    {
        std::string json;
        char const* child;
        std::string thrown;
    };
    Row const rows[] = {
        { R"({"child":{"fileName":"a.bin"}})", "a.bin", "" },
        { R"({"child":[{"fileName":"a.bin"}]})", "none",
            "logic: JSON value 'child' is not object" },
        { R"({"child":"a.bin"})", "none", "logic: JSON value 'child' is not object" },
        { R"({"child":null})", "none", "logic: JSON value 'child' is not object" },
        // The nested reader's own error names the nested record and its key.
        { R"({"child":{"url":"x"}})", "none",
            "schema: 'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found" },
        { R"({})", "none", "schema: '" + recordName.toStdString() + "' field 'child' not found" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            SetValue(QStringLiteral("child"), &record, json.Object(), &ProbeRecord::SetChild,
                &JsonObjectToPayload, required);
        }),
            row.thrown)
            << row.json;
        // The setter runs after the nested reader has finished, so a payload without fileName
        // leaves "none" in place instead of a half-read child.
        EXPECT_EQ(record.child, QString::fromLatin1(row.child)) << row.json;
    }
}

// Unlike the mapper form of SetValue, this reader folds the JSON text to lower case and looks it
// up in a table of names. A name that isn't found is treated like an absent key.
TEST(SetEnumValue, LowerCasesAndIgnoresUnknownNamesUnlessRequired)
{
    QStringList const required{ "algorithm" };
    using Algorithm = Core::ChecksumAlgorithm;
    // One text serves both cases, so "field 'algorithm' is not found" can also mean that the key
    // is there with an unknown name.
    std::string const missing =
        "schema: " + recordName.toStdString() + " field 'algorithm' is not found.";
    struct Row
    {
        std::string json;
        QStringList required;
        Algorithm algorithm;
        std::string thrown;
    };
    // "SHA256" is lowered and matches sha256. "md5" is passed over when optional, leaving sha384,
    // and throws when required. Spaces are not trimmed, so " sha512" is unknown. A value that is
    // not a string throws even for an optional key.
    Row const rows[] = {
        { R"({"algorithm":"sha512"})", required, Algorithm::sha512, "" },
        { R"({"algorithm":"SHA256"})", {}, Algorithm::sha256, "" },
        { R"({"algorithm":"md5"})", {}, Algorithm::sha384, "" },
        { R"({"algorithm":"md5"})", required, Algorithm::sha384, missing },
        { R"({"algorithm":" sha512"})", required, Algorithm::sha384, missing },
        { R"({})", required, Algorithm::sha384, missing },
        { R"({})", {}, Algorithm::sha384, "" },
        { R"({"algorithm":2})", {}, Algorithm::sha384,
            "logic: JSON value 'algorithm' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            SetEnumValue(QStringLiteral("algorithm"), &record, json.Object(),
                &ProbeRecord::SetAlgorithm, ChecksumAlgorithmNames(), row.required);
        }),
            row.thrown)
            << row.json;
        EXPECT_EQ(record.algorithm, row.algorithm) << row.json;
    }
}

// A value that is not an array is read as if it were the single element. That is why null, "a", 7
// and true are reported as "not object" and not as "not array".
TEST(PushBackAllObj, ReadsArraysAndSingleObjectsInOrder)
{
    QStringList const required{ "payloads" };
    struct Row
    {
        std::string json;
        QStringList required;
        QVector<QString> payloads;
        std::string thrown;
    };
    // An empty array satisfies a required key. Elements have no key of their own, so errors about
    // them show an empty name. Repeated payloads are kept, but a repeated key is not merged: the
    // second "payloads" array is ignored.
    Row const rows[] = {
        { R"({"payloads":[{"fileName":"a"},{"fileName":"b"},{"fileName":"a"}]})", {},
            { "a", "b", "a" }, "" },
        { R"({"payloads":{"fileName":"only"}})", {}, { "only" }, "" },
        { R"({"payloads":[]})", required, {}, "" },
        { R"({})", {}, {}, "" },
        { R"({})", required, {},
            "schema: '" + recordName.toStdString() + "' field 'payloads' not found" },
        { R"({"Payloads":[{"fileName":"a"}]})", required, {},
            "schema: '" + recordName.toStdString() + "' field 'payloads' not found" },
        { R"({"payloads":null})", {}, {}, "logic: JSON value 'payloads' is not object" },
        { R"({"payloads":"a"})", {}, {}, "logic: JSON value 'payloads' is not object" },
        { R"({"payloads":7})", {}, {}, "logic: JSON value 'payloads' is not object" },
        { R"({"payloads":true})", {}, {}, "logic: JSON value 'payloads' is not object" },
        { R"({"payloads":[{"fileName":"a"},{"fileName":"b"},"c"]})", {}, { "a", "b" },
            "logic: JSON value '' is not object" },
        { R"({"payloads":[{"fileName":"a"},{"size":1}]})", {}, { "a" },
            "schema: 'N14TarvoInstaller9DataModel7PayloadE' field 'fileName' not found" },
        { R"({"payloads":[{"fileName":"first"}],"payloads":[{"fileName":"second"}]})", {},
            { "first" }, "" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            PushBackAllObj(QStringLiteral("payloads"), json.Object(), &record,
                &ProbeRecord::PushBackPayload, &JsonObjectToPayload, row.required);
        }),
            row.thrown)
            << row.json;
        // Compared after a throw as well. Elements are pushed as they are read and are not taken
        // back: with two good objects followed by "c", the holder keeps a and b. Callers must not
        // take a holder as unchanged after an exception.
        EXPECT_EQ(record.payloads, row.payloads) << row.json;
    }
}

TEST(PushBackAllObj, NamesTheClassThatDeclaresThePushBack)
{
    // Adds nothing to ProbeRecord. It exists so that the holder's class differs from the class
    // that owns the push-back.
    class Derived : public DataModel::ProbeRecord
    { };
    ParsedJson const json("{}");
    Derived holder;
    // The message names ProbeRecord, the class in the member pointer. PushBackAllSimpleObj behaves
    // differently, as its own naming test below shows.
    EXPECT_EQ(Thrown([&] {
        PushBackAllObj(QStringLiteral("payloads"), json.Object(), &holder,
            &ProbeRecord::PushBackPayload, &JsonObjectToPayload, { "payloads" });
    }),
        "schema: '" + recordName.toStdString() + "' field 'payloads' not found");
}

// As with objects, a lone value counts as a list of one: "items":"one" gives a single entry, and
// 3010 a single code.
TEST(PushBackAllSimpleObj, ReadsStringsAndIntegersInOrder)
{
    struct Row
    {
        std::string json;
        QVector<QString> items;
        QVector<int> codes;
        std::string thrown;
    };
    // Integers must be written as such and fit an int: 1.5 and 1.0 are refused, and so is
    // 3000000000, which is above 2147483647. Nested arrays are not flattened. In ["a",1] the first
    // element has been pushed before the second one fails, so record:a stays.
    Row const rows[] = {
        { R"({"items":["a","b","a"],"codes":[0,1,0]})", { "record:a", "record:b", "record:a" },
            { 0, 1, 0 }, "" },
        { R"({"items":"one","codes":3010})", { "record:one" }, { 3010 }, "" },
        { R"({"items":[],"codes":[]})", {}, {}, "" },
        { R"({"items":["a",1]})", { "record:a" }, {}, "logic: JSON value '' is not string" },
        { R"({"items":[["a"]]})", {}, {}, "logic: JSON value '' is not string" },
        { R"({"items":5})", {}, {}, "logic: JSON value 'items' is not string" },
        { R"({"items":null})", {}, {}, "logic: JSON value 'items' is not string" },
        { R"({"codes":"0"})", {}, {}, "logic: JSON value 'codes' is not int" },
        { R"({"codes":1.5})", {}, {}, "logic: JSON value 'codes' is not int" },
        { R"({"codes":[1.0]})", {}, {}, "logic: JSON value '' is not int" },
        { R"({"codes":[3000000000]})", {}, {}, "logic: JSON value '' is not int" },
        { R"({"Items":["a"]})", {}, {}, "" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ASSERT_TRUE(json.Parsed()) << row.json;
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            // A virtual push-back of the base runs the record's override.
            PushBackAllSimpleObj(QStringLiteral("items"), json.Object(), &record,
                &ProbeBase::PushBackItem, &JsonValueBase::GetString, {});
            // Not reached when the items call throws. The failing rows hold just one of the two
            // keys, so neither failure can hide the other.
            PushBackAllSimpleObj(QStringLiteral("codes"), json.Object(), &record,
                &ProbeRecord::PushBackCode, &JsonValueBase::GetInt, {});
        }),
            row.thrown)
            << row.json;
        EXPECT_EQ(record.items, row.items) << row.json;
        EXPECT_EQ(record.codes, row.codes) << row.json;
    }
}

TEST(PushBackAllSimpleObj, NamesTheRecordAsPassedNotTheOwnerOfThePushBack)
{
    ParsedJson const json(R"({"items":[]})");
    ProbeRecord record;
    // The list names a key that the document lacks, yet the first call passes, because a call
    // checks its own key alone. The empty "items" array counts as present.
    QStringList const required{ "items", "other" };
    EXPECT_EQ(Thrown([&] {
        PushBackAllSimpleObj(QStringLiteral("items"), json.Object(), &record,
            &ProbeBase::PushBackItem, &JsonValueBase::GetString, required);
    }),
        "");
    // The push-back belongs to ProbeBase, but the message names ProbeRecord, the type of the
    // pointer passed as holder.
    EXPECT_EQ(Thrown([&] {
        PushBackAllSimpleObj(QStringLiteral("other"), json.Object(), &record,
            &ProbeBase::PushBackItem, &JsonValueBase::GetString, required);
    }),
        "schema: '" + recordName.toStdString() + "' field 'other' not found");
    // Same object, now passed as a ProbeBase pointer, and the message changes to ProbeBase. The
    // name follows the static type of the argument, not the object's run-time type, so a cast at
    // the call site changes the text.
    EXPECT_EQ(Thrown([&] {
        PushBackAllSimpleObj(QStringLiteral("other"), json.Object(),
            static_cast<ProbeBase*>(&record), &ProbeBase::PushBackItem, &JsonValueBase::GetString,
            required);
    }),
        "schema: '" + baseName.toStdString() + "' field 'other' not found");
}

// The strictest of the list readers: a lone "x64" is refused as not an array, and an unknown name
// throws instead of being passed over.
TEST(PushBackAllEnum, MatchesNamesExactlyAndNeedsAnArray)
{
    using DataModel::FileSystemType;
    using DataModel::HostArchitecture;
    struct Row
    {
        std::string json;
        QVector<HostArchitecture> architectures;
        QVector<FileSystemType> fileSystems;
        std::string thrown;
    };
    // "X64" is refused because case is not folded here, while the "x64" before it has already been
    // pushed and stays. Repeated names are kept in order. An absent key leaves the list empty, and
    // the calls pass no required list.
    Row const rows[] = {
        { R"({"arch":["x64","x86","x64"],"fs":["NTFS","ext"]})",
            { HostArchitecture::X64, HostArchitecture::X86, HostArchitecture::X64 },
            { FileSystemType::Ntfs, FileSystemType::Ext }, "" },
        { R"({})", {}, {}, "" },
        { R"({"arch":[]})", {}, {}, "" },
        { R"({"arch":"x64"})", {}, {}, "logic: JSON value 'arch' is not array" },
        { R"({"arch":["x64","X64"]})", { HostArchitecture::X64 }, {},
            "schema: Unknown Host Architecture!" },
        { R"({"arch":[64]})", {}, {}, "logic: JSON value '' is not string" },
        { R"({"fs":["btrfs"]})", {}, {},
            "core: 'btrfs' is unknown file system type. Conversion to file system type is "
            "failed." },
        { R"({"fs":[1]})", {}, {}, "logic: JSON value '' is not string" },
    };
    for (Row const& row : rows)
    {
        ParsedJson const json(row.json);
        ProbeRecord record;
        EXPECT_EQ(Thrown([&] {
            PushBackAllEnum(QStringLiteral("arch"), json.Object(), &record,
                &ProbeRecord::PushBackArchitecture, &ConvertToEnumArchitecture);
            // The error for an unknown name comes from the converter, hence kind core from this
            // mapper and kind schema from ConvertToEnumArchitecture above.
            PushBackAllEnum(QStringLiteral("fs"), json.Object(), &record,
                &ProbeRecord::PushBackFileSystem, &DataModel::FileSystemTypeMapper::FromString);
        }),
            row.thrown)
            << row.json;
        EXPECT_EQ(record.architectures, row.architectures) << row.json;
        EXPECT_EQ(record.fileSystems, row.fileSystems) << row.json;
    }
}

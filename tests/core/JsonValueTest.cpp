// JSON value handles: typed access and its exception texts, lookups by key and index,
// changing values in place, building objects and arrays and spending them on insertion,
// the copy and move semantics of owners and views, iteration and erasing.

#include "core/JsonValue.h"
#include "core/CoreException.h"
#include "core/JsonDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace TarvoInstaller::Core;
using namespace TarvoInstaller::Core::Json;

namespace {

// Turns the QString reasons and values into UTF-8 text that gtest can compare and print.
std::string Std(const QString& text)
{
    return text.toStdString();
}

// What an action threw: "Logic: reason", "Index: reason", or a marker when nothing or a
// foreign exception came out.
std::string Outcome(const std::function<void()>& action)
{
    // Handlers are tried in order and the first that fits wins, so a handler for a base class must
    // not be moved above one for a class derived from it. The prefix tells the tests which kind
    // was thrown, not only its reason.
    try
    {
        action();
    }
    catch (const IndexOutOfRangeException& error)
    {
        return "Index: " + Std(error.GetReason());
    }
    catch (const LogicErrorException& error)
    {
        return "Logic: " + Std(error.GetReason());
    }
    catch (const TarvoInstaller::ManifestSchemaException& error)
    {
        return "Schema: " + Std(error.GetReason());
    }
    catch (...)
    {
        return "<other exception>";
    }
    return "<none>";
}

// A failed ASSERT ends only this helper. The calling test is marked as failed but goes on with the
// document as it is.
void Parse(JsonDocument& document, const char* text)
{
    ASSERT_EQ(document.ParseJsonString(QString::fromUtf8(text)), 0) << text;
}

// One JSON number or literal, what each typed getter gives for it ("" = it throws).
struct TypedCase
{
    // A fragment, not a whole document: the test wraps it as the member "v" of an object, so that
    // the handle has a name to appear in the error texts.
    const char* json;
    rapidjson::Type type;
    const char* asBool;
    const char* asInt;
    const char* asUint;
    const char* asInt64;
    const char* asUint64;
    const char* asDouble;
};

// The leading "!" keeps an error text from being taken for a value. Only LogicErrorException is
// caught, so any other exception leaves the test body and fails the test.
std::string Try(const std::function<std::string()>& get)
{
    try
    {
        return get();
    }
    catch (const LogicErrorException& error)
    {
        return "!" + Std(error.GetReason());
    }
}

// Integer getters go by range, not by how the number was stored: 5 fits all four, 3000000000 is
// above the int limit of 2147483647 but below the unsigned one of 4294967295. There is no
// conversion between integers and doubles: 5 is refused by GetDouble and 1.0 by GetInt.
// 18446744073709551616 is one more than 64 bits can hold, so it is read as a double.
TEST(JsonValue, TypedGettersFollowTheTypeTests)
{
    const TypedCase cases[] = {
        { "5", rapidjson::kNumberType, "", "5", "5", "5", "5", "" },
        { "-1", rapidjson::kNumberType, "", "-1", "", "-1", "", "" },
        { "3000000000", rapidjson::kNumberType, "", "", "3000000000", "3000000000", "3000000000",
            "" },
        { "-3000000000", rapidjson::kNumberType, "", "", "", "-3000000000", "", "" },
        { "18446744073709551615", rapidjson::kNumberType, "", "", "", "", "18446744073709551615",
            "" },
        { "18446744073709551616", rapidjson::kNumberType, "", "", "", "", "",
            "1.8446744073709552e+19" },
        { "1.0", rapidjson::kNumberType, "", "", "", "", "", "1" },
        { "1e2", rapidjson::kNumberType, "", "", "", "", "", "100" },
        { "true", rapidjson::kTrueType, "true", "", "", "", "", "" },
        { "false", rapidjson::kFalseType, "false", "", "", "", "", "" },
        { "null", rapidjson::kNullType, "", "", "", "", "", "" },
        { "\"7\"", rapidjson::kStringType, "", "", "", "", "", "" },
        { "[]", rapidjson::kArrayType, "", "", "", "", "", "" },
    };
    // An empty expectation stands for the getter's refusal, so the full error text is built from
    // the kind. This way each row checks all getters, including those that must throw.
    auto expect = [](const char* wanted, const std::string& got, const char* kind) {
        const std::string expected =
            *wanted ? std::string(wanted) : std::string("!JSON value 'v' is not ") + kind;
        EXPECT_EQ(got, expected) << kind;
    };
    for (const TypedCase& row : cases)
    {
        SCOPED_TRACE(row.json);
        JsonDocument document;
        Parse(document, ("{\"v\": " + std::string(row.json) + "}").c_str());
        // Looking the value up by key gives the handle the name 'v', which the expected error
        // texts contain.
        const JsonValueBase v = document.At("v");
        EXPECT_EQ(v.GetType(), row.type);
        expect(row.asBool, Try([&] { return std::string(v.GetBool() ? "true" : "false"); }),
            "bool");
        expect(row.asInt, Try([&] { return std::to_string(v.GetInt()); }), "int");
        expect(row.asUint, Try([&] { return std::to_string(v.GetUint()); }), "unsigned int");
        expect(row.asInt64, Try([&] { return std::to_string(v.GetInt64()); }), "int64");
        expect(row.asUint64, Try([&] { return std::to_string(v.GetUint64()); }), "unsigned int64");
        // Seventeen significant digits are enough to tell any two doubles apart. The g format
        // drops trailing zeros, so 1.0 is expected as "1".
        expect(row.asDouble, Try([&] { return Std(QString::number(v.GetDouble(), 'g', 17)); }),
            "double");
        // The string getter has no column in the table. It must refuse every row except the one
        // that holds a string.
        if (row.type != rapidjson::kStringType)
        {
            EXPECT_EQ(Try([&] { return Std(v.GetString()); }), "!JSON value 'v' is not string");
        }
    }
}

// The action receives a const document, yet some rows call changing operations such as PopBack
// through it: constness of a handle does not protect the tree behind it.
struct AccessCase
{
    const char* what;
    std::function<void(const JsonDocument&)> action;
    const char* outcome;
};

// Which name appears depends on the call. A lookup by key names the key asked for, even if the
// value is not an object. A lookup by index or a check of the whole value names the handle.
// Elements, the root and the views from GetJsonArray have an empty name.
TEST(JsonValue, AccessErrorsNameTheKeyOrTheHandle)
{
    // Keys differing only in case, "id" and "ID", are both present, so a lookup that ignored case
    // could not go unnoticed. The list has three elements, so index 3 is the first one out of
    // range. Index 4294967296 is 2 to the power of 32: cut to 32 bits it would become 0 and
    // wrongly find the first element.
    const char* const text =
        "{\"id\": 7, \"obj\": {\"a\": 1}, \"list\": [1, \"two\", 3], \"ID\": 8}";
    const AccessCase cases[] = {
        { "absent key", [](const JsonDocument& d) { d.At("missing"); },
            "Index: 'missing':Out of range look up" },
        { "key is case-sensitive", [](const JsonDocument& d) { d.At("obj").At("A"); },
            "Index: 'A':Out of range look up" },
        { "operator[] by key", [](const JsonDocument& d) { d["nope"]; },
            "Index: 'nope':Out of range look up" },
        { "key on an array names the key", [](const JsonDocument& d) { d.At("list").At("key"); },
            "Logic: JSON value 'key' is not object" },
        { "index on an object names the handle", [](const JsonDocument& d) { d.At("obj").At(0ul); },
            "Logic: JSON value 'obj' is not array" },
        { "index past the end names the handle",
            [](const JsonDocument& d) { d.At("list").At(5ul); },
            "Index: 'list':out of range look up" },
        { "index at the size", [](const JsonDocument& d) { d.At("list")[3]; },
            "Index: 'list':out of range look up" },
        { "index beyond 32 bits does not wrap",
            [](const JsonDocument& d) { d.At("list").At(4294967296ul); },
            "Index: 'list':out of range look up" },
        { "array view has an empty name",
            [](const JsonDocument& d) { d.At("list").GetJsonArray().At(5); },
            "Index: '':out of range look up" },
        { "string getter on a number", [](const JsonDocument& d) { d.At("id").GetString(); },
            "Logic: JSON value 'id' is not string" },
        { "element from an iterator is unnamed",
            [](const JsonDocument& d) { d.At("list").ValueBegin()->GetString(); },
            "Logic: JSON value '' is not string" },
        { "element by index is unnamed",
            [](const JsonDocument& d) { d.At("list").At(1ul).GetInt(); },
            "Logic: JSON value '' is not int" },
        { "HasMember on an array names the key",
            [](const JsonDocument& d) { d.At("list").HasMember("k"); },
            "Logic: JSON value 'k' is not object" },
        { "FindMember on a number", [](const JsonDocument& d) { d.At("id").FindMember("k"); },
            "Logic: JSON value 'k' is not object" },
        { "ObjectSize on an array", [](const JsonDocument& d) { d.At("list").ObjectSize(); },
            "Logic: JSON value 'list' is not object" },
        { "MemberBegin on an array", [](const JsonDocument& d) { d.At("list").MemberBegin(); },
            "Logic: JSON value 'list' is not object" },
        { "ValueEnd on an object", [](const JsonDocument& d) { d.At("obj").ValueEnd(); },
            "Logic: JSON value 'obj' is not array" },
        { "ArraySize on the root", [](const JsonDocument& d) { d.ArraySize(); },
            "Logic: JSON value '' is not array" },
        { "GetJsonObject on an array", [](const JsonDocument& d) { d.At("list").GetJsonObject(); },
            "Logic: JSON value 'list' is not object" },
        { "GetJsonArray on an object", [](const JsonDocument& d) { d.At("obj").GetJsonArray(); },
            "Logic: JSON value 'obj' is not array" },
        { "PopBack on an object", [](const JsonDocument& d) { d.At("obj").PopBack(); },
            "Logic: JSON value 'obj' is not array" },
        { "ClearArray on an object", [](const JsonDocument& d) { d.At("obj").ClearArray(); },
            "Logic: JSON value 'obj' is not array" },
        { "ClearObject on an array", [](const JsonDocument& d) { d.At("list").ClearObject(); },
            "Logic: JSON value 'list' is not object" },
        { "EraseMember by key on an array",
            [](const JsonDocument& d) { d.At("list").EraseMember("x"); },
            "Logic: JSON value 'x' is not object" },
        { "present keys pass",
            [](const JsonDocument& d) {
                // The row that must not throw. It guards against a table that passes only because
                // every access fails.
                d.At("obj").At("a").GetInt();
                d.At("ID").GetInt();
            },
            "<none>" },
    };
    // All rows share this one document, so the comparison after the loop covers them together,
    // including the refused PopBack, ClearArray, ClearObject and EraseMember.
    JsonDocument document;
    Parse(document, text);
    for (const AccessCase& row : cases)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Outcome([&] { row.action(document); }), row.outcome);
    }
    // No failed operation changed the tree.
    EXPECT_EQ(Std(document.Stringify(false)),
        "{\"id\":7,\"obj\":{\"a\":1},\"list\":[1,\"two\",3],\"ID\":8}");
}

// Two different rules: a NUL that came in with parsed JSON makes the getter throw, as a text
// silently cut there could pass for another one, here a path. Texts given by the program as keys
// or values are cut at their NUL on the way in, so reading them back works.
TEST(JsonValue, ReadTextsHoldingNulAreRefusedAndStoredTextsEndAtTheirNul)
{
    JsonDocument document;
    Parse(document,
        "{\"cut\": \"a\\u0000/../x\", \"list\": [\"\\u0000\"], \"k\\u0000ey\": 1, \"id\": 1}");
    EXPECT_EQ(Outcome([&] { document.At("cut").GetString(); }),
        "Schema: JSON value 'cut' is a string holding a NUL character (\\u0000)");
    EXPECT_EQ(Outcome([&] { document.At("list").At(0).GetString(); }),
        "Schema: JSON value '' is a string holding a NUL character (\\u0000)");
    // The key that holds the NUL is the third member, after "cut" and "list", hence two steps. It
    // is reached by iteration because a lookup key would itself end at the NUL.
    auto member = document.MemberBegin();
    ++member;
    ++member;
    EXPECT_EQ(Outcome([&] { member->Name(); }),
        "Schema: JSON value '' is a string holding a NUL character (\\u0000)");
    // A key is used up to its NUL.
    EXPECT_EQ(document.At(QString::fromLatin1("id\0tail", 7)).GetInt(), 1);

    // The explicit lengths carry the NUL into the QString. Without them the text would already end
    // there, and the cut by InsertMember would go untested.
    document.InsertMember(QString::fromLatin1("n\0ame", 5), QString::fromLatin1("v\0alue", 6));
    EXPECT_EQ(Std(document.At("n").GetString()), "v");
    document.At("id").SetString(QString::fromUtf8("Grüße \0hidden", 14));
    EXPECT_EQ(document.At("id").GetString(), QString::fromUtf8("Grüße "));
}

// InsertMember appends without looking for an equal key. Lookup and erasing work on the first
// match, so erasing "k" once uncovers the second value instead of removing the key. To replace a
// value, change it through its handle.
TEST(JsonValue, DuplicateKeysAppendAndTheFirstCounts)
{
    JsonObject object;
    object.InsertMember("k", "first");
    object.InsertMember("k", QString("second"));
    EXPECT_EQ(object.ObjectSize(), 2u);
    EXPECT_EQ(Std(object.At("k").GetString()), "first");
    EXPECT_EQ(Std(object.FindMember("k")->Value().GetString()), "first");
    EXPECT_TRUE(object.EraseMember("k"));
    EXPECT_EQ(Std(object["k"].GetString()), "second");
    EXPECT_TRUE(object.EraseMember("k"));
    // Erasing an absent key is reported by false and not by an exception.
    EXPECT_FALSE(object.EraseMember("k"));
    EXPECT_TRUE(object.ObjectIsEmpty());
    EXPECT_FALSE(object.HasMember("k"));
    // FindMember answers a miss with the end position. The result must be compared with End before
    // it is used.
    EXPECT_TRUE(object.FindMember("k") == object.End());
}

// Inserting into a value of the wrong kind is silently ignored, while reading from one throws. A
// caller that needs to know whether the insertion took place has to test the type first.
TEST(JsonValue, TextInsertionIntoTheWrongKindDoesNothing)
{
    JsonDocument document;
    Parse(document, "{\"list\": [1], \"obj\": {}, \"n\": 3}");
    document.At("list").InsertMember("k", "v");
    document.At("obj").PushBack("v");
    document.At("n").InsertMember("k", "v");
    document.At("n").PushBack("v");
    JsonObject object;
    object.InsertMember("arr", JsonArray());
    // A JsonArray made from a handle is a view on the value in the tree, so the text pushed
    // through it appears inside the object.
    JsonArray intoObject(object.At("arr"));
    intoObject.PushBack("text");
    // The view may be declared as an array although the value is an object. The push then finds
    // the wrong kind and does nothing, so "arr" remains the only member.
    JsonArray notArray(object);
    notArray.PushBack(JsonObject());
    EXPECT_EQ(Std(document.Stringify(false)), "{\"list\":[1],\"obj\":{},\"n\":3}");
    EXPECT_EQ(Std(object.Stringify(false)), "{\"arr\":[\"text\"]}");
}

// Inserting an object or array copies it into the target and then sets the argument to null. The
// caller must not go on using the argument as a container.
TEST(JsonValue, InsertedObjectIsCopiedAndSpent)
{
    JsonDocument document;
    document.SetObject();
    {
        JsonObject child;
        child.InsertMember("name", QString::fromUtf8("Grüße"));
        JsonArray list;
        list.PushBack("x");
        child.InsertMember("list", list);
        EXPECT_TRUE(list.IsNull());
        // Being spent is a change of the value and not of the handle, so every view on it turns
        // null together with its owner.
        JsonObject alias(child); // a view on the same value
        document.InsertMember("child", child);
        EXPECT_EQ(child.GetType(), rapidjson::kNullType);
        EXPECT_TRUE(alias.IsNull());
        EXPECT_EQ(Outcome([&] { child.ObjectSize(); }), "Logic: JSON value '' is not object");
    } // the spent owner frees its storage; the copy lives in the document's tree
    EXPECT_EQ(Std(document.Stringify(false)), "{\"child\":{\"name\":\"Grüße\",\"list\":[\"x\"]}}");

    // Inserting into something that is not an object leaves the argument untouched.
    JsonArray array;
    // Spending happens only when the insertion does. After an ignored insertion the argument still
    // holds its content and can be used again.
    JsonObject kept;
    kept.InsertMember("a", "b");
    array.InsertMember("k", kept);
    EXPECT_EQ(Std(kept.Stringify(false)), "{\"a\":\"b\"}");
    EXPECT_TRUE(array.ArrayIsEmpty());
}

// An argument that is a view is spent in the tree it looks into: the member "sub" stays there, but
// with the value null.
TEST(JsonValue, InsertingAViewNullsTheValueInItsOwnersTree)
{
    JsonDocument source;
    Parse(source, "{\"sub\": {\"a\": [1, 2]}, \"other\": 1}");
    JsonDocument target;
    target.SetObject();
    target.InsertMember("moved", source.At("sub").GetJsonObject());
    EXPECT_EQ(Std(source.Stringify(false)), "{\"sub\":null,\"other\":1}");
    EXPECT_EQ(Std(target.Stringify(false)), "{\"moved\":{\"a\":[1,2]}}");

    // The copy is made before the target grows: a value of the same tree is safe.
    Parse(source, "{\"sub\": {\"a\": 1}}");
    // Source and target are the same tree. Adding a member can move the stored members to new
    // memory, and a copy made after that would read from where "sub" used to be.
    source.InsertMember("again", source.At("sub").GetJsonObject());
    EXPECT_EQ(Std(source.Stringify(false)), "{\"sub\":null,\"again\":{\"a\":1}}");
    Parse(source, "{\"list\": [{\"e\": 1}]}");
    // The same with an array: the first element is copied to the end and its old place becomes
    // null, so the array grows to two elements.
    JsonArray inTree = source.At("list").GetJsonArray();
    inTree.PushBack(inTree.At(0).GetJsonObject());
    EXPECT_EQ(Std(source.Stringify(false)), "{\"list\":[null,{\"e\":1}]}");

    // An object inserted into itself is spent like any other argument.
    JsonObject self;
    // Target and argument are one value here. Nulling the argument after the insertion therefore
    // discards the whole object, along with the copy just added.
    self.InsertMember("a", "1");
    self.InsertMember("self", self);
    EXPECT_TRUE(self.IsNull());
}

TEST(JsonValue, ArrayOfObjectsIsBuiltAndIterated)
{
    JsonArray array;
    for (int index = 0; index < 3; ++index)
    {
        // A new object for each round, since the push leaves the element null and a null value
        // takes no members.
        JsonObject element;
        element.InsertMember("i", QString::number(index));
        array.PushBack(element);
        EXPECT_TRUE(element.IsNull());
    }
    array.PushBack("tail");
    EXPECT_EQ(array.ArraySize(), 4u);

    std::vector<std::string> seen;
    // Iteration hands out handles by value. Copying one does not copy the JSON value behind it.
    for (const JsonValueBase element : array)
        seen.push_back(
            element.IsObject() ? Std(element.At("i").GetString()) : Std(element.GetString()));
    EXPECT_EQ(seen, (std::vector<std::string>{ "0", "1", "2", "tail" }));

    // The handle behind an iterator refers to the stored element, so setting "i" changes the array
    // itself. The text "0" becomes the number 10, which array[0] then shows.
    auto it = array.Begin();
    EXPECT_TRUE(it->IsObject());
    it->At("i").SetInt(10);
    ++it;
    EXPECT_TRUE(it != array.End());
    EXPECT_EQ(Std(array[0].Stringify(false)), "{\"i\":10}");
    EXPECT_EQ(Std(array.At(3).GetString()), "tail");
}

// Members come in the order they were written and not sorted by key, so the order of a file
// survives reading and writing.
TEST(JsonValue, MembersIterateInStoredOrder)
{
    JsonDocument document;
    Parse(document, "{\"b\": 1, \"a\": [true], \"c\": {\"x\": null}}");
    std::vector<std::string> names;
    std::vector<rapidjson::Type> types;
    // The begin position comes from a temporary view and the end from the document. They can be
    // compared because both refer to the same stored members, and the position stays usable after
    // the view is gone.
    for (auto it = document.GetJsonObject().Begin(); it != document.MemberEnd(); ++it)
    {
        names.push_back(Std(it->Name()));
        types.push_back((*it).Value().GetType());
    }
    EXPECT_EQ(names, (std::vector<std::string>{ "b", "a", "c" }));
    EXPECT_EQ(types,
        (std::vector<rapidjson::Type>{ rapidjson::kNumberType, rapidjson::kArrayType,
            rapidjson::kObjectType }));
    // A member's value has an empty name.
    EXPECT_EQ(Outcome([&] { document.MemberBegin()->Value().GetString(); }),
        "Logic: JSON value '' is not string");
    // The type argument of the template does not limit what the handle may look at. Made from an
    // object, it still finds members by key.
    JsonValueTemplate<JsonNullType> any(document.At("c"));
    EXPECT_TRUE(any.At("x").IsNull());
}

TEST(JsonValue, ErasingKeepsOrderAndChecksPositions)
{
    JsonDocument document;
    Parse(document,
        "{\"list\": [0, 1, 2, 3, 4, 5], \"o\": {\"a\": 1, \"b\": 2, \"c\": 3, \"d\": 4}, "
        "\"other\": [9]}");
    JsonArray list = document.At("list").GetJsonArray();
    // Returns the position after the erased element, here the 1 that moved to the front.
    auto next = list.EraseElement(list.Begin());
    EXPECT_EQ(next->GetInt(), 1);
    // Positions are fetched anew after each change, as erasing moves the elements behind the gap.
    auto from = list.Begin();
    ++from;
    auto to = from;
    ++to;
    ++to;
    // The range excludes its end. The list is 1, 2, 3, 4, 5 here, from stands on 2 and to on 4, so
    // 2 and 3 go and the result stands on 4. PopBack then removes the 5.
    next = list.EraseElement(from, to);
    EXPECT_EQ(next->GetInt(), 4);
    list.PopBack();
    EXPECT_EQ(Std(list.Stringify(false)), "[1,4]");

    JsonObject object = document.At("o").GetJsonObject();
    // Erasing "b" returns the position of "c". The range from there to End takes "c" and "d", so
    // only "a" is left and the result is End.
    auto member = object.Begin();
    ++member;
    member = object.EraseMember(member);
    EXPECT_EQ(Std(member->Name()), "c");
    member = object.EraseMember(member, object.End());
    EXPECT_TRUE(member == object.End());
    EXPECT_EQ(Std(object.Stringify(false)), "{\"a\":1}");

    // Positions of another value are refused instead of moving foreign memory.
    JsonArray other = document.At("other").GetJsonArray();
    EXPECT_EQ(Outcome([&] { list.EraseElement(other.Begin()); }),
        "Index: JSON value '': erase position is not within the array");
    EXPECT_EQ(Outcome([&] { list.EraseElement(list.End()); }),
        "Index: JSON value '': erase position is not within the array");
    EXPECT_EQ(Outcome([&] { list.EraseElement(list.End(), list.Begin()); }),
        "Index: JSON value '': erase position is not within the array");
    EXPECT_EQ(Outcome([&] { object.EraseMember(object.End()); }),
        "Index: JSON value '': erase position is not within the object");
    EXPECT_EQ(Std(document.Stringify(false)), "{\"list\":[1,4],\"o\":{\"a\":1},\"other\":[9]}");

    // PopBack on an empty array does nothing, so callers need not check the size first.
    JsonArray empty;
    empty.PopBack();
    EXPECT_TRUE(empty.ArrayIsEmpty());
    // Clearing through the views empties the values in the document but keeps their types: an
    // empty array and an empty object, not null.
    list.ClearArray();
    object.ClearObject();
    EXPECT_EQ(Std(document.Stringify(false)), "{\"list\":[],\"o\":{},\"other\":[9]}");
}

// Copying a handle never copies JSON data. Only a move hands over ownership, and the source then
// starts again as an empty container of its own.
TEST(JsonValue, CopiesAreViewsAndMovesLeaveAnEmptyOwner)
{
    JsonObject owner;
    owner.InsertMember("a", "1");
    {
        // The inner scope ends the view before the owner is used again. If the view freed the
        // shared storage, the Stringify after the block would read freed memory.
        JsonObject view(owner);
        EXPECT_EQ(view.GetValuePointer(), owner.GetValuePointer());
        view.InsertMember("b", "2");
    } // destroying a view frees nothing
    EXPECT_EQ(Std(owner.Stringify(false)), "{\"a\":\"1\",\"b\":\"2\"}");

    // Remembered before the move to show that the value itself changes hands and is not rebuilt at
    // another address.
    const rapidjson::Value* value = owner.GetValuePointer();
    JsonObject moved(std::move(owner));
    EXPECT_EQ(moved.GetValuePointer(), value);
    EXPECT_EQ(Std(moved.Stringify(false)), "{\"a\":\"1\",\"b\":\"2\"}");
    // The source gets a new value and a new allocator. If it kept the old allocator, members added
    // to it later would lie in storage that the new owner frees.
    EXPECT_NE(owner.GetValuePointer(), value);
    EXPECT_NE(owner.GetAllocatorPointer(), moved.GetAllocatorPointer());
    EXPECT_EQ(owner.ObjectSize(), 0u);
    owner.InsertMember("fresh", "yes");
    EXPECT_EQ(Std(owner.Stringify(false)), "{\"fresh\":\"yes\"}");

    // Move assignment drops the target's earlier content, and the source ends as an empty object,
    // just as after move construction.
    JsonObject assigned;
    assigned.InsertMember("dropped", "x");
    assigned = std::move(moved);
    EXPECT_EQ(Std(assigned.Stringify(false)), "{\"a\":\"1\",\"b\":\"2\"}");
    EXPECT_TRUE(moved.IsObject());
    EXPECT_TRUE(moved.ObjectIsEmpty());
    // Assigning a handle to itself must not release the storage it is about to take over, so both
    // members have to survive.
    assigned = std::move(assigned);
    EXPECT_EQ(assigned.ObjectSize(), 2u);

    JsonArray array;
    array.PushBack("x");
    // The emptied source keeps its kind: an array stays an array and can be filled again.
    JsonArray array2(std::move(array));
    EXPECT_TRUE(array.IsArray());
    EXPECT_TRUE(array.ArrayIsEmpty());
    EXPECT_EQ(array2.ArraySize(), 1u);
}

// The name serves only the error texts. It comes from the lookup and belongs to the handle, not to
// the value, so a copy of the handle starts without one.
TEST(JsonValue, HandleNamesFollowCopiesAndMoves)
{
    JsonDocument document;
    Parse(document, "{\"id\": 1, \"other\": 2}");
    JsonValueBase named = document.At("id");
    EXPECT_EQ(Outcome([&] { named.GetString(); }), "Logic: JSON value 'id' is not string");
    const JsonValueBase copy(named);
    EXPECT_EQ(Outcome([&] { copy.GetString(); }), "Logic: JSON value '' is not string");

    // Move assignment takes the value and keeps the target's own name.
    named = document.At("other");
    EXPECT_EQ(named.GetInt(), 2);
    EXPECT_EQ(Outcome([&] { named.GetString(); }), "Logic: JSON value 'id' is not string");

    // A moved-from JsonValueBase is left with no value and no allocator, unlike a moved-from
    // JsonObject or JsonArray, which gets a fresh empty container.
    JsonValueBase taken(std::move(named));
    EXPECT_EQ(named.GetValuePointer(), nullptr);
    EXPECT_EQ(named.GetAllocatorPointer(), nullptr);
    // Setters on a handle left without a value do nothing.
    named.SetInt(5);
    named.SetString("x");
    // The handle that took over the value still reads 2, so the setters called on the empty handle
    // did not reach it.
    EXPECT_EQ(taken.GetInt(), 2);
}

// Each setter overwrites whatever was there, here first an object with a nested array. The type
// tests afterwards follow the new value and not the setter used.
TEST(JsonValue, SettersReplaceTheValueInPlace)
{
    JsonDocument document;
    Parse(document, "{\"v\": {\"deep\": [1]}}");
    JsonValueBase v = document.At("v");

    // A negative number passes only the two signed tests. The same setter with 5 passes the
    // unsigned ones as well.
    v.SetInt(-5);
    EXPECT_TRUE(v.IsInt());
    EXPECT_TRUE(v.IsInt64());
    EXPECT_FALSE(v.IsUint());
    EXPECT_FALSE(v.IsUint64());
    EXPECT_EQ(v.GetInt(), -5);

    v.SetInt(5);
    EXPECT_TRUE(v.IsUint() && v.IsUint64() && v.IsInt64());
    // 4000000000 is above the int limit of 2147483647, so IsInt is false although the value is
    // whole. GetInt64 still reads it.
    v.SetUint(4000000000u);
    EXPECT_FALSE(v.IsInt());
    EXPECT_EQ(v.GetInt64(), 4000000000);
    // The smallest signed and the largest unsigned 64-bit values come back unchanged, so neither
    // passes through a double, which could not hold the second one exactly.
    v.SetInt64(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(v.GetInt64(), std::numeric_limits<std::int64_t>::min());
    v.SetUint64(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(v.GetUint64(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(v.IsInt64());
    // A whole number set as a double stays a double and does not count as an int, in line with the
    // refusal of 1.0 in TypedGettersFollowTheTypeTests.
    v.SetDouble(5.0);
    EXPECT_TRUE(v.IsDouble());
    EXPECT_FALSE(v.IsInt());
    EXPECT_EQ(v.GetDouble(), 5.0);
    v.SetBool(true);
    EXPECT_TRUE(v.IsTrue());
    EXPECT_TRUE(v.GetBool());
    v.SetString(QString::fromUtf8("€ \"quoted\""));
    EXPECT_EQ(v.GetString(), QString::fromUtf8("€ \"quoted\""));
    v.SetArray();
    EXPECT_TRUE(v.ArrayIsEmpty());
    v.SetObject();
    EXPECT_TRUE(v.ObjectIsEmpty());
    v.SetNull();
    EXPECT_TRUE(v.IsNull());
    // The last setter's null shows in the document, as the handle has worked on the value in the
    // tree all along.
    EXPECT_EQ(Std(document.Stringify(false)), "{\"v\":null}");
}

TEST(JsonValue, StringifyCompactPrettyAndUnwritable)
{
    JsonDocument document;
    // One member for each shape: plain text, a number, an object and a text that needs escapes.
    // Any value can be written on its own, a string with its quotes, and pretty makes a difference
    // only for containers with content.
    Parse(document, "{\"s\": \"abc\", \"n\": 2.5, \"o\": {\"a\": 1}, \"e\": \"tab\\tquote\\\"\"}");
    const struct
    {
        const char* key;
        bool pretty;
        const char* text;
    } cases[] = {
        { "s", false, "\"abc\"" },
        { "n", true, "2.5" },
        { "o", false, "{\"a\":1}" },
        { "o", true, "{\n    \"a\": 1\n}" },
        { "e", false, "\"tab\\tquote\\\"\"" },
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(Std(document.At(row.key).Stringify(row.pretty)), row.text);
    }
    // NaN or infinity would cut the text half-way; nothing is returned instead.
    document.At("n").SetDouble(std::numeric_limits<double>::infinity());
    // The number sits inside a member, yet the whole result is empty. As even an empty string
    // value is written with its quotes, an empty result can only mean failure.
    EXPECT_TRUE(document.Stringify(false).isEmpty());
    EXPECT_TRUE(document.Stringify(true).isEmpty());
}

} // namespace

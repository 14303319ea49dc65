/*
 * Reads, edits and writes values of a rapidjson tree through light handles, each a value pointer,
 * an allocator pointer and a name for error texts. Reads go through Raw, which stands in a null
 * value for a handle that has none, so the type tests work on any handle. Checked operations first
 * pass RequireObject, RequireArray or a type test and only then dereference the value pointer.
 * Setters and insertions do nothing when the target does not fit, while lookups, getters and
 * erasures throw. Keys and texts are cut and encoded by StoredUtf8 both when stored and when
 * looked up, so the two agree.
 */
#include "core/JsonValue.h"

#include "core/CoreException.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QByteArray>

#include <cstring>

namespace TarvoInstaller {
namespace Core {
namespace Json {

namespace {

// In these forms %1 is filled by Text with the handle's name or, for lookups by key, with the key
// that was asked for.
constexpr char notObjectText[] = "JSON value '%1' is not object";
constexpr char notArrayText[] = "JSON value '%1' is not array";
constexpr char keyOutOfRangeText[] = "'%1':Out of range look up";
constexpr char indexOutOfRangeText[] = "'%1':out of range look up";
constexpr char notBoolText[] = "JSON value '%1' is not bool";
constexpr char notStringText[] = "JSON value '%1' is not string";
constexpr char nulInStringText[] = "JSON value '%1' is a string holding a NUL character (\\u0000)";
constexpr char notDoubleText[] = "JSON value '%1' is not double";
constexpr char notIntText[] = "JSON value '%1' is not int";
constexpr char notUintText[] = "JSON value '%1' is not unsigned int";
constexpr char notInt64Text[] = "JSON value '%1' is not int64";
constexpr char notUint64Text[] = "JSON value '%1' is not unsigned int64";
constexpr char elementPositionText[] = "JSON value '%1': erase position is not within the array";
constexpr char memberPositionText[] = "JSON value '%1': erase position is not within the object";

QString Text(char const* form, QString const& argument)
{
    return QString::fromLatin1(form).arg(argument);
}

// A text as the tree stores it: UTF-8 up to its first NUL.
QByteArray StoredUtf8(QString const& text)
{
    // Cutting happens after encoding, so the result is the byte sequence that lookups compare:
    // "ab", NUL, "c" becomes the two bytes "ab".
    QByteArray utf8 = text.toUtf8();
    const int nul = utf8.indexOf('\0');
    if (nul >= 0)
        utf8.truncate(nul);
    return utf8;
}

rapidjson::Value NewString(QString const& text, rapidjson::MemoryPoolAllocator<>& allocator)
{
    // The allocator argument makes rapidjson copy the bytes, which is needed because this buffer
    // dies when the function returns.
    const QByteArray utf8 = StoredUtf8(text);
    return rapidjson::Value(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()),
        allocator);
}

template <typename Writer>
bool WriteValue(rapidjson::Value const& value, rapidjson::StringBuffer& buffer)
{
    // Accept walks the whole value and stops with false as soon as the writer refuses a number;
    // the buffer then holds the part written so far.
    Writer writer(buffer);
    return value.Accept(writer);
}

} // namespace

JsonValueBase::JsonValueBase(rapidjson::Value* value, rapidjson::MemoryPoolAllocator<>* allocator,
    QString const& name)
    : m_value(value)
    , m_allocator(allocator)
    , m_name(name)
{
}

JsonValueBase::JsonValueBase(JsonValueBase const& other)
    : m_value(other.m_value)
    , m_allocator(other.m_allocator)
    , m_name()
{
}

JsonValueBase::JsonValueBase(JsonValueBase&& other) noexcept
    : m_value(other.m_value)
    , m_allocator(other.m_allocator)
    , m_name()
{
    other.m_value = nullptr;
    other.m_allocator = nullptr;
}

JsonValueBase& JsonValueBase::operator=(JsonValueBase&& other) noexcept
{
    // Without this test a self-assignment would null the handle's own pointers in the last two
    // steps.
    if (this != &other)
    {
        m_value = other.m_value;
        m_allocator = other.m_allocator;
        other.m_value = nullptr;
        other.m_allocator = nullptr;
    }
    return *this;
}

rapidjson::Value const& JsonValueBase::Raw() const
{
    // One shared null value answers for every handle without a value: IsNull is then true and the
    // other type tests are false. A passed test for object, array, string, bool or number
    // therefore also proves that m_value is not null.
    static const rapidjson::Value null;
    return m_value ? *m_value : null;
}

void JsonValueBase::RequireObject(QString const& name) const
{
    // Callers rely on this throwing before they touch m_value, since rapidjson only asserts on a
    // wrong type.
    if (!IsObject())
        throw LogicErrorException(Text(notObjectText, name));
}

void JsonValueBase::RequireArray(QString const& name) const
{
    if (!IsArray())
        throw LogicErrorException(Text(notArrayText, name));
}

// Length first, then bytes; the first match counts. Needs an object.
rapidjson::Value::MemberIterator JsonValueBase::FindRawMember(QString const& key) const
{
    // The search key is cut at a NUL just as stored names are. A parsed name that holds a NUL
    // keeps its full length and so can never match.
    const QByteArray name = StoredUtf8(key);
    const auto size = static_cast<rapidjson::SizeType>(name.size());
    const auto end = m_value->MemberEnd();
    for (auto member = m_value->MemberBegin(); member != end; ++member)
    {
        // The length test comes first, so "id" does not match "idx" (2 bytes against 3), and
        // memcmp never reads past the shorter name.
        if (member->name.GetStringLength() == size
            && std::memcmp(member->name.GetString(), name.constData(), size) == 0)
            return member;
    }
    return end;
}

JsonValueBase JsonValueBase::At(QString const& key) const
{
    // The exception text names the key being looked up, not this handle.
    RequireObject(key);
    const auto member = FindRawMember(key);
    if (member == m_value->MemberEnd())
        throw IndexOutOfRangeException(Text(keyOutOfRangeText, key));
    // The name survives because the handle is built directly in the return value; the copy and
    // move constructors would drop it.
    return JsonValueBase(&member->value, m_allocator, key);
}

JsonValueBase JsonValueBase::operator[](QString const& key) const
{
    return At(key);
}

JsonValueBase JsonValueBase::At(unsigned long index) const
{
    RequireArray(m_name);
    // The comparison is done in 64 bits, so a large index is not cut down to a small one. For an
    // array of 3, indexes 0 to 2 pass and 3 throws.
    if (static_cast<std::uint64_t>(index) >= m_value->Size())
        throw IndexOutOfRangeException(Text(indexOutOfRangeText, m_name));
    return JsonValueBase(m_value->Begin() + index, m_allocator, QString());
}

JsonValueBase JsonValueBase::operator[](unsigned long index) const
{
    return At(index);
}

bool JsonValueBase::HasMember(QString const& key) const
{
    RequireObject(key);
    return FindRawMember(key) != m_value->MemberEnd();
}

JsonMemberIterator JsonValueBase::FindMember(QString const& key) const
{
    RequireObject(key);
    // A missing key gives rapidjson's own end position, so the result compares equal to
    // MemberEnd().
    return JsonMemberIterator(FindRawMember(key), m_allocator);
}

JsonMemberIterator JsonValueBase::MemberBegin() const
{
    RequireObject(m_name);
    return JsonMemberIterator(m_value->MemberBegin(), m_allocator);
}

JsonMemberIterator JsonValueBase::MemberEnd() const
{
    RequireObject(m_name);
    return JsonMemberIterator(m_value->MemberEnd(), m_allocator);
}

JsonElementIterator JsonValueBase::ValueBegin() const
{
    RequireArray(m_name);
    return JsonElementIterator(m_value->Begin(), m_allocator);
}

JsonElementIterator JsonValueBase::ValueEnd() const
{
    RequireArray(m_name);
    return JsonElementIterator(m_value->End(), m_allocator);
}

rapidjson::Type JsonValueBase::GetType() const
{
    return Raw().GetType();
}
bool JsonValueBase::IsNull() const
{
    return Raw().IsNull();
}
bool JsonValueBase::IsFalse() const
{
    return Raw().IsFalse();
}
bool JsonValueBase::IsTrue() const
{
    return Raw().IsTrue();
}
bool JsonValueBase::IsBool() const
{
    return Raw().IsBool();
}
bool JsonValueBase::IsObject() const
{
    return Raw().IsObject();
}
bool JsonValueBase::IsArray() const
{
    return Raw().IsArray();
}
bool JsonValueBase::IsString() const
{
    return Raw().IsString();
}
bool JsonValueBase::IsNumber() const
{
    return Raw().IsNumber();
}
// The test looks at how the number is stored, not at its value: 1.0 is a double, 1 is not.
bool JsonValueBase::IsDouble() const
{
    return Raw().IsDouble();
}
// One integer can pass several of the integer tests: 3 passes all four, -1 only IsInt and IsInt64,
// and 3000000000 all but IsInt.
bool JsonValueBase::IsInt() const
{
    return Raw().IsInt();
}
bool JsonValueBase::IsUint() const
{
    return Raw().IsUint();
}
bool JsonValueBase::IsInt64() const
{
    return Raw().IsInt64();
}
bool JsonValueBase::IsUint64() const
{
    return Raw().IsUint64();
}

void JsonValueBase::SetNull() const
{
    if (m_value)
        m_value->SetNull();
}

void JsonValueBase::SetObject()
{
    // An object that already has members is replaced by an empty one; SetArray does the same to an
    // array's elements.
    if (m_value)
        m_value->SetObject();
}

void JsonValueBase::SetArray()
{
    if (m_value)
        m_value->SetArray();
}

void JsonValueBase::SetBool(bool value)
{
    if (m_value)
        m_value->SetBool(value);
}

void JsonValueBase::SetInt(int value)
{
    if (m_value)
        m_value->SetInt(value);
}

void JsonValueBase::SetUint(unsigned int value)
{
    if (m_value)
        m_value->SetUint(value);
}

void JsonValueBase::SetInt64(std::int64_t value)
{
    if (m_value)
        m_value->SetInt64(value);
}

void JsonValueBase::SetUint64(std::uint64_t value)
{
    if (m_value)
        m_value->SetUint64(value);
}

void JsonValueBase::SetDouble(double value)
{
    // NaN and infinity are accepted here and show up only later, when Stringify returns an empty
    // text.
    if (m_value)
        m_value->SetDouble(value);
}

void JsonValueBase::SetString(QString const& value)
{
    // Unlike the number setters this one also needs the allocator, because the characters are
    // copied into the tree. Without one the old value stays.
    if (!m_value || !m_allocator)
        return;
    const QByteArray utf8 = StoredUtf8(value);
    m_value->SetString(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()),
        *m_allocator);
}

bool JsonValueBase::GetBool() const
{
    if (!IsBool())
        throw LogicErrorException(Text(notBoolText, m_name));
    return m_value->GetBool();
}

QString JsonValueBase::GetString() const
{
    if (!IsString())
        throw LogicErrorException(Text(notStringText, m_name));
    // A NUL would cut the text short (a path "a\u0000/../x" would read as "a"): refused.
    const char* text = m_value->GetString();
    const rapidjson::SizeType size = m_value->GetStringLength();
    if (std::memchr(text, '\0', size) != nullptr)
        throw ManifestSchemaException(Text(nulInStringText, m_name));
    return QString::fromUtf8(text, static_cast<int>(size));
}

double JsonValueBase::GetDouble() const
{
    // Integers are not converted: 1 throws, 1.0 is returned.
    if (!IsDouble())
        throw LogicErrorException(Text(notDoubleText, m_name));
    return m_value->GetDouble();
}

int JsonValueBase::GetInt() const
{
    // The range is checked along with the type: 3000000000 throws here but is returned by GetUint,
    // and -1 the other way round.
    if (!IsInt())
        throw LogicErrorException(Text(notIntText, m_name));
    return m_value->GetInt();
}

unsigned int JsonValueBase::GetUint() const
{
    if (!IsUint())
        throw LogicErrorException(Text(notUintText, m_name));
    return m_value->GetUint();
}

std::int64_t JsonValueBase::GetInt64() const
{
    if (!IsInt64())
        throw LogicErrorException(Text(notInt64Text, m_name));
    return m_value->GetInt64();
}

std::uint64_t JsonValueBase::GetUint64() const
{
    if (!IsUint64())
        throw LogicErrorException(Text(notUint64Text, m_name));
    return m_value->GetUint64();
}

JsonObject JsonValueBase::GetJsonObject() const
{
    // The check belongs here because building a JsonObject from a handle does not test the type.
    RequireObject(m_name);
    return JsonObject(*this);
}

JsonArray JsonValueBase::GetJsonArray() const
{
    RequireArray(m_name);
    return JsonArray(*this);
}

bool JsonValueBase::ArrayIsEmpty() const
{
    RequireArray(m_name);
    return m_value->Empty();
}

unsigned int JsonValueBase::ArraySize() const
{
    RequireArray(m_name);
    return m_value->Size();
}

void JsonValueBase::PushBack(QString const& text)
{
    if (!IsArray() || !m_allocator)
        return;
    rapidjson::Value element = NewString(text, *m_allocator);
    // PushBack moves the element in and may reallocate the array, after which handles and
    // iterators on its elements are stale.
    m_value->PushBack(element, *m_allocator);
}

void JsonValueBase::PopBack()
{
    RequireArray(m_name);
    // rapidjson's PopBack requires a non-empty array, so the empty case is kept away from it.
    if (!m_value->Empty())
        m_value->PopBack();
}

// The positions are checked, so an iterator of another value cannot move foreign memory.
JsonElementIterator JsonValueBase::EraseElement(JsonElementIterator position)
{
    RequireArray(m_name);
    rapidjson::Value* const at = position.GetPosition();
    // The end position is refused because it holds no element; in an empty array every position
    // therefore throws.
    if (at < m_value->Begin() || at >= m_value->End())
        throw IndexOutOfRangeException(Text(elementPositionText, m_name));
    return JsonElementIterator(m_value->Erase(at), m_allocator);
}

JsonElementIterator JsonValueBase::EraseElement(JsonElementIterator first, JsonElementIterator last)
{
    RequireArray(m_name);
    rapidjson::Value* const from = first.GetPosition();
    rapidjson::Value* const to = last.GetPosition();
    // The range is half-open and may be empty. In [a, b, c, d], positions 1 to 3 remove b and c,
    // and the returned iterator stands at position 1, now d.
    if (from < m_value->Begin() || from > to || to > m_value->End())
        throw IndexOutOfRangeException(Text(elementPositionText, m_name));
    return JsonElementIterator(m_value->Erase(from, to), m_allocator);
}

void JsonValueBase::ClearArray()
{
    RequireArray(m_name);
    // The value stays an array, now with no elements.
    m_value->Clear();
}

bool JsonValueBase::ObjectIsEmpty() const
{
    RequireObject(m_name);
    return m_value->ObjectEmpty();
}

unsigned int JsonValueBase::ObjectSize() const
{
    RequireObject(m_name);
    return m_value->MemberCount();
}

void JsonValueBase::InsertMember(QString const& key, QString const& text)
{
    if (!IsObject() || !m_allocator)
        return;
    rapidjson::Value name = NewString(key, *m_allocator);
    rapidjson::Value value = NewString(text, *m_allocator);
    // AddMember does not look for an equal key, so a duplicate lands behind the first one. Name
    // and value are moved in, and growth may make handles on the other members stale.
    m_value->AddMember(name, value, *m_allocator);
}

void JsonValueBase::InsertSpentMember(QString const& key, JsonValueBase const& value)
{
    if (!IsObject() || !m_allocator)
        return;
    // Copy and spend the argument before the target grows: growing moves the members, and a
    // handle on one of them (an argument from this very tree) would then null a stale copy.
    rapidjson::Value copy(value.Raw(), *m_allocator);
    // An argument from this same tree keeps its old place as a null: inserting member "a" of
    // {"a":{}} under "b" gives {"a":null,"b":{}}.
    value.SetNull();
    // The argument was this value itself: it is spent, nothing is left to append to.
    if (!IsObject())
        return;
    rapidjson::Value name = NewString(key, *m_allocator);
    // The copy already uses this tree's allocator, so it is moved in here without a second deep
    // copy.
    m_value->AddMember(name, copy, *m_allocator);
}

void JsonValueBase::PushBackSpent(JsonValueBase const& value)
{
    if (!IsArray() || !m_allocator)
        return;
    // As in InsertSpentMember: spend the argument before the elements move.
    rapidjson::Value copy(value.Raw(), *m_allocator);
    // If the argument is this array itself, it becomes null here, and the test below then returns
    // with its elements gone.
    value.SetNull();
    if (!IsArray())
        return;
    m_value->PushBack(copy, *m_allocator);
}

bool JsonValueBase::EraseMember(QString const& key)
{
    RequireObject(key);
    const auto member = FindRawMember(key);
    if (member == m_value->MemberEnd())
        return false;
    // rapidjson's EraseMember shifts the later members down and keeps their order, where its
    // RemoveMember would fill the gap with the last one. If the key occurs twice, the second
    // member is the one found from now on.
    m_value->EraseMember(member);
    return true;
}

JsonMemberIterator JsonValueBase::EraseMember(JsonMemberIterator position)
{
    RequireObject(m_name);
    const auto at = position.GetPosition();
    // As with elements, the end position is refused, so the result of a failed FindMember throws
    // here instead of erasing.
    if (at < m_value->MemberBegin() || at >= m_value->MemberEnd())
        throw IndexOutOfRangeException(Text(memberPositionText, m_name));
    return JsonMemberIterator(m_value->EraseMember(at), m_allocator);
}

JsonMemberIterator JsonValueBase::EraseMember(JsonMemberIterator first, JsonMemberIterator last)
{
    RequireObject(m_name);
    const auto from = first.GetPosition();
    const auto to = last.GetPosition();
    // Equal positions are allowed and describe an empty range; a reversed range or one reaching
    // past the end throws.
    if (from < m_value->MemberBegin() || from > to || to > m_value->MemberEnd())
        throw IndexOutOfRangeException(Text(memberPositionText, m_name));
    return JsonMemberIterator(m_value->EraseMember(from, to), m_allocator);
}

void JsonValueBase::ClearObject()
{
    RequireObject(m_name);
    // The value remains an object, so members can be inserted again straight away.
    m_value->RemoveAllMembers();
}

QString JsonValueBase::Stringify(bool pretty) const
{
    rapidjson::StringBuffer buffer;
    // A handle without a value is written as null, and an empty string as two quotes. Since no
    // JSON text is empty, an empty result can only mean failure.
    const bool written = pretty
        ? WriteValue<rapidjson::PrettyWriter<rapidjson::StringBuffer>>(Raw(), buffer)
        : WriteValue<rapidjson::Writer<rapidjson::StringBuffer>>(Raw(), buffer);
    // The writers refuse NaN and infinity half-way; a cut text is no JSON.
    if (!written)
        return QString();
    return QString::fromUtf8(buffer.GetString(), static_cast<int>(buffer.GetSize()));
}

} // namespace Json
} // namespace Core
} // namespace TarvoInstaller

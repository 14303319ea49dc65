/*
 * Parses, builds, prints and orders version numbers. Each number is held as an int for comparing
 * and as text for printing, and an empty text marks a number that was not given. The parsing
 * constructor fills both from one regular expression, while the constructors taking ints, which
 * ConvertFromEclipseVersion also uses, go through SetNumbers, SetRelease and SetMetadata. Equality
 * and greater-than hold the ordering rules, and the other comparisons are derived from them. Bad
 * input is reported by throwing LogicErrorException.
 */
#include "core/Version.h"

#include "core/CoreException.h"

#include <QRegularExpression>
#include <QStringList>

#include <climits>

namespace TarvoInstaller {
namespace Core {

namespace {

QString const& VersionPattern()
{
    // Number groups fill from the left, so a missing number is a trailing one: 1.2.3 leaves only
    // build unset. Leading zeros are refused in numbers and in all-digit release identifiers: 1.02
    // and 1.0-01 fail, while 1.0-01a passes because of its letter. The release group opens in the
    // second literal and closes in the third.
    static const QString pattern = QStringLiteral(
        R"(^(?P<major>0|[1-9]\d*)(\.(?P<minor>0|[1-9]\d*))?(\.(?P<update>0|[1-9]\d*))?)"
        R"((\.(?P<build>0|[1-9]\d*))?(?:-(?P<release>(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))"
        R"((?:\.(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))*))?)"
        R"((?:\+(?P<metadata>[0-9a-zA-Z-]+(?:\.[0-9a-zA-Z-]+)*))?$)");
    return pattern;
}

QString const& ReleasePattern()
{
    // Repeats the release rule of VersionPattern, so that a release passed separately meets the
    // same test as a parsed one; change both together.
    static const QString pattern =
        QStringLiteral(R"(^(?P<release>(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))"
                       R"((?:\.(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))*)$)");
    return pattern;
}

QString const& MetadataPattern()
{
    static const QString pattern =
        QStringLiteral(R"(^(?P<metadata>[0-9a-zA-Z-]+(?:\.[0-9a-zA-Z-]+)*)$)");
    return pattern;
}

// Compiled once per process; matching a const expression is safe from several threads.
QRegularExpression const& VersionExpression()
{
    static const QRegularExpression expression(VersionPattern());
    return expression;
}

QRegularExpression const& ReleaseExpression()
{
    static const QRegularExpression expression(ReleasePattern());
    return expression;
}

QRegularExpression const& MetadataExpression()
{
    static const QRegularExpression expression(MetadataPattern());
    return expression;
}

// Whitespace anywhere in a version text is ignored.
QString Clean(QString const& text)
{
    // simplified() turns tabs and line ends into spaces, so removing the spaces leaves no
    // whitespace: "1 2.0" becomes 12.0. A trailing line end has to go before matching, because $
    // would also match in front of it.
    return text.simplified().remove(QLatin1Char(' '));
}

// Matches the cleaned text against a component expression and returns the named group;
// throws with the component's own texts.
QString MatchComponent(QString const& text, QRegularExpression const& expression,
    QString const& group, QString const& invalidExpressionReason, QString const& mismatchReason)
{
    if (!expression.isValid())
        throw LogicErrorException(invalidExpressionReason + expression.errorString());
    QString const cleaned = Clean(text);
    QRegularExpressionMatch const match = expression.match(cleaned);
    if (!match.hasMatch())
        throw LogicErrorException(mismatchReason + cleaned);
    return match.captured(group);
}

bool IsAsciiDigits(QString const& text)
{
    for (QChar const c : text)
    {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

// One release identifier read as a number. Identifiers that QString::toInt converts are
// numbers (so "-5" is -5); so are digit strings too long for int, which keep their digits
// so that they still order numerically instead of as text.
struct NumericIdentifier
{
    explicit NumericIdentifier(QString const& part)
    {
        bool ok = false;
        // toInt fails both for text and for values outside int, so the branch below picks out the
        // long digit strings. A negative number too long for int fails there as well, because of
        // its sign, and is ordered as text.
        value = part.toInt(&ok, 10);
        if (ok)
        {
            numeric = true;
        }
        else if (IsAsciiDigits(part))
        {
            numeric = true;
            large = true;
            int firstSignificant = 0;
            while (
                firstSignificant < part.size() - 1 && part.at(firstSignificant) == QLatin1Char('0'))
                ++firstSignificant;
            digits = part.mid(firstSignificant);
        }
    }

    // < 0, 0 or > 0 as this number is below, equal to or above the other.
    int Compare(NumericIdentifier const& other) const
    {
        if (!large && !other.large)
            return value < other.value ? -1 : (value > other.value ? 1 : 0);
        // A large number exceeds INT_MAX and so every number that int holds.
        if (large != other.large)
            return large ? 1 : -1;
        // With leading zeros gone, more digits mean a larger number, and at equal length text
        // order is number order: 3000000000 is below 20000000000, with 10 digits against 11,
        // although text order would put it above.
        if (digits.size() != other.digits.size())
            return digits.size() < other.digits.size() ? -1 : 1;
        return digits.compare(other.digits);
    }

    // value counts only when numeric is set and large is not; digits is filled only when large is
    // set.
    bool numeric = false;
    bool large = false;
    int value = 0;
    QString digits;
};

} // namespace

// ---- Release ---------------------------------------------------------------------------

Version::Release::Release(QString const& text)
    : m_text(text)
{
}

Version::Release::~Release() = default;

bool Version::Release::operator==(Release const& other) const
{
    return m_text == other.m_text;
}

bool Version::Release::operator!=(Release const& other) const
{
    return !(*this == other);
}

bool Version::Release::operator>(Release const& other) const
{
    QStringList const mine = m_text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QStringList const theirs = other.m_text.split(QLatin1Char('.'), Qt::SkipEmptyParts);

    // No release ranks above any release of the same numbers.
    if (mine.isEmpty() || theirs.isEmpty())
        return mine.isEmpty() && !theirs.isEmpty();

    int const common = qMin(mine.size(), theirs.size());
    for (int i = 0; i < common; ++i)
    {
        NumericIdentifier const a(mine.at(i));
        NumericIdentifier const b(theirs.at(i));
        if (a.numeric && b.numeric)
        {
            int const order = a.Compare(b);
            if (order != 0)
                return order > 0;
        }
        else if (a.numeric != b.numeric)
        {
            // Numeric identifiers rank below alphanumeric ones.
            return b.numeric;
        }
        // Reached by two alphanumeric identifiers or by equal numbers, whose spelling can still
        // differ: 0 ranks above -0 because '-' has the lower character code.
        if (mine.at(i) != theirs.at(i))
            return theirs.at(i) < mine.at(i);
    }
    // The shared identifiers are all equal, so the longer list wins: rc.1 is above rc.
    return mine.size() > theirs.size();
}

// True when the texts differ and this one is not greater, so the order is only as sound as
// operator== and operator> together.
bool Version::Release::operator<(Release const& other) const
{
    return !(*this >= other);
}

bool Version::Release::operator>=(Release const& other) const
{
    return *this == other || *this > other;
}

bool Version::Release::operator<=(Release const& other) const
{
    return *this == other || *this < other;
}

// ---- Version ---------------------------------------------------------------------------

Version::Version()
    : m_majorText(QStringLiteral("0"))
    , m_minorText(QStringLiteral("0"))
    , m_updateText(QStringLiteral("0"))
    , m_buildText(QStringLiteral("0"))
    , m_release(QStringLiteral("0"))
{
}

Version::Version(QString const& text)
{
    QRegularExpression const& expression = VersionExpression();
    if (!expression.isValid())
    {
        throw LogicErrorException(QStringLiteral("Incorrect version format regular expression: ")
            + expression.errorString());
    }
    QString const cleaned = Clean(text);
    QRegularExpressionMatch const match = expression.match(cleaned);
    if (!match.hasMatch())
        throw LogicErrorException(QStringLiteral("Incorrect version format: ") + cleaned);

    m_majorText = match.captured(QStringLiteral("major"));
    m_minorText = match.captured(QStringLiteral("minor"));
    m_updateText = match.captured(QStringLiteral("update"));
    m_buildText = match.captured(QStringLiteral("build"));
    // captured() gives a null string for a group that took no part, so an absent number keeps its
    // 0 and is left out when printing. The pattern sets no upper limit: 2147483648 matches and is
    // then refused by StringToInt.
    if (!m_majorText.isNull())
        m_major = StringToInt(m_majorText);
    if (!m_minorText.isNull())
        m_minor = StringToInt(m_minorText);
    if (!m_updateText.isNull())
        m_update = StringToInt(m_updateText);
    if (!m_buildText.isNull())
        m_build = StringToInt(m_buildText);
    m_release = match.captured(QStringLiteral("release"));
    m_metadata = match.captured(QStringLiteral("metadata"));
}

Version::Version(int major, QString const& release, QString const& metadata)
{
    int const numbers[] = { major };
    SetNumbers(1, numbers);
    SetRelease(release);
    SetMetadata(metadata);
}

Version::Version(int major, int minor, QString const& release, QString const& metadata)
{
    int const numbers[] = { major, minor };
    SetNumbers(2, numbers);
    SetRelease(release);
    SetMetadata(metadata);
}

Version::Version(int major, int minor, int update, QString const& release, QString const& metadata)
{
    int const numbers[] = { major, minor, update };
    SetNumbers(3, numbers);
    SetRelease(release);
    SetMetadata(metadata);
}

Version::Version(int major, int minor, int update, int build, QString const& release,
    QString const& metadata)
{
    int const numbers[] = { major, minor, update, build };
    SetNumbers(4, numbers);
    SetRelease(release);
    SetMetadata(metadata);
}

// Expects count to be at most 4, the size of the tables below. All numbers are tested first, so
// nothing is stored when one is negative.
void Version::SetNumbers(int count, int const* numbers)
{
    for (int i = 0; i < count; ++i)
    {
        if (numbers[i] < 0)
        {
            throw LogicErrorException(
                QStringLiteral("Incorrect version format, version component can not be negative"));
        }
    }
    // Both tables follow the order major, minor, update, build, so that one index reaches a number
    // and its text; if they differed, the printed and the compared version would disagree.
    int* const values[] = { &m_major, &m_minor, &m_update, &m_build };
    QString* const texts[] = { &m_majorText, &m_minorText, &m_updateText, &m_buildText };
    for (int i = 0; i < count; ++i)
    {
        *values[i] = numbers[i];
        *texts[i] = QString::number(numbers[i]);
    }
}

int Version::GetMajor() const
{
    return m_major;
}

int Version::GetMinor() const
{
    return m_minor;
}

int Version::GetUpdate() const
{
    return m_update;
}

int Version::GetBuild() const
{
    return m_build;
}

QString Version::GetRelease() const
{
    return m_release;
}

QString Version::GetMetaData() const
{
    return m_metadata;
}

QString Version::ToString() const
{
    QStringList numbers;
    for (QString const* text : { &m_majorText, &m_minorText, &m_updateText, &m_buildText })
    {
        if (!text->isEmpty())
            numbers.append(*text);
    }
    QString result = numbers.join(QLatin1Char('.'));
    if (!result.isEmpty() && !m_release.isEmpty())
        result += QLatin1Char('-') + m_release;
    if (!result.isEmpty() && !m_metadata.isEmpty())
        result += QLatin1Char('+') + m_metadata;
    return result;
}

QString Version::ToShortString() const
{
    QStringList numbers;
    for (QString const* text : { &m_majorText, &m_minorText })
    {
        if (!text->isEmpty())
            numbers.append(*text);
    }
    return numbers.join(QLatin1Char('.'));
}

bool Version::IsMinimal() const
{
    return m_major == 0 && m_minor == 0 && m_update == 0 && m_build == 0
        && m_release == QLatin1String("0");
}

bool Version::IsMaximal() const
{
    return m_major == INT_MAX && m_minor == INT_MAX && m_update == INT_MAX && m_build == INT_MAX;
}

bool Version::IsNull() const
{
    return m_major == 0 && m_minor == 0 && m_update == 0 && m_build == 0
        && (m_release.isEmpty() || m_release == QLatin1String("0"));
}

// Compares the ints and not their texts, so 1 equals 1.0.0.0. operator> leaves out metadata as
// well, which keeps the two consistent.
bool Version::operator==(Version const& other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_update == other.m_update
        && m_build == other.m_build && m_release == other.m_release;
}

bool Version::operator!=(Version const& other) const
{
    return !(*this == other);
}

bool Version::operator>(Version const& other) const
{
    if (m_major != other.m_major)
        return m_major > other.m_major;
    if (m_minor != other.m_minor)
        return m_minor > other.m_minor;
    if (m_update != other.m_update)
        return m_update > other.m_update;
    if (m_build != other.m_build)
        return m_build > other.m_build;
    // With equal numbers the release decides, and having none ranks highest: 1.0 is above
    // 1.0-rc.1.
    return Release(m_release) > Release(other.m_release);
}

bool Version::operator<(Version const& other) const
{
    return !(*this >= other);
}

bool Version::operator>=(Version const& other) const
{
    return *this == other || *this > other;
}

bool Version::operator<=(Version const& other) const
{
    return *this == other || *this < other;
}

Version Version::ConvertFromEclipseVersion(QString const& text)
{
    QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    int numbers[3] = { 0, 0, 0 };
    int count = 0;
    while (!parts.isEmpty() && count < 3)
    {
        bool ok = false;
        int const number = parts.first().toInt(&ok, 10);
        if (!ok)
            break;
        numbers[count++] = number;
        parts.removeFirst();
    }

    QString release;
    // A release may not contain an underscore, so it is replaced before the constructor checks the
    // text. An identifier such as 01 that results from this is still refused there.
    if (!parts.isEmpty())
        release = parts.join(QLatin1Char('.')).replace(QLatin1Char('_'), QLatin1Char('.'));

    // Choosing the constructor by count keeps numbers that were not found out of the text form:
    // 1.2.abc gives 1.2-abc and not 1.2.0-abc.
    switch (count)
    {
    case 1:
        return Version(numbers[0], release, QString());
    case 2:
        return Version(numbers[0], numbers[1], release, QString());
    case 3:
        return Version(numbers[0], numbers[1], numbers[2], release, QString());
    default:
        throw LogicErrorException(QStringLiteral("Incorrect version format: ") + text);
    }
}

// An empty text cannot clear a release already set. Whitespace alone is not empty here, but it is
// once cleaned, and then it fails to match. MatchComponent throws before the assignment, so a
// failure keeps the old value.
void Version::SetRelease(QString const& text)
{
    if (text.isEmpty())
        return;
    m_release = MatchComponent(text, ReleaseExpression(), QStringLiteral("release"),
        QStringLiteral("Incorrect release version component format regular expression: "),
        QStringLiteral("Incorrect release version component format: "));
}

void Version::SetMetadata(QString const& text)
{
    if (text.isEmpty())
        return;
    m_metadata = MatchComponent(text, MetadataExpression(), QStringLiteral("metadata"),
        QStringLiteral("Incorrect metadata version component format regular expression: "),
        QStringLiteral("Incorrect metadata version component format: "));
}

// Values outside int throw as well, so a number too large is never cut down silently.
int Version::StringToInt(QString const& text)
{
    bool ok = false;
    int const value = text.toInt(&ok, 10);
    if (!ok)
        throw LogicErrorException(QStringLiteral("Failed to convert '%1' to integer.").arg(text));
    return value;
}

} // namespace Core
} // namespace TarvoInstaller

/*
 * Reads, prints and tests ranges of versions written like [1.0,2.0). The text constructor checks
 * the outline with one expression, takes the inclusion flags from the brackets, splits at the
 * comma and leaves the exact check of each side to Version. A side left out is marked by an
 * open-end flag, which makes MatchRange ignore that bound. Matching and equality rest on the
 * comparisons of Version, so metadata plays no part in them.
 */
#include "core/VersionRange.h"

#include "core/CoreException.h"
#include "core/UserVisibleStrings.h"

#include <QRegularExpression>
#include <QStringList>

#include <climits>
#include <utility>

namespace TarvoInstaller {
namespace Core {

namespace {

// The version expression without anchors and group names.
QString const& UnanchoredVersionPattern()
{
    // GateExpression inserts this text twice: inner anchors would keep it from matching, and a
    // group name used twice would make the expression invalid. Its rules have to stay in step with
    // the pattern Version parses with.
    static const QString pattern = QStringLiteral(
        R"((0|[1-9]\d*)(\.(0|[1-9]\d*))?(\.(0|[1-9]\d*))?(\.(0|[1-9]\d*))?)"
        R"((?:-((?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*)(?:\.(?:0|[1-9]\d*|\d*[a-zA-Z-][0-9a-zA-Z-]*))*))?)"
        R"((?:\+([0-9a-zA-Z-]+(?:\.[0-9a-zA-Z-]+)*))?)");
    return pattern;
}

// Checks only the outline: brackets, up to two versions, an optional comma. Compiled once
// per process; matching a const expression is safe from several threads.
QRegularExpression const& GateExpression()
{
    // arg() replaces both %1 marks. As the comma is optional, [1.02] passes as 1.0 followed by 2;
    // the Version constructor refuses it later for the leading zero in 02.
    static const QRegularExpression expression(
        QStringLiteral(R"(^[\[\(]{1}(%1)?,?(%1)?[\]\)]{1}$)").arg(UnanchoredVersionPattern()));
    return expression;
}

Version const& MaximalVersion()
{
    // Has no release, because any release of the same numbers would rank lower.
    static const Version version(INT_MAX, INT_MAX, INT_MAX, INT_MAX, QString(), QString());
    return version;
}

[[noreturn]] void Fail(char const* reason, QString const& text)
{
    throw LogicErrorException(QLatin1String(reason) + text);
}

} // namespace

VersionRange::VersionRange(QString const& text)
{
    QString const cleaned = text.simplified().remove(QLatin1Char(' '));

    QRegularExpression const& gate = GateExpression();
    if (!gate.isValid())
        Fail("Incorrect version range format regular expression: ", gate.errorString());
    if (!gate.match(cleaned).hasMatch())
        Fail("Incorrect version range format: ", cleaned);

    if (cleaned.startsWith(QLatin1Char('[')))
        m_minimalVersionIncluded = true;
    else if (!cleaned.startsWith(QLatin1Char('(')))
        Fail("Invalid version range format, minimal version inclusion is not defined: ", cleaned);
    if (cleaned.endsWith(QLatin1Char(']')))
        m_maximalVersionIncluded = true;
    else if (!cleaned.endsWith(QLatin1Char(')')))
        Fail("Invalid version range format, maximal version inclusion is not defined: ", cleaned);

    QString const inner = cleaned.mid(1, cleaned.size() - 2);
    // Keeping empty parts tells (,2.0) from [2.0]: the first gives an empty part and 2.0, the
    // second a single part, the exact form. A lone version needs both square brackets, so (1.0) is
    // refused, as is (,) with no version at all.
    QStringList const parts = inner.split(QLatin1Char(','), Qt::KeepEmptyParts);
    bool const exactForm = parts.size() == 1;
    if (parts.isEmpty() || parts.size() > 2
        || (exactForm && !(m_minimalVersionIncluded && m_maximalVersionIncluded))
        || (parts.size() == 2 && parts.at(0).isEmpty() && parts.at(1).isEmpty()))
    {
        Fail("Invalid version range format, version range specified incorrectly: ", inner);
    }

    // An open minimal end needs a round bracket: (,2.0) is accepted and [,2.0] is not. The text []
    // arrives as one empty part and fails here too.
    if (!parts.at(0).isEmpty())
        m_minimalVersion = Version(parts.at(0));
    else if (m_minimalVersionIncluded)
        Fail("Invalid version range format, minimal version included, but not defined: ", inner);
    else
        m_minimalEndOpen = true;

    if (exactForm)
    {
        m_maximalVersion = m_minimalVersion;
    }
    else if (!parts.at(1).isEmpty())
    {
        m_maximalVersion = Version(parts.at(1));
    }
    else if (m_maximalVersionIncluded)
    {
        Fail("Invalid version range format, maximal version included, but not defined: ", inner);
    }
    else
    {
        // No version ranks above this one, so the order check below passes whatever the minimum
        // is.
        m_maximalVersion = MaximalVersion();
        m_maximalEndOpen = true;
    }

    // Equal ends pass even when one is excluded: [1.0,1.0) is accepted and matches no version.
    if (m_minimalVersion > m_maximalVersion)
        Fail("Invalid version range format, minimal version is greater than maximal version: ",
            inner);
}

VersionRange::VersionRange(Version minimal, Version maximal, bool minimalIncluded,
    bool maximalIncluded)
    : m_minimalVersion(std::move(minimal))
    , m_maximalVersion(std::move(maximal))
    , m_minimalVersionIncluded(minimalIncluded)
    , m_maximalVersionIncluded(maximalIncluded)
{
    if (m_minimalVersion > m_maximalVersion)
    {
        throw LogicErrorException(QStringLiteral(
            "Invalid version range format, minimal version is greater than maximal version"));
    }
}

Version VersionRange::GetMinimalVersion() const
{
    return m_minimalVersion;
}

Version VersionRange::GetMaximalVersion() const
{
    return m_maximalVersion;
}

bool VersionRange::IsMinimalVersionIncluded() const
{
    return m_minimalVersionIncluded;
}

bool VersionRange::IsMaximalVersionIncluded() const
{
    return m_maximalVersionIncluded;
}

// Goes by the values and not by how the range was written: [1,1.0] is exact too, since 1 equals
// 1.0, and ToString prints it as [1].
bool VersionRange::IsExactForm() const
{
    return m_minimalVersionIncluded && m_maximalVersionIncluded
        && m_minimalVersion == m_maximalVersion;
}

QString VersionRange::ToString() const
{
    bool const exact = IsExactForm();
    QString result;
    if (m_minimalVersionIncluded)
    {
        result = QLatin1Char('[') + m_minimalVersion.ToString();
    }
    else
    {
        result = QLatin1Char('(');
        // An excluded bound at the lowest version is left out like an open end, while an included
        // one is printed in full. The maximal side below works the same way.
        if (!m_minimalVersion.IsMinimal() && !m_minimalEndOpen)
            result += m_minimalVersion.ToString();
    }
    if (!exact)
        result += QLatin1Char(',');
    if (m_maximalVersionIncluded)
    {
        if (!exact)
            result += m_maximalVersion.ToString();
        result += QLatin1Char(']');
    }
    else
    {
        if (!m_maximalVersion.IsMaximal() && !m_maximalEndOpen)
            result += m_maximalVersion.ToString();
        result += QLatin1Char(')');
    }
    return result;
}

// Tests for an open end come before any use of that end's version, because the version stored
// there was not in the range text and must not appear in the sentence.
QString VersionRange::ToHumanReadableString() const
{
    using Strings = UserVisibleStringsBase;
    QString const minimal = m_minimalVersion.ToString();
    QString const maximal = m_maximalVersion.ToString();
    bool const versionsDiffer = m_minimalVersion != m_maximalVersion;

    if (IsExactForm())
        return Strings::Translate(Strings::VersionRangeExactVersion).arg(minimal);
    if (m_minimalEndOpen)
    {
        return m_maximalVersionIncluded
            ? Strings::Translate(Strings::VersionRangeMaximalVersionInclusive).arg(maximal)
            : Strings::Translate(Strings::VersionRangeMaximalVersionExclusive).arg(maximal);
    }
    if (m_minimalVersionIncluded)
    {
        if (m_maximalEndOpen)
            return Strings::Translate(Strings::VersionRangeMinimalVersionInclusive).arg(minimal);
        if (m_maximalVersionIncluded)
            return Strings::Translate(Strings::VersionRangeExactRangeInclusive)
                .arg(minimal, maximal);
        if (versionsDiffer)
        {
            return Strings::Translate(
                Strings::VersionRangeExactRangeMinimalVersionInclusiveMaximalVersionExclusive)
                .arg(minimal, maximal);
        }
        // Left here are ranges such as [1.0,1.0), which no version can match; they give an empty
        // text.
        return QString();
    }
    if (m_maximalEndOpen)
        return Strings::Translate(Strings::VersionRangeMinimalVersionExclusive).arg(minimal);
    if (!versionsDiffer)
        return QString();
    if (!m_maximalVersionIncluded)
        return Strings::Translate(Strings::VersionRangeExactRangeExclusive).arg(minimal, maximal);
    return Strings::Translate(
        Strings::VersionRangeExactRangeMinimalVersionExclusiveMaximalVersionInclusive)
        .arg(minimal, maximal);
}

// A minimum of plain 0 is not enough: without a release it ranks above 0-rc and is not IsMinimal.
bool VersionRange::IsMatchAnyVersion() const
{
    return m_minimalVersionIncluded && m_minimalVersion.IsMinimal() && m_maximalVersionIncluded
        && m_maximalVersion.IsMaximal();
}

// A release ranks below the plain version, so [1.0,2.0) matches 2.0-rc.1 but not 1.0-rc.1.
bool VersionRange::MatchRange(Version version) const
{
    bool const aboveMinimal =
        m_minimalVersionIncluded ? m_minimalVersion <= version : m_minimalVersion < version;
    bool const belowMaximal =
        m_maximalVersionIncluded ? version <= m_maximalVersion : version < m_maximalVersion;
    // An open end skips its bound. Otherwise (1.0,) would refuse a version equal to the stored
    // maximum, which counts as excluded.
    if (m_minimalEndOpen)
        return belowMaximal;
    if (m_maximalEndOpen)
        return aboveMinimal;
    return aboveMinimal && belowMaximal;
}

// Numbers left out count as 0 in Version, so [1] equals [1.0].
bool VersionRange::operator==(VersionRange const& other) const
{
    return m_minimalVersion == other.m_minimalVersion && m_maximalVersion == other.m_maximalVersion
        && m_minimalVersionIncluded == other.m_minimalVersionIncluded
        && m_maximalVersionIncluded == other.m_maximalVersionIncluded;
}

bool VersionRange::operator!=(VersionRange const& other) const
{
    return !(*this == other);
}

void VersionRange::SetToNull()
{
    m_minimalVersion = Version();
    m_maximalVersion = Version();
    m_minimalVersionIncluded = false;
    m_maximalVersionIncluded = false;
}

bool VersionRange::IsNull() const
{
    return m_minimalVersion.IsMinimal() && m_maximalVersion.IsMinimal() && !m_minimalVersionIncluded
        && !m_maximalVersionIncluded;
}

VersionRange VersionRange::GetNull()
{
    // The constructor only needs bounds in the right order here; SetToNull then overwrites them.
    VersionRange range(Version(), MaximalVersion(), true, true);
    range.SetToNull();
    return range;
}

// The ranges are alternatives: one match is enough, and an empty list matches nothing.
bool VersionRange::MatchVersionRange(Version const& version, QList<VersionRange> const& ranges)
{
    for (VersionRange const& range : ranges)
    {
        if (range.MatchRange(version))
            return true;
    }
    return false;
}

} // namespace Core
} // namespace TarvoInstaller

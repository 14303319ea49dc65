#pragma once

// An interval of versions in interval notation: "[" / "]" include an end, "(" / ")"
// exclude it, and an end without a version is unbounded: [1.0,2.0), (,2.0], [1.0].

#include "core/Version.h"

#include <QList>
#include <QString>

namespace TarvoInstaller {
namespace Core {

class VersionRange
{
public:
    // Parses the text form; all whitespace is ignored. Throws LogicErrorException.
    explicit VersionRange(QString const& text);
    // Throws LogicErrorException when minimal is greater than maximal.
    VersionRange(Version minimal, Version maximal, bool minimalIncluded, bool maximalIncluded);

    VersionRange(VersionRange const& other) = default;
    VersionRange& operator=(VersionRange const& other) = default;
    ~VersionRange() = default;

    Version GetMinimalVersion() const;
    Version GetMaximalVersion() const;
    bool IsMinimalVersionIncluded() const;
    bool IsMaximalVersionIncluded() const;

    QString ToString() const;
    // A translated sentence describing the range; empty for an empty range.
    QString ToHumanReadableString() const;

    // [default version, 2147483647.2147483647.2147483647.2147483647], both ends included.
    bool IsMatchAnyVersion() const;
    bool MatchRange(Version version) const;

    // Versions and inclusion flags; open ends take no part.
    bool operator==(VersionRange const& other) const;
    bool operator!=(VersionRange const& other) const;

    // Both versions become the default version, both ends excluded: matches nothing.
    void SetToNull();
    bool IsNull() const;
    static VersionRange GetNull();

    // True when any range of the list matches the version.
    static bool MatchVersionRange(Version const& version, QList<VersionRange> const& ranges);

private:
    // Both ends included and both versions equal, as in [1.0].
    bool IsExactForm() const;

    Version m_minimalVersion;
    Version m_maximalVersion;
    bool m_minimalVersionIncluded = false;
    bool m_minimalEndOpen = false;
    bool m_maximalVersionIncluded = false;
    bool m_maximalEndOpen = false;
};

} // namespace Core
} // namespace TarvoInstaller

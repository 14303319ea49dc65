/*
 * Holds one description of where a value is to be looked up and works out from the filled fields
 * which kind of lookup it stands for. The setters fill their groups independently, and nothing
 * stops a record from filling several. Names and codes with a format rule are checked before they
 * are stored, while version ranges are parsed first and then assigned. DetectSearcherType reads
 * the fields anew on each call, so its answer is final only once the record is completely filled.
 */
#include "datamodel/Searcher.h"

#include "datamodel/DataModelTexts.h"
#include "datamodel/DependencyTexts.h"
#include "datamodel/Helpers.h"
#include "datamodel/MatchAnyVersionRange.h"
#include "datamodel/PackageIdentityChecks.h"
#include "datamodel/SearcherTexts.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace DataModel {

namespace {

// The id rule, with a pattern-error text of its own.
void CheckUpName(QString const& name)
{
    // Compiled once and shared by later calls. The anchors make the whole name count: "my.pkg-1"
    // matches, while "my pkg" does not because of the space, and an empty name does not because of
    // the "+".
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9{}._-]+")));
    CheckTextFormat(name, pattern, Texts::incorrectIdFormat, Texts::incorrectUpNameFormatPattern);
}

} // namespace

// Each range starts as match-any, so a record that sets no range does not restrict the version. A
// range member added to Fields needs its entry here to keep that rule.
Searcher::Fields::Fields()
    : fileVersion(MatchAnyVersionRange())
    , msiProductVersion(MatchAnyVersionRange())
    , rpmVersion(MatchAnyVersionRange())
    , debVersion(MatchAnyVersionRange())
    , upVersion(MatchAnyVersionRange())
    , upProductVersion(MatchAnyVersionRange())
    , graphUpVersion(MatchAnyVersionRange())
{
}

Searcher::Searcher() = default;

Searcher::Searcher(Searcher&& other) noexcept
    : Certificate(other)
    , fields(std::move(other.fields))
{
}

Searcher& Searcher::operator=(Searcher&& other) noexcept
{
    Certificate::operator=(other);
    fields = std::move(other.fields);
    return *this;
}

Searcher::~Searcher() = default;

void Searcher::SetFileVersion(QString const& range)
{
    // The temporary range is complete before the assignment starts, so a text the parser rejects
    // cannot disturb the held range. The other range setters rely on the same order.
    fields.fileVersion = Core::VersionRange(range);
}

void Searcher::SetMsiProductCode(QString const& code)
{
    CheckMsiCode(code, Texts::incorrectMsiProductCodeFormat,
        Texts::incorrectMsiProductCodeFormatPattern);
    fields.msiProductCode = code;
}

void Searcher::SetMsiUpgradeCode(QString const& code)
{
    CheckMsiCode(code, Texts::incorrectMsiUpgradeCodeFormat,
        Texts::incorrectMsiUpgradeCodeFormatPattern);
    fields.msiUpgradeCode = code;
}

void Searcher::PushBackMsiComponentCode(QString const& code)
{
    // The check must precede the append, otherwise a rejected code would stay in the list and
    // activate the MSI group.
    CheckMsiCode(code, Texts::incorrectMsiComponentCodeFormat,
        Texts::incorrectMsiComponentCodeFormatPattern);
    fields.msiComponentCodes.push_back(code);
}

void Searcher::SetMsiProductVersion(QString const& range)
{
    fields.msiProductVersion = Core::VersionRange(range);
}

void Searcher::SetRpmName(QString const& name)
{
    CheckRpmName(name);
    fields.rpmName = name;
}

void Searcher::SetRpmVersion(QString const& range)
{
    fields.rpmVersion = Core::VersionRange(range);
}

void Searcher::SetDebName(QString const& name)
{
    CheckDebName(name);
    fields.debName = name;
}

void Searcher::SetDebVersion(QString const& range)
{
    fields.debVersion = Core::VersionRange(range);
}

void Searcher::SetUpName(QString const& name)
{
    CheckUpName(name);
    fields.upName = name;
}

void Searcher::SetUpVersion(QString const& range)
{
    fields.upVersion = Core::VersionRange(range);
}

void Searcher::SetUpLanguage(QString const& language)
{
    // Setting an empty tag differs from not calling the setter: the first stores the neutral
    // language, the second leaves the field empty.
    fields.upLanguage = GetLanguage(language);
}

void Searcher::SetUpProductVersion(QString const& range)
{
    fields.upProductVersion = Core::VersionRange(range);
}

void Searcher::SetUpProductLanguage(QString const& language)
{
    fields.upProductLanguage = GetLanguage(language);
}

void Searcher::SetGraphUpName(QString const& name)
{
    CheckUpName(name);
    fields.graphUpName = name;
}

void Searcher::SetGraphUpVersion(QString const& range)
{
    fields.graphUpVersion = Core::VersionRange(range);
}

void Searcher::SetGraphUpLanguage(QString const& language)
{
    fields.graphUpLanguage = GetLanguage(language);
}

bool Searcher::IsMsiSearcherActivated() const
{
    // Any one of the three kinds of code is enough. A product version or install path alone does
    // not activate the group.
    return !fields.msiProductCode.isEmpty() || !fields.msiUpgradeCode.isEmpty()
        || !fields.msiComponentCodes.isEmpty();
}

SearcherType Searcher::DetectSearcherType() const
{
    // The order is part of the contract: a record filling several groups takes the first.
    if (IsFileSearcherActivated())
        return SearcherType::File;
    // The tests do not follow the enumerator values: Custom is 9 but is asked second, before
    // Registry with 1. A record with both a custom file name and a registry key is therefore
    // Custom.
    if (IsCustomSearcherActivated())
        return SearcherType::Custom;
    if (IsRegistrySearcherActivated())
        return SearcherType::Registry;
    if (IsEnvironmentSearcherActivated())
        return SearcherType::Environment;
    if (IsMsiSearcherActivated())
        return SearcherType::Msi;
    if (IsRpmSearcherActivated())
        return SearcherType::Rpm;
    if (IsDebSearcherActivated())
        return SearcherType::Deb;
    if (IsUpSearcherActivated())
        return SearcherType::Up;
    if (IsGraphUpSearcherActivated())
        return SearcherType::GraphUp;
    // A default value decides the type only when no group is filled: with an rpm name also set,
    // the result is Rpm.
    if (!fields.defaultValue.isEmpty())
        return SearcherType::FixedValue;
    // Ids and the global flag are not consulted, so a record holding only those ends here.
    return SearcherType::None;
}

} // namespace DataModel
} // namespace TarvoInstaller

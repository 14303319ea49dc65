/*
 * Translates IDE names into IDE values and pairs them with a version range. Eclipse is recognised
 * by a substring, the others by a whole-name match against a table.
 */
#include "datamodel/SupportedIDE.h"

#include "core/CoreException.h"
#include "datamodel/MatchAnyVersionRange.h"
#include "datamodel/RequirementTexts.h"

namespace TarvoInstaller {
namespace DataModel {

namespace {

struct IdeRow
{
    char const* shortName;
    char const* longName;
    IDE ide;
};

// In the order in which names are compared.
IdeRow const ideRows[] = {
    { "vs2010", "visualstudio2010", IDE::VS2010 },
    { "vs2013", "visualstudio2013", IDE::VS2013 },
    { "vs2015", "visualstudio2015", IDE::VS2015 },
    { "vs2017", "visualstudio2017", IDE::VS2017 },
    { "vs2019", "visualstudio2019", IDE::VS2019 },
    { "xcode", "xcode", IDE::Xcode },
};

} // namespace

SupportedIDE::SupportedIDE()
    : version(MatchAnyVersionRange())
{
}

void SupportedIDE::SetIDE(QString const& name)
{
    // Tested before the table, so a longer name such as "Eclipse 4.8" is accepted too.
    if (name.contains(QLatin1String("eclipse"), Qt::CaseInsensitive))
    {
        ide = IDE::Eclipse;
        return;
    }
    QString const lowered = name.toLower();
    for (IdeRow const& row : ideRows)
    {
        // Either spelling selects the row: "VS2019" is lowered to "vs2019" and matches, while
        // "vs2019 pro" matches nothing and is refused.
        if (lowered == QLatin1String(row.shortName) || lowered == QLatin1String(row.longName))
        {
            ide = row.ide;
            return;
        }
    }
    // Set before the throw, so a caller that catches the exception does not go on with the IDE set
    // earlier.
    ide = IDE::Unknown;
    throw Core::LogicErrorException(QString::fromUtf8(Texts::incorrectIDE) + name);
}

void SupportedIDE::SetVersion(QString const& range)
{
    version = Core::VersionRange(range);
}

bool IsSameSupportedIDE(SupportedIDE const& held, SupportedIDE const& added)
{
    return held.GetIDE() == added.GetIDE() && held.GetVersion() == added.GetVersion();
}

} // namespace DataModel
} // namespace TarvoInstaller

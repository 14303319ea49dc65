/*
 * Guards the values that enter a dependency: tags, ids and version ranges are checked or parsed
 * before a member changes.
 */
#include "datamodel/Dependency.h"

#include "datamodel/DependencyTexts.h"
#include "datamodel/Helpers.h"

#include <QRegularExpression>

namespace TarvoInstaller {
namespace DataModel {

void When::PushBackProductTag(QString const& tag)
{
    // Built once, on the first call. Anchoring makes the whole tag match, so "pro x" is refused,
    // and the plus sign refuses an empty tag.
    static QRegularExpression const pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._-]+")));
    CheckTextFormat(tag, pattern, Texts::incorrectProductTagFormat,
        Texts::incorrectProductTagFormatPattern);
    productTags.push_back(tag);
}

Dependency::Dependency()
    : version(MatchAnyVersionRange())
{
}

void Dependency::SetId(QString const& value)
{
    CheckIdFormat(value);
    id = value;
}

void Dependency::SetVersion(QString const& value)
{
    version = Core::VersionRange(value);
}

} // namespace DataModel
} // namespace TarvoInstaller

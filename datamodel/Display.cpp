/*
 * Keeps one set of texts per language and hands the choice among them to the shared language
 * helpers, which get the whole map.
 */
#include "datamodel/Display.h"

#include "datamodel/LanguageChoice.h"

namespace TarvoInstaller {
namespace DataModel {

void Display::PushBackLocalizedResource(LocalizedResource const& resource)
{
    QString const language = resource.GetLanguage();
    // QMap::insert would replace the value of an existing key, so this test is what keeps the
    // first resource.
    if (!localizedResources.contains(language))
        localizedResources.insert(language, resource);
}

LocalizedResource Display::GetCurrentLocalizedResource() const
{
    return ChooseCurrentLanguageEntry(localizedResources);
}

LocalizedResource Display::GetLocalizedResource(QString const& language) const
{
    return FindLanguageEntry(localizedResources, language);
}

} // namespace DataModel
} // namespace TarvoInstaller

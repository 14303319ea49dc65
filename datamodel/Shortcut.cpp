/*
 * Keeps a shortcut's texts in a map from language tag to configuration and looks them up by the
 * current language or by a given tag. The map key comes from the configuration itself, which has
 * already normalised it.
 */
#include "datamodel/Shortcut.h"

#include "datamodel/Helpers.h"
#include "datamodel/LanguageChoice.h"

namespace TarvoInstaller {
namespace DataModel {

LocalizedConfig::LocalizedConfig()
    : language(NeutralLanguage())
{
}

void LocalizedConfig::SetLanguage(QString const& value)
{
    // Qualified because the member GetLanguage() hides the free function of that name.
    language = DataModel::GetLanguage(value);
}

bool LocalizedConfig::operator==(LocalizedConfig const& other) const
{
    return language == other.language && title == other.title && description == other.description
        && directory == other.directory;
}

void Shortcut::PushBackLocalized(LocalizedConfig const& config)
{
    QString const language = config.GetLanguage();
    // QMap::insert would replace an existing entry, so this test is what keeps the first
    // configuration.
    if (!localized.contains(language))
        localized.insert(language, config);
}

LocalizedConfig Shortcut::GetCurrentLocalizedConfig() const
{
    return ChooseCurrentLanguageEntry(localized);
}

LocalizedConfig Shortcut::GetLocalizedConfig(QString const& language) const
{
    return FindLanguageEntry(localized, language);
}

Condition Shortcut::GetInstallCondition() const
{
    Condition condition;
    condition.SetExpression(installCondition);
    return condition;
}

} // namespace DataModel
} // namespace TarvoInstaller

/*
 * Turns shortcut entries into Shortcut records. JsonObjectToShortcut reads plain strings through a
 * JsonValueBase getter and nested values through a converter function; JsonObjectToLocalizedConfig
 * is the converter for the "localized" entries. Both fill a local record and return it by value.
 */
#include "manifestloader/ShortcutReaders.h"

#include "manifestloader/ConditionReaders.h"
#include "manifestloader/DisplayReaders.h"
#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

DataModel::LocalizedConfig JsonObjectToLocalizedConfig(JsonObject const& json)
{
    using DataModel::LocalizedConfig;
    LocalizedConfig config;
    // The same list goes with each of the three reads it names; "description" is read with an
    // empty list and may be absent.
    QStringList const required{ QStringLiteral("language"), QStringLiteral("directory"),
        QStringLiteral("title") };
    SetValue(QStringLiteral("language"), &config, json, &LocalizedConfig::SetLanguage,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("directory"), &config, json, &LocalizedConfig::SetDirectory,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("title"), &config, json, &LocalizedConfig::SetTitle,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("description"), &config, json, &LocalizedConfig::SetDescription,
        &JsonValueBase::GetString, {});
    return config;
}

DataModel::Shortcut JsonObjectToShortcut(JsonObject const& json)
{
    using DataModel::Shortcut;
    Shortcut shortcut;
    // "localized" is optional: a shortcut without it gets the default configuration.
    QStringList const required{ QStringLiteral("id"), QStringLiteral("fileName") };
    SetValue(QStringLiteral("id"), &shortcut, json, &Shortcut::SetId, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("fileName"), &shortcut, json, &Shortcut::SetFileName,
        &JsonValueBase::GetString, required);
    // Each string gets its own push-back, so a parameter with spaces in it stays one parameter.
    PushBackAllSimpleObj(QStringLiteral("parameters"), json, &shortcut,
        &Shortcut::PushBackParameter, &JsonValueBase::GetString, {});
    // The object under "icon" passes through JsonObjectToMediaResource first, so the setter
    // receives a finished record.
    SetValue(QStringLiteral("icon"), &shortcut, json, &Shortcut::SetIcon,
        &JsonObjectToMediaResource, {});
    SetValue(QStringLiteral("workingDirectory"), &shortcut, json, &Shortcut::SetWorkingDirectory,
        &JsonValueBase::GetString, {});
    // The list may be absent, but an entry that is present must have its language, directory and
    // title.
    PushBackAllObj(QStringLiteral("localized"), json, &shortcut, &Shortcut::PushBackLocalized,
        &JsonObjectToLocalizedConfig, {});
    SetValue(QStringLiteral("installCondition"), &shortcut, json, &Shortcut::SetInstallCondition,
        &JsonObjectToCondition, {});
    return shortcut;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

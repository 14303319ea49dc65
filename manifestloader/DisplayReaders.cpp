/*
 * Reads what a manifest shows to the user: media, links, per-language texts, the display object
 * that groups them, and the uninstall entry. The readers build on each other from small to large:
 * media and links are converters for a localized resource, and that one is the converter for a
 * display. Each returns a fresh record by value and keeps no state. No exception is caught here,
 * so an error in a nested link can surface from the read of the whole display.
 */
#include "manifestloader/DisplayReaders.h"

#include "manifestloader/FieldReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;

// Shared by icons, licence texts and splash screens, so a key added here becomes available in each
// of those places. An empty object is accepted, because no lookup requires its key.
DataModel::MediaResource JsonObjectToMediaResource(JsonObject const& json)
{
    using DataModel::MediaResource;
    MediaResource media;
    SetValue(QStringLiteral("fileName"), &media, json, &MediaResource::SetFileName,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("url"), &media, json, &MediaResource::SetUrl, &JsonValueBase::GetString,
        {});
    SetValue(QStringLiteral("mimeType"), &media, json, &MediaResource::SetMimeType,
        &JsonValueBase::GetString, {});
    // Taken as plain text; no decoding takes place at this point. Nor does this reader check that
    // only one of "fileName", "url" and "base64" is given.
    SetValue(QStringLiteral("base64"), &media, json, &MediaResource::SetBase64,
        &JsonValueBase::GetString, {});
    return media;
}

DataModel::LinkResource JsonObjectToLinkResource(JsonObject const& json)
{
    using DataModel::LinkResource;
    LinkResource link;
    // Only the lookups of "title" and "url" are given this list. A link with just those two keys
    // is complete, while one with only an "id" is refused.
    QStringList const required{ QStringLiteral("title"), QStringLiteral("url") };
    SetValue(QStringLiteral("id"), &link, json, &LinkResource::SetId, &JsonValueBase::GetString,
        {});
    SetValue(QStringLiteral("title"), &link, json, &LinkResource::SetTitle,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("url"), &link, json, &LinkResource::SetUrl, &JsonValueBase::GetString,
        required);
    SetValue(QStringLiteral("fileName"), &link, json, &LinkResource::SetFileName,
        &JsonValueBase::GetString, {});
    return link;
}

DataModel::LocalizedResource JsonObjectToLocalizedResource(JsonObject const& json)
{
    using DataModel::LocalizedResource;
    LocalizedResource resource;
    // Both keys are needed for each element of "localized": {"language": "en-us"} without a title
    // is an error, not an entry with a blank title.
    QStringList const required{ QStringLiteral("language"), QStringLiteral("title") };
    SetValue(QStringLiteral("language"), &resource, json, &LocalizedResource::SetLanguage,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("title"), &resource, json, &LocalizedResource::SetTitle,
        &JsonValueBase::GetString, required);
    SetValue(QStringLiteral("arpName"), &resource, json, &LocalizedResource::SetArpName,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("description"), &resource, json, &LocalizedResource::SetDescription,
        &JsonValueBase::GetString, {});
    // The "links" array may be absent, but each link in it has to satisfy
    // JsonObjectToLinkResource.
    PushBackAllObj(QStringLiteral("links"), json, &resource, &LocalizedResource::PushBackLink,
        &JsonObjectToLinkResource, {});
    SetValue(QStringLiteral("version"), &resource, json, &LocalizedResource::SetVersion,
        &JsonValueBase::GetString, {});
    // This key and "splashScreen" hold a media object, not a string. The licence is given as
    // {"fileName": "license.txt"}, for example, and not as the text itself.
    SetValue(QStringLiteral("licenseText"), &resource, json, &LocalizedResource::SetLicenseText,
        &JsonObjectToMediaResource, {});
    SetValue(QStringLiteral("splashScreen"), &resource, json, &LocalizedResource::SetSplashScreen,
        &JsonObjectToMediaResource, {});
    // For the four operation texts the key puts "description" first and the setter puts it last:
    // "descriptionInstall" goes to SetInstallDescription. Keep each pair matched, since all four
    // take a string and a swap would still compile.
    SetValue(QStringLiteral("descriptionInstall"), &resource, json,
        &LocalizedResource::SetInstallDescription, &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("descriptionModify"), &resource, json,
        &LocalizedResource::SetModifyDescription, &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("descriptionRemove"), &resource, json,
        &LocalizedResource::SetRemoveDescription, &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("descriptionRepair"), &resource, json,
        &LocalizedResource::SetRepairDescription, &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("consoleDescription"), &resource, json,
        &LocalizedResource::SetConsoleDescription, &JsonValueBase::GetString, {});
    return resource;
}

DataModel::Display JsonObjectToDisplay(JsonObject const& json)
{
    using DataModel::Display;
    Display display;
    SetValue(QStringLiteral("icon"), &display, json, &Display::SetIcon, &JsonObjectToMediaResource,
        {});
    // The elements are added in array order. That order matters when a language occurs twice,
    // because the later one does not replace the earlier.
    PushBackAllObj(QStringLiteral("localized"), json, &display, &Display::PushBackLocalizedResource,
        &JsonObjectToLocalizedResource, {});
    return display;
}

DataModel::ARP JsonObjectToArp(JsonObject const& json)
{
    using DataModel::ARP;
    ARP arp;
    SetValue(QStringLiteral("id"), &arp, json, &ARP::SetId, &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("publisher"), &arp, json, &ARP::SetPublisher, &JsonValueBase::GetString,
        {});
    SetValue(QStringLiteral("helpLink"), &arp, json, &ARP::SetHelpLink, &JsonValueBase::GetString,
        {});
    SetValue(QStringLiteral("urlInfoAbout"), &arp, json, &ARP::SetUrlInfoAbout,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("urlUpdateInfo"), &arp, json, &ARP::SetUrlUpdateInfo,
        &JsonValueBase::GetString, {});
    // The same reader as for the display icon, but stored separately: setting one does not fill
    // the other.
    SetValue(QStringLiteral("icon"), &arp, json, &ARP::SetIcon, &JsonObjectToMediaResource, {});
    return arp;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

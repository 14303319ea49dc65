#pragma once

// Readers of the display records: icons and other media, links, per-language texts, the
// "display" object and the "arp" uninstall entry.

#include "core/JsonValue.h"
#include "datamodel/Arp.h"
#include "datamodel/Display.h"
#include "datamodel/LinkResource.h"
#include "datamodel/LocalizedResource.h"
#include "datamodel/MediaResource.h"

namespace TarvoInstaller {
namespace ManifestLoader {

// Keys "fileName", "url", "mimeType" (checked against the system MIME types, stored
// lower-cased), "base64"; none required.
DataModel::MediaResource JsonObjectToMediaResource(Core::Json::JsonObject const& json);
// Keys "id", "title" (required), "url" (required), "fileName".
DataModel::LinkResource JsonObjectToLinkResource(Core::Json::JsonObject const& json);
// Keys "language" (required, normalised), "title" (required), "arpName", "description",
// "links", "version", "licenseText", "splashScreen", "descriptionInstall",
// "descriptionModify", "descriptionRemove", "descriptionRepair", "consoleDescription".
DataModel::LocalizedResource JsonObjectToLocalizedResource(Core::Json::JsonObject const& json);
// Keys "icon" and "localized" (the first element of each language wins); none required.
DataModel::Display JsonObjectToDisplay(Core::Json::JsonObject const& json);
// Keys "id" (checked), "publisher", "helpLink", "urlInfoAbout", "urlUpdateInfo", "icon";
// none required.
DataModel::ARP JsonObjectToArp(Core::Json::JsonObject const& json);

} // namespace ManifestLoader
} // namespace TarvoInstaller

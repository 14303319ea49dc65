#pragma once

// What the installer shows about a product or component: an icon and one set of texts
// per language, with the choice of the language to show.

#include "datamodel/LocalizedResource.h"
#include "datamodel/MediaResource.h"

#include <QMap>
#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class Display
{
public:
    Display() = default;

    // Files the resource under its language unless that language is already present:
    // the first resource of a language wins, silently.
    void PushBackLocalizedResource(LocalizedResource const& resource);
    // The current language's resource, else the neutral language's, else an empty one
    // (language en-us).
    LocalizedResource GetCurrentLocalizedResource() const;
    // The resource filed under exactly that tag (callers pass a normalised tag), else an
    // empty one.
    LocalizedResource GetLocalizedResource(QString const& language) const;
    // Every resource by language, in ascending tag order. A copy: it stays valid after
    // the display is gone.
    QMap<QString, LocalizedResource> GetAllLocalizedResources() const { return localizedResources; }

    // Copied as given, without a second MIME check.
    void SetIcon(MediaResource const& value) { icon = value; }
    MediaResource GetIcon() const { return icon; }

private:
    // Each key equals the language of the resource under it.
    QMap<QString, LocalizedResource> localizedResources;
    MediaResource icon;
};

} // namespace DataModel
} // namespace TarvoInstaller

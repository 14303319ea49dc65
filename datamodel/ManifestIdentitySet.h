#pragma once

// The identities (id, version, language) of the manifests a document's list holds, so a
// repeated manifest is found in constant time however long the list grows.

#include "core/Version.h"
#include "datamodel/Manifest.h"

#include <QSet>
#include <QString>

namespace TarvoInstaller {
namespace DataModel {

class ManifestIdentitySet
{
public:
    // Adds the identity of the manifest; false when an equal one is held already. Ids and
    // languages compare as exact text, versions by Core::Version equality (the four numbers
    // and the release; metadata is ignored). The identity is taken when the manifest is
    // added: a later change to the manifest is not seen.
    bool Insert(Manifest const& manifest);

private:
    struct Identity
    {
        QString id;
        Core::Version version;
        QString language;

        bool operator==(Identity const& other) const
        {
            return id == other.id && version == other.version && language == other.language;
        }
        // Over exactly what operator== compares, so equal identities hash alike.
        static uint Hash(Identity const& identity, uint seed);
        friend uint qHash(Identity const& identity, uint seed) { return Hash(identity, seed); }
    };

    QSet<Identity> identities;
};

} // namespace DataModel
} // namespace TarvoInstaller

/*
 * Recognises repeated manifests by keeping id, version and language together as one key in a hash
 * set.
 */
#include "datamodel/ManifestIdentitySet.h"

#include <QHash>

namespace TarvoInstaller {
namespace DataModel {

namespace {

uint Combine(uint seed, uint hash)
{
    // The shifted seed makes the result depend on the order of the calls; unsigned overflow simply
    // wraps.
    return seed ^ (hash + 0x9e3779b9U + (seed << 6) + (seed >> 2));
}

} // namespace

uint ManifestIdentitySet::Identity::Hash(Identity const& identity, uint seed)
{
    // Metadata must stay out of the hash: versions that differ only there are equal and could
    // otherwise be held twice.
    Core::Version const& version = identity.version;
    seed = Combine(seed, qHash(identity.id));
    seed = Combine(seed, qHash(version.GetMajor()));
    seed = Combine(seed, qHash(version.GetMinor()));
    seed = Combine(seed, qHash(version.GetUpdate()));
    seed = Combine(seed, qHash(version.GetBuild()));
    seed = Combine(seed, qHash(version.GetRelease()));
    return Combine(seed, qHash(identity.language));
}

bool ManifestIdentitySet::Insert(Manifest const& manifest)
{
    Identity identity{ manifest.GetId(), manifest.GetVersion(), manifest.GetLanguage() };
    if (identities.contains(identity))
        return false;
    identities.insert(std::move(identity));
    return true;
}

} // namespace DataModel
} // namespace TarvoInstaller

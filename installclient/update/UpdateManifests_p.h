#pragma once

// Helpers of the update check shared by its stages: payload sorting with name checks, the
// verified loading of a downloaded manifest, and product names for log lines.

#include "installclient/update/UpdateTypes.h"

#include "datamodel/Payload.h"

#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

class Product;
template <class T> class ManifestWrapper;

// Sorts payloads into the manifest (".json") and its signature (".json.sig"); a later one
// of a kind replaces an earlier one. False, with the name logged, when a file name of
// either is not a single path component: the reference is then unusable.
bool SortPayloads(const QVector<DataModel::Payload>& payloads, ManifestPayload& manifest,
    ManifestPayload& signature);

ManifestPayload ToManifestPayload(const DataModel::Payload& payload);

// The local path of the manifest of data.
QString ManifestPath(const ManifestData& data);

// A holder whose manifest is read: the file of data checked against its checksums, or
// without them against its detached signature, fetching nothing; throws
// Core::CoreException.
template <class T> std::unique_ptr<ManifestWrapper<T>> LoadVerified(const ManifestData& data);

// The folder of the calling thread's log file, else of the main log.
QString LogFolder();

// The object id of the product's manifest, or of its index without one.
QString ProductObjectId(const Product* product);

} // namespace InstallClient
} // namespace TarvoInstaller

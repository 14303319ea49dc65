/*
 * Builds a BootstrapperManifest from a JSON object. The common header and single fields are set
 * first through SetCommonManifestValue and SetValue, then the two lists are walked by
 * ForEachArrayElement, which hands each element to a callback. Elements of "packages" go through
 * ReadPackage, which chooses a reader by the element's own kind, and elements of "includes" are
 * read as manifest references. The unique pointer owns the manifest throughout, so an exception on
 * the way frees what was built so far.
 */
#include "manifestloader/BootstrapperManifestReader.h"

#include "core/Log.h"
#include "manifestloader/DisplayReaders.h"
#include "manifestloader/DocumentReaderTexts.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/InstallerManifestReader.h"
#include "manifestloader/LocationReaders.h"
#include "manifestloader/ManifestReferenceReader.h"
#include "manifestloader/PackageManagerManifestReader.h"
#include "manifestloader/PrerequisiteReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::BootstrapperManifest;
using DataModel::ManifestType;

namespace {

// The installer or package-manager manifest that element holds, made as its own class so
// that the list's pointer destroys it as one; empty for any other kind.
std::shared_ptr<DataModel::Manifest> ReadPackage(JsonObject const& element)
{
    // The kind is read from the element before any conversion, since it decides which class has to
    // be built.
    ManifestType const type = GetManifestType(element);
    if (type == ManifestType::Installer)
        return std::shared_ptr<DataModel::InstallerManifest>(
            FromJsonObject<DataModel::InstallerManifest>(element));
    if (type == ManifestType::PackageManager)
    {
        return std::shared_ptr<DataModel::PackageManagerManifest>(
            FromJsonObject<DataModel::PackageManagerManifest>(element));
    }
    // An empty pointer means "not for this list" and is no error; the caller has to test for it.
    return nullptr;
}

// Calls read once per element, in array order, and finishes each call before the next.
template <typename Read>
void ForEachArrayElement(JsonObject const& json, QString const& key, Read read)
{
    // Membership is tested before At is used. A missing key or a value that is no array leaves the
    // list empty without a log line here.
    if (!json.HasMember(key) || !json.At(key).IsArray())
        return;
    // One local array supplies both Begin and End, so the iterators compared belong to the same
    // object.
    Core::Json::JsonArray const array = json.At(key).GetJsonArray();
    for (auto it = array.Begin(); it != array.End(); ++it)
        read((*it).GetJsonObject());
}

} // namespace

std::unique_ptr<BootstrapperManifest> ConvertToBootstrapperManifest(JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingBootstrapperManifest));
    // The same list goes to each SetValue call below, so making another field required means
    // adding its key here, spelled exactly as in its call.
    QStringList const required{ QStringLiteral("minimalInstallerVersion"),
        QStringLiteral("minimalPackageManagerVersion") };
    auto manifest = std::make_unique<BootstrapperManifest>();
    SetCommonManifestValue(manifest.get(), json, ManifestType::Bootstrapper);

    // Shared by the four plain string fields; the others name their own converter.
    auto const getString = &JsonValueBase::GetString;
    SetValue(QStringLiteral("manifestVersion"), manifest.get(), json,
        &BootstrapperManifest::SetManifestVersion, getString, required);
    SetValue(QStringLiteral("minimalInstallerVersion"), manifest.get(), json,
        &BootstrapperManifest::SetMinimalInstallerVersion, getString, required);
    SetValue(QStringLiteral("minimalPackageManagerVersion"), manifest.get(), json,
        &BootstrapperManifest::SetMinimalPackageManagerVersion, getString, required);
    SetValue(QStringLiteral("startupProduct"), manifest.get(), json,
        &BootstrapperManifest::SetStartupProduct, &JsonObjectToStartupProduct, required);
    SetValue(QStringLiteral("logFolderPrefix"), manifest.get(), json,
        &BootstrapperManifest::SetLogFolderPrefix, getString, required);
    SetValue(QStringLiteral("adminRightsRequired"), manifest.get(), json,
        &BootstrapperManifest::SetAdminRightsRequired, &JsonValueBase::GetBool, required);
    SetValue(QStringLiteral("display"), manifest.get(), json, &BootstrapperManifest::SetDisplay,
        &JsonObjectToDisplay, required);
    SetValue(QStringLiteral("preRequisites"), manifest.get(), json,
        &BootstrapperManifest::SetPreRequisites, &JsonObjectToPreRequisites, required);

    // A plain pointer is enough for the callbacks, because they run inside ForEachArrayElement and
    // are gone before the manifest is returned.
    BootstrapperManifest* const target = manifest.get();
    // Dropped elements leave no gap: an installer, an element of another kind and a package
    // manager give two entries, in that order.
    ForEachArrayElement(json, QStringLiteral("packages"), [target](JsonObject const& element) {
        if (std::shared_ptr<DataModel::Manifest> package = ReadPackage(element))
            target->packages.push_back(std::move(package));
    });
    ForEachArrayElement(json, QStringLiteral("includes"), [target](JsonObject const& element) {
        target->PushBackInclude(FromJsonObject<DataModel::ManifestReference>(element));
    });

    // There is no early return above, so a start line without this one means that an exception
    // ended the reading.
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingBootstrapperManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

/*
 * Turns a session manifest into JSON members of a document that the caller supplies. Control
 * enters through the FillJsonDocument specialisation and goes to FillBySessionManifest, which
 * writes the header and then the sections that have content. The action lists pass through
 * ObjectArray with one converter per action type, and the Visual Studio converters extend the
 * plain install and remove objects. Since members are added to the existing root, the same
 * document must not be filled twice. The last three functions set header fields on a manifest
 * instead of writing JSON.
 */
#include "manifestloader/ManifestWriter.h"

#include "core/Log.h"
#include "manifestloader/CacheDocumentReaderTexts.h"

namespace TarvoInstaller {
namespace ManifestWriter {

using Core::Json::JsonArray;
using Core::Json::JsonObject;

namespace {

// JsonObject offers string members only; a boolean is a string member turned in place.
void InsertBool(JsonObject& object, QString const& key, bool value)
{
    // The empty string is a placeholder: the member has to exist before At can reach it, and
    // SetBool then changes its type. Swapping the two steps would look up a key that is not there
    // yet.
    object.InsertMember(key, QString());
    object.At(key).SetBool(value);
}

// Keeps the order and any duplicates. An empty list gives an empty array, so callers that insert
// the result still write the key.
JsonArray TextArray(QVector<QString> const& texts)
{
    JsonArray array;
    for (QString const& text : texts)
        array.PushBack(text);
    return array;
}

// Each version becomes its own string, so two versions give an array of two texts. No versions
// give an empty array.
JsonArray VersionTexts(QVector<Core::Version> const& versions)
{
    JsonArray array;
    for (Core::Version const& version : versions)
        array.PushBack(version.ToString());
    return array;
}

// Appends one object per element, made by toObject, in list order.
template <typename List, typename ToObject>
JsonArray ObjectArray(List const& list, ToObject toObject)
{
    JsonArray array;
    for (auto const& element : list)
        array.PushBack(toObject(element));
    return array;
}

} // namespace

template <>
void FillJsonDocument<DataModel::SessionManifest>(DataModel::SessionManifest const& manifest,
    Core::Json::JsonDocument& document)
{
    FillBySessionManifest(manifest, document);
}

void FillBySessionManifest(DataModel::SessionManifest const& manifest,
    Core::Json::JsonDocument& document)
{
    Core::Log::LogMessage(QString::fromUtf8(ManifestLoader::Texts::writingSessionManifest));
    FillCommonManifestValue(manifest, document);
    // This is a view into the document, not a separate object: nothing is stored back at the end,
    // so the inserts below must reach the document directly.
    JsonObject root = document.GetJsonObject();

    // The lists are fetched once up front because each is needed twice, for the emptiness tests
    // and for building its array.
    QVector<DataModel::ActionInstall> const eclipseInstall = manifest.GetEclipseInstallActions();
    QVector<DataModel::ActionRemove> const eclipseRemove = manifest.GetEclipseRemoveActions();
    QVector<DataModel::VSActionInstall> const vsInstall = manifest.GetVSInstallActions();
    QVector<DataModel::VSActionRemove> const vsRemove = manifest.GetVSRemoveActions();
    QVector<DataModel::DeferredCustomAction> const deferred =
        manifest.GetDeferredCustomActionActions();

    // The path alone is written too: the package-manager program reads it back.
    if (!eclipseInstall.isEmpty() || !eclipseRemove.isEmpty()
        || !manifest.GetEclipsePath().isEmpty())
    {
        // The path is inserted without a test of its own, so install actions with no path give an
        // empty "path" text. A path with two empty lists gives an object holding "path" alone.
        JsonObject eclipse;
        eclipse.InsertMember(QStringLiteral("path"), manifest.GetEclipsePath());
        if (!eclipseInstall.isEmpty())
            eclipse.InsertMember(QStringLiteral("install"),
                ObjectArray(eclipseInstall, &ActionInstallToJsonObject));
        if (!eclipseRemove.isEmpty())
            eclipse.InsertMember(QStringLiteral("remove"),
                ObjectArray(eclipseRemove, &ActionRemoveToJsonObject));
        // Attached only after it is filled, so the result does not depend on whether the root
        // keeps a copy or shares the object.
        root.InsertMember(QStringLiteral("eclipse"), eclipse);
    }
    // There is no path here to keep the section alive, so without an install or remove action the
    // key is left out.
    if (!vsInstall.isEmpty() || !vsRemove.isEmpty())
    {
        JsonObject visualStudio;
        if (!vsInstall.isEmpty())
            visualStudio.InsertMember(QStringLiteral("install"),
                ObjectArray(vsInstall, &VSActionInstallToJsonObject));
        if (!vsRemove.isEmpty())
            visualStudio.InsertMember(QStringLiteral("remove"),
                ObjectArray(vsRemove, &VSActionRemoveToJsonObject));
        root.InsertMember(QStringLiteral("visualStudio"), visualStudio);
    }
    // Unlike the two sections above, this list sits directly under the root as an array, with no
    // wrapping object.
    if (!deferred.isEmpty())
        root.InsertMember(QStringLiteral("deferredCustomActions"),
            ObjectArray(deferred, &DeferredCustomActionToJsonObject));
    // Reached only if no step above threw, so a start message without this one in the log points
    // to an interrupted write.
    Core::Log::LogMessage(QString::fromUtf8(ManifestLoader::Texts::writingSessionManifestDone));
}

void FillCommonManifestValue(DataModel::Manifest const& manifest,
    Core::Json::JsonDocument& document)
{
    // The checked view: a root that is not an object throws here, before any member.
    JsonObject root = document.GetJsonObject();
    root.InsertMember(QStringLiteral("id"), manifest.GetId());
    root.InsertMember(QStringLiteral("version"), manifest.GetVersion().ToString());
    root.InsertMember(QStringLiteral("type"),
        DataModel::ManifestTypeMapper::ToString(manifest.GetType()));
    // An empty language leaves the key out instead of writing an empty text, so a reader must
    // accept its absence.
    if (!manifest.GetLanguage().isEmpty())
        root.InsertMember(QStringLiteral("language"), manifest.GetLanguage());
}

// Also the base of the Visual Studio install object, so a key added or renamed here changes both
// sections of the written manifest.
JsonObject ActionInstallToJsonObject(DataModel::ActionInstall const& action)
{
    JsonObject object;
    object.InsertMember(QStringLiteral("id"), action.GetId());
    object.InsertMember(QStringLiteral("version"), action.GetVersion().ToString());
    object.InsertMember(QStringLiteral("fileName"), action.GetFileName());
    object.InsertMember(QStringLiteral("dependencies"),
        ObjectArray(action.GetPluginDependencies(), &PluginDependencyToJsonObject));
    return object;
}

JsonObject PluginDependencyToJsonObject(DataModel::PluginDependency const& dependency)
{
    JsonObject object;
    object.InsertMember(QStringLiteral("id"), dependency.GetId());
    object.InsertMember(QStringLiteral("version"), dependency.GetVersion().ToString());
    return object;
}

// Also the base of the Visual Studio remove object. A removal carries neither a file name nor
// dependencies.
JsonObject ActionRemoveToJsonObject(DataModel::ActionRemove const& action)
{
    JsonObject object;
    object.InsertMember(QStringLiteral("id"), action.GetId());
    object.InsertMember(QStringLiteral("version"), action.GetVersion().ToString());
    return object;
}

JsonObject VSActionInstallToJsonObject(DataModel::VSActionInstall const& action)
{
    // Only what an ActionInstall offers is written by this call; the Visual Studio versions have
    // to be added separately below.
    JsonObject object = ActionInstallToJsonObject(action);
    object.InsertMember(QStringLiteral("vsVersion"), VersionTexts(action.GetVSVersions()));
    return object;
}

JsonObject VSActionRemoveToJsonObject(DataModel::VSActionRemove const& action)
{
    JsonObject object = ActionRemoveToJsonObject(action);
    // The key is singular but the value is an array, even for one version.
    object.InsertMember(QStringLiteral("vsVersion"), VersionTexts(action.GetVSVersions()));
    return object;
}

// All the keys are written without conditions: an empty file name shows as an empty text and an
// empty list as an empty array, never as a missing key.
JsonObject DeferredCustomActionToJsonObject(DataModel::DeferredCustomAction const& action)
{
    JsonObject object;
    object.InsertMember(QStringLiteral("id"), action.GetId());
    object.InsertMember(QStringLiteral("fileName"), action.GetFileName());
    object.InsertMember(QStringLiteral("function"), action.GetFunction());
    InsertBool(object, QStringLiteral("ignoreFailure"), action.GetIgnoreFailure());
    object.InsertMember(QStringLiteral("parameters"), TextArray(action.GetParameters()));
    object.InsertMember(QStringLiteral("certificateFileNames"),
        TextArray(action.GetCertificateFileNames()));
    return object;
}

void InsertId(QString const& id, DataModel::Manifest& manifest)
{
    manifest.SetId(id);
}

// Takes the version as text and leaves its interpretation to the setter, the reverse of the
// ToString calls used when writing.
void InsertVersion(QString const& version, DataModel::Manifest& manifest)
{
    manifest.SetVersion(version);
}

void InsertType(DataModel::ManifestType const& type, DataModel::Manifest& manifest)
{
    manifest.SetType(type);
}

} // namespace ManifestWriter
} // namespace TarvoInstaller

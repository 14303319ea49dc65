/*
 * Builds a SessionManifest from a JSON document. ConvertToSessionManifest reads the common header
 * and the deferred actions, then hands the same manifest to ReadEclipse and ReadVisualStudio,
 * which each add the entries of one optional nested object. A start and a done message frame the
 * work.
 */
#include "manifestloader/SessionManifestReader.h"

#include "core/Log.h"
#include "manifestloader/CacheDocumentReaderTexts.h"
#include "manifestloader/ConditionReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/IDEIntegrationReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using DataModel::SessionManifest;

namespace {

void ReadEclipse(JsonObject const& json, SessionManifest* manifest)
{
    // A missing section is no error: the function returns and the manifest gets no Eclipse path or
    // actions from it.
    QString const key = QStringLiteral("eclipse");
    if (!json.HasMember(key))
        return;
    JsonObject const eclipse = json.At(key).GetJsonObject();
    // "path" is looked up in the nested object, so it is demanded only once "eclipse" is present.
    QStringList const required{ QStringLiteral("path") };
    SetValue(QStringLiteral("path"), manifest, eclipse, &SessionManifest::SetEclipsePath,
        &Core::Json::JsonValueBase::GetString, required);
    PushBackAllObj(QStringLiteral("install"), eclipse, manifest,
        &SessionManifest::PushBackEclipseActionInstall, &JsonObjectToActionInstall, {});
    PushBackAllObj(QStringLiteral("remove"), eclipse, manifest,
        &SessionManifest::PushBackEclipseActionRemove, &JsonObjectToActionRemove, {});
}

void ReadVisualStudio(JsonObject const& json, SessionManifest* manifest)
{
    QString const key = QStringLiteral("visualStudio");
    if (!json.HasMember(key))
        return;
    // Unlike the Eclipse section, this one has no required key, so an empty object is accepted.
    JsonObject const visualStudio = json.At(key).GetJsonObject();
    PushBackAllObj(QStringLiteral("install"), visualStudio, manifest,
        &SessionManifest::PushBackVSActionInstall, &JsonObjectToVSActionInstall, {});
    PushBackAllObj(QStringLiteral("remove"), visualStudio, manifest,
        &SessionManifest::PushBackVSActionRemove, &JsonObjectToVSActionRemove, {});
}

} // namespace

std::unique_ptr<SessionManifest> ConvertToSessionManifest(JsonObject const& json)
{
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingSessionManifest));
    // Owned here until the return, so an exception from a reader destroys the half-filled manifest
    // and skips the done message.
    auto manifest = std::make_unique<SessionManifest>();
    SetCommonManifestValue(manifest.get(), json, DataModel::ManifestType::SessionManifest);
    PushBackAllObj(QStringLiteral("deferredCustomActions"), json, manifest.get(),
        &SessionManifest::PushBackDeferredCustomAction, &JsonObjectToDeferredCustomAction, {});
    ReadEclipse(json, manifest.get());
    ReadVisualStudio(json, manifest.get());
    Core::Log::Instance().Message(Core::Log::Info, false,
        QString::fromUtf8(Texts::deserializingSessionManifestDone));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

/*
 * Fills one UnifiedPackageManifest from the JSON of a component or product manifest.
 * ConvertToUnifiedPackageManifest creates the manifest, reads the header and then passes the same
 * pointer through ReadValuesAndRecords, ReadLists, ReadProperties (once for each property block)
 * and ReadInstallSize. The helpers keep no state of their own; they tie a key to a setter or
 * push-back and to the getter or converter that produces its argument. An exception ends the
 * sequence where it occurs, so the keys after that point are not read.
 */
#include "manifestloader/UnifiedPackageManifestReader.h"

#include "core/Log.h"
#include "manifestloader/ConditionReaders.h"
#include "manifestloader/DependencyReaders.h"
#include "manifestloader/DisplayReaders.h"
#include "manifestloader/FieldReaders.h"
#include "manifestloader/IDEIntegrationReaders.h"
#include "manifestloader/LocationReaders.h"
#include "manifestloader/ManifestKindReaderTexts.h"
#include "manifestloader/MsiReaders.h"
#include "manifestloader/PayloadReaders.h"
#include "manifestloader/PrerequisiteReaders.h"
#include "manifestloader/SearcherReaders.h"
#include "manifestloader/ShortcutReaders.h"

namespace TarvoInstaller {
namespace ManifestLoader {

using Core::Json::JsonObject;
using Core::Json::JsonValueBase;
using DataModel::UnifiedPackageManifest;

namespace {

// Flags and the nested records that replace a whole member.
void ReadValuesAndRecords(UnifiedPackageManifest* manifest, JsonObject const& json)
{
    using M = UnifiedPackageManifest;
    // The reads in this function all pass an empty list of required keys, so none of these keys
    // has to be present.
    SetValue(QStringLiteral("installSubDir"), manifest, json, &M::SetInstallationSubDirectory,
        &JsonValueBase::GetString, {});
    SetValue(QStringLiteral("permanent"), manifest, json, &M::SetPermanent, &JsonValueBase::GetBool,
        {});
    SetValue(QStringLiteral("group"), manifest, json, &M::SetGroup, &JsonValueBase::GetBool, {});
    SetValue(QStringLiteral("visible"), manifest, json, &M::SetVisible, &JsonValueBase::GetBool,
        {});
    // From here on a converter takes the place of the getter: the nested object becomes a complete
    // record, which the setter receives in one call.
    SetValue(QStringLiteral("msiInfo"), manifest, json, &M::SetMsiInfo, &JsonObjectToMsiInfo, {});
    // The three parameter blocks share one converter and differ only in the setter that takes the
    // result.
    SetValue(QStringLiteral("installParameters"), manifest, json, &M::SetInstallParameters,
        &JsonObjectToExecuteParameters, {});
    SetValue(QStringLiteral("repairParameters"), manifest, json, &M::SetRepairParameters,
        &JsonObjectToExecuteParameters, {});
    SetValue(QStringLiteral("removeParameters"), manifest, json, &M::SetRemoveParameters,
        &JsonObjectToExecuteParameters, {});
    SetValue(QStringLiteral("exitCodes"), manifest, json, &M::SetExitCodes, &JsonObjectToExitCodes,
        {});
    // A shortcut has an "installCondition" too, but that one is read with JsonObjectToCondition.
    // The two converters are not interchangeable.
    SetValue(QStringLiteral("installCondition"), manifest, json, &M::SetInstallationCondition,
        &JsonObjectToInstallationCondition, {});
    SetValue(QStringLiteral("installDir"), manifest, json, &M::SetInstallationDirectory,
        &JsonObjectToInstallationDirectory, {});
    SetValue(QStringLiteral("display"), manifest, json, &M::SetDisplay, &JsonObjectToDisplay, {});
    SetValue(QStringLiteral("arp"), manifest, json, &M::SetARP, &JsonObjectToArp, {});
    SetValue(QStringLiteral("coexistence"), manifest, json, &M::SetCoexistence,
        &JsonObjectToCoexistence, {});
    SetValue(QStringLiteral("detectCondition"), manifest, json, &M::SetDetectionCondition,
        &JsonObjectToDetectionCondition, {});
    SetValue(QStringLiteral("preRequisites"), manifest, json, &M::SetPreRequisites,
        &JsonObjectToPreRequisites, {});
    SetValue(QStringLiteral("downloadDir"), manifest, json, &M::SetDownloadDirectory,
        &JsonObjectToDownloadDirectory, {});
    SetValue(QStringLiteral("ideIntegration"), manifest, json, &M::SetIDEIntegration,
        &JsonObjectToIDEIntegration, {});
}

// The lists, element by element in document order; the keyed push-backs drop repeats.
void ReadLists(UnifiedPackageManifest* manifest, JsonObject const& json)
{
    using M = UnifiedPackageManifest;
    // Upper camel case on purpose: "productTags" belongs to a dependency's "when".
    PushBackAllSimpleObj(QStringLiteral("PushBackProductTag"), json, manifest,
        &M::PushBackProductTag, &JsonValueBase::GetString, {});
    PushBackAllObj(QStringLiteral("payloads"), json, manifest, &M::PushBackPayload,
        &JsonObjectToPayload, {});
    PushBackAllObj(QStringLiteral("provides"), json, manifest, &M::PushBackProvide,
        &JsonObjectToProvide, {});
    PushBackAllObj(QStringLiteral("dependencies"), json, manifest, &M::PushBackDependency,
        &JsonObjectToDependency, {});
    PushBackAllObj(QStringLiteral("customActions"), json, manifest, &M::PushBackCustomAction,
        &JsonObjectToCustomAction, {});
    // The empty list only lets "searchers" itself be absent; an element without "id" is still
    // refused by JsonObjectToSearcher.
    PushBackAllObj(QStringLiteral("searchers"), json, manifest, &M::PushBackSearcher,
        &JsonObjectToSearcher, {});
    PushBackAllObj(QStringLiteral("shortcuts"), json, manifest, &M::PushBackShortcut,
        &JsonObjectToShortcut, {});
}

// Every member of the object under key, in document order, as (name, string value). The
// values carry no name, so a wrong type reads "JSON value '' is not string".
void ReadProperties(QString const& key, UnifiedPackageManifest* manifest, JsonObject const& json,
    void (UnifiedPackageManifest::*pushBack)(QString const&, QString const&))
{
    // An absent block adds nothing. A block that is present but not an object is not skipped: it
    // goes on to GetJsonObject.
    if (!json.HasMember(key))
        return;
    JsonObject const properties = json.At(key).GetJsonObject();
    // The parentheses are needed because a call binds tighter than ->*. With { "A": "1" } and
    // PushBackMsiInstallProperty this amounts to manifest->PushBackMsiInstallProperty("A", "1").
    for (auto it = properties.Begin(); it != properties.End(); ++it)
        (manifest->*pushBack)(it->Name(), it->Value().GetString());
}

// "installSize": "installDir" is the size in the installation directory (not the
// installation-directory record of the top level), "additionalDirs" maps locations to
// sizes; other members are ignored.
void ReadInstallSize(UnifiedPackageManifest* manifest, JsonObject const& json)
{
    QString const key = QStringLiteral("installSize");
    if (!json.HasMember(key))
        return;
    JsonObject const installSize = json.At(key).GetJsonObject();
    QString const installDirKey = QStringLiteral("installDir");
    // Read as 64 bits, so a size such as 3000000000, above the 32-bit limit of 2147483647, is kept
    // whole.
    if (installSize.HasMember(installDirKey))
        manifest->SetInstallationDirectorySize(installSize.At(installDirKey).GetInt64());
    QString const additionalKey = QStringLiteral("additionalDirs");
    // The two members do not depend on each other: a size set just above stays when there are no
    // additional directories.
    if (!installSize.HasMember(additionalKey))
        return;
    JsonObject const additional = installSize.At(additionalKey).GetJsonObject();
    // { "X": 10, "Y": 20 } gives two records, InstallationSize("X", 10) and InstallationSize("Y",
    // 20), with the names passed on as written.
    for (auto it = additional.Begin(); it != additional.End(); ++it)
        manifest->PushBackAdditionalDirectorySize(
            DataModel::InstallationSize(it->Name(), it->Value().GetInt64()));
}

} // namespace

std::unique_ptr<UnifiedPackageManifest> ConvertToUnifiedPackageManifest(JsonObject const& json)
{
    Core::Log::LogMessage(QString::fromUtf8(Texts::deserializingUnifiedPackageManifest));
    auto manifest = std::make_unique<UnifiedPackageManifest>();
    // No expected kind is passed, unlike in the session and state readers, because this reader
    // serves both components and products.
    SetCommonManifestValue(manifest.get(), json);
    ReadValuesAndRecords(manifest.get(), json);
    ReadLists(manifest.get(), json);
    // The three push-backs have the same signature, so the compiler cannot notice a key paired
    // with the wrong one. Change key and member pointer together.
    ReadProperties(QStringLiteral("msiInstallProperties"), manifest.get(), json,
        &UnifiedPackageManifest::PushBackMsiInstallProperty);
    ReadProperties(QStringLiteral("msiRemoveProperties"), manifest.get(), json,
        &UnifiedPackageManifest::PushBackMsiRemoveProperty);
    ReadProperties(QStringLiteral("msiRemoveUpgradeProperties"), manifest.get(), json,
        &UnifiedPackageManifest::PushBackMsiRemoveUpgradeProperty);
    ReadInstallSize(manifest.get(), json);
    // Reached only when no reader threw; in the log, a start message without this one points to a
    // read that failed.
    Core::Log::LogMessage(QString::fromUtf8(Texts::deserializedUnifiedPackageManifest));
    return manifest;
}

} // namespace ManifestLoader
} // namespace TarvoInstaller

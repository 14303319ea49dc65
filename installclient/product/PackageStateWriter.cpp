// The state manifest of a package: its components' installed state from the node pool (or
// from the states read earlier for nodes no graph reached), its settings and its dates.
#include "installclient/product/PackageContent.h"

#include "core/CoreException.h"
#include "core/JsonDocument.h"
#include "core/Log.h"
#include "core/PathFunctions.h"
#include "datamodel/ManifestType.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/StateManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/graph/ComponentData.h"
#include "installclient/package/Package.h"
#include "installclient/product/ProductTexts.h"
#include "metavariables/MetaVariablesManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Written as "manifestVersion", separate from the "version" member, which holds the package's own
// version.
const char* const manifestVersionText = "1.0.0.0";

// Common form for values taken from a graph node and values taken from a state read earlier, so
// that InsertState writes both alike.
struct NodeState
{
    bool installed = false;
    QString directory;
    qint64 size = 0;
};

// The member is first created with an empty string as a placeholder, then fetched by its key and
// overwritten with the 64-bit number. The order matters: the lookup needs a member that already
// exists.
void InsertInteger(Core::Json::JsonObject& object, const QString& key, qint64 value)
{
    object.InsertMember(key, QString());
    Core::Json::JsonValueBase member = object[key];
    member.SetInt64(value);
}

// Directory and size are written for installed components alone. With installed false, a directory
// or size still held in the state does not reach the file.
void InsertState(Core::Json::JsonObject& object, const NodeState& state)
{
    object.InsertMember(QStringLiteral("installState"),
        QString::fromLatin1(state.installed ? Texts::stateInstalled : Texts::stateNotInstalled));
    if (!state.installed)
        return;
    object.InsertMember(QStringLiteral("installDir"), state.directory);
    InsertInteger(object, QStringLiteral("installSize"), state.size);
}

// Builds an entry with the same members as the node entries in WriteStateManifest, so a member
// added to one place belongs in the other as well. An empty language is left out rather than
// written as an empty string.
void InsertPackageState(Core::Json::JsonArray& packages, const DataModel::PackageState& state)
{
    Core::Json::JsonObject object;
    object.InsertMember(QStringLiteral("id"), state.GetId());
    object.InsertMember(QStringLiteral("version"), state.GetVersion().ToString());
    if (!state.GetLanguage().isEmpty())
        object.InsertMember(QStringLiteral("language"), state.GetLanguage());
    object.InsertMember(QStringLiteral("type"),
        DataModel::ManifestTypeMapper::ToString(state.GetType()));
    NodeState values;
    values.installed = state.GetInstallationState() == DataModel::InstallationState::Installed;
    values.directory = state.GetInstallationDirectory();
    values.size = state.GetInstallationSize();
    InsertState(object, values);
    packages.PushBack(object);
}

} // namespace

// Entries are collected in two passes: first the nodes of the pool, then the earlier states whose
// object id the first pass did not write. Error is returned when the package manifest is
// unavailable or the file cannot be written; a node that throws a CoreException is logged and
// skipped without changing the result.
Core::ReturnCode PackageContent::WriteStateManifest(const QString& path) const
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::stateWriting).arg(path));
    // Starting from null lets a thrown CoreException and a null result end in the same error
    // branch below.
    const DataModel::PackageManifest* packageManifest = nullptr;
    try
    {
        packageManifest = m_package.GetManifest();
    }
    catch (const Core::CoreException&)
    {
    }
    if (!packageManifest)
    {
        Core::Log::LogError(QString::fromLatin1(Texts::stateNoPackageManifest));
        return Core::ReturnCode::Error;
    }
    // One timestamp in UTC serves both dates. Without an earlier state manifest, installDate and
    // modifyDate are equal; with one, installDate is carried over and modifyDate alone moves on.
    const QString now = QDateTime::currentDateTime().toUTC().toString(Qt::ISODate);
    QString installDate = now;
    if (const DataModel::StateManifest* state = m_package.GetStateManifest())
        installDate = state->GetInstallDateString();

    Core::Json::JsonDocument document;
    document.SetObject();
    document.InsertMember(QStringLiteral("id"), packageManifest->GetId());
    document.InsertMember(QStringLiteral("version"), packageManifest->GetVersion().ToString());
    document.InsertMember(QStringLiteral("type"),
        DataModel::ManifestTypeMapper::ToString(DataModel::ManifestType::StateManifest));
    document.InsertMember(QStringLiteral("manifestVersion"),
        QString::fromLatin1(manifestVersionText));
    document.InsertMember(QStringLiteral("installDate"), installDate);
    document.InsertMember(QStringLiteral("modifyDate"), now);

    // The object is inserted even when the package has no variables, so "settings" is present in
    // each written file. QHash has no fixed order, so the order of insertion can differ between
    // runs.
    Core::Json::JsonObject settings;
    if (MetaVariables::MetaVariablesManager* variables = m_package.GetPackageVariables())
    {
        const QHash<QString, QString> values = variables->GetSettings();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            settings.InsertMember(it.key(), it.value());
    }
    document.InsertMember(QStringLiteral("settings"), settings);

    Core::Json::JsonArray packages;
    QSet<QString> written;
    // The try block sits inside the callback, so a failure costs one node and the traversal goes
    // on. The entry is appended after its values have been gathered, which keeps a half-filled one
    // out of the array.
    m_nodePool->Traverse([&](ComponentNode* node) {
        try
        {
            const DataModel::UnifiedPackageManifest* manifest = node->data.GetOfflineManifest();
            Core::Json::JsonObject object;
            object.InsertMember(QStringLiteral("id"), manifest->GetId());
            object.InsertMember(QStringLiteral("version"), manifest->GetVersion().ToString());
            if (!manifest->GetLanguage().isEmpty())
                object.InsertMember(QStringLiteral("language"), manifest->GetLanguage());
            object.InsertMember(QStringLiteral("type"),
                DataModel::ManifestTypeMapper::ToString(manifest->GetType()));
            NodeState state;
            state.installed =
                node->data.installationState == DataModel::InstallationState::Installed;
            state.directory =
                node->data.metaVariables->GetValue(Core::installDirVariableName()).toString();
            // The size field depends on the type: with 10 in installationSizeOwn and 40 in
            // installationSizeOwnPlusChildren, a product is written with 40 and any other type
            // with 10.
            state.size = manifest->GetType() == DataModel::ManifestType::Product
                ? node->data.installationSizeOwnPlusChildren
                : node->data.installationSizeOwn;
            // For an unlinked node the state read earlier replaces all three values taken from the
            // node. If no state matches its id, version and language, the node's own values stay.
            if (node->data.unlinked)
            {
                if (const DataModel::PackageState* read =
                        m_package.GetPackageStates().FindObject(manifest->GetId(),
                            manifest->GetVersion(), manifest->GetLanguage()))
                {
                    state.installed =
                        read->GetInstallationState() == DataModel::InstallationState::Installed;
                    state.directory = read->GetInstallationDirectory();
                    state.size = read->GetInstallationSize();
                }
            }
            InsertState(object, state);
            packages.PushBack(object);
            // Recorded last, so a node that threw before this point is not marked as written and
            // its earlier state is picked up by the second pass.
            written.insert(manifest->GetObjectId());
        }
        catch (const Core::CoreException& e)
        {
            Core::Log::LogMessage(QString::fromLatin1(Texts::stateSkippingNode)
                                      .replace(QStringLiteral("%2"), e.GetReason()));
        }
    });
    // States read earlier stay for components that are no longer nodes or whose manifest
    // could not be read, so that nothing installed is forgotten.
    m_package.GetPackageStates().Traverse([&](DataModel::PackageState* state) {
        // This id must have the same form as the manifest's GetObjectId stored above; if the two
        // differed, a component would be listed twice.
        const QString objectId = DataModel::Manifest::GenerateObjectId(state->GetId(),
            state->GetVersion().ToString(), state->GetLanguage());
        if (!written.contains(objectId))
            InsertPackageState(packages, *state);
    });
    document.InsertMember(QStringLiteral("packages"), packages);
    // WriteJsonFile reports success as 0, which is mapped to the return code here.
    return document.WriteJsonFile(path, true) == 0 ? Core::ReturnCode::Success
                                                   : Core::ReturnCode::Error;
}

// Having nothing to rewrite counts as success: an empty path or a file that has gone is logged,
// and no new file is created. An error can come just from the overload that does the writing.
Core::ReturnCode PackageContent::WriteStateManifest() const
{
    Core::Log::LogMessage(QString::fromLatin1(Texts::stateWritingNoPath));
    const QString path = m_package.GetStateManifestPath();
    if (path.isEmpty())
    {
        Core::Log::LogMessage(QString::fromLatin1(Texts::stateNotLoaded));
        return Core::ReturnCode::Success;
    }
    if (QFileInfo::exists(path))
        return WriteStateManifest(path);
    Core::Log::LogMessage(QString::fromLatin1(Texts::stateFileMissing).arg(path));
    return Core::ReturnCode::Success;
}

// Writes into the package's own folder below the cache root, named by its object id. The path is
// made absolute and then cleaned: "cache/../store" with object id "a" becomes "store/a" below the
// current directory. Unlike the overload without arguments, it does not ask whether the file
// already exists.
Core::ReturnCode PackageContent::UpdateStateManifest(const QString& cacheFolder) const
{
    const QString folder = QDir::cleanPath(
        QDir(Core::IO::JoinPath(cacheFolder, m_package.GetObjectId())).absolutePath());
    const QString path = Core::IO::JoinPath(folder, Core::stateManifestFileName());
    Core::Log::LogMessage(QString::fromLatin1(Texts::stateWritingTo).arg(path));
    return WriteStateManifest(path);
}

} // namespace InstallClient
} // namespace TarvoInstaller

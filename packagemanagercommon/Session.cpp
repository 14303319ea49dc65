/*
 * Keeps one session manifest in memory between a single load and any later saves. Construction
 * checks the id, settles the folder and file path, and then either reads the file or starts a new
 * manifest. Setters and getters forward to that manifest without a null check, so they rely on
 * construction having filled it. Where private folders apply, both loading and saving check them
 * before the file is read or written, and share the error text that explains a refusal.
 */
#include "packagemanagercommon/Session.h"

#include "core/CoreException.h"
#include "core/JsonDocument.h"
#include "core/Log.h"
#include "core/TempLocationFolders.h"
#include "datamodel/Helpers.h"
#include "datamodel/Manifest.h"
#include "datamodel/ManifestType.h"
#include "manifestloader/ManifestWriter.h"
#include "manifestloader/SessionManifestReader.h"
#include "packagemanagercommon/SessionFiles_p.h"
#include "packagemanagercommon/SessionTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace TarvoInstaller {
namespace PackageManagerCommon {

namespace {

QString Text(char const* text)
{
    return QString::fromUtf8(text);
}

} // namespace

Session::Session(QString const& sessionId, QString const& folder)
{
    const QString id = sessionId.isEmpty() ? Text(SessionTexts::defaultSessionId) : sessionId;
    // The id becomes the file name: only id characters, so no "/" can lead elsewhere.
    DataModel::CheckIdFormat(id);
    // The path and the private folder list must both come from the resolved folder, which may
    // differ from the one passed in; otherwise the checks would cover another place than the
    // file's.
    const QString resolvedFolder = SessionFiles::ResolveFolder(folder);
    // With the default id and the folder "/data/s" this gives
    // "/data/s/tarvo.sessionmanifest.0,v=1.0.json".
    filePath = QDir(resolvedFolder)
                   .absoluteFilePath(GenerateSessionObjectId(id) + Text(SessionTexts::fileSuffix));
    privateFolders = Core::IO::FoldersBelowTempLocation(resolvedFolder);
    // Comes last because Load uses both filePath and privateFolders.
    Load(id);
}

Session::~Session() = default;

void Session::Load(QString const& id)
{
    if (!privateFolders.isEmpty())
    {
        bool created = false;
        // Passing false for create keeps a mere load from making folders or files. A missing
        // folder is then no error: the read below is still tried, and its failure starts a new
        // manifest.
        error = SessionFiles::CheckPrivate(privateFolders, filePath, false, created);
        if (!error.isEmpty())
        {
            // The reason stays in error for GetError, while the session remains usable in memory
            // with a new manifest.
            Core::Log::LogError(error);
            StartNewManifest(id);
            return;
        }
    }
    try
    {
        // Only Core::CoreException leads to a new manifest; an exception of another type leaves
        // the constructor.
        manifest = ManifestLoader::FromFile<DataModel::SessionManifest>(filePath);
    }
    catch (Core::CoreException const&)
    {
        StartNewManifest(id);
    }
}

void Session::StartNewManifest(QString const& id)
{
    Core::Log::LogMessage(Text(SessionTexts::notOpened).arg(id));
    // Filled completely before it becomes the member, so an exception on the way never leaves a
    // half-built manifest in place.
    auto fresh = std::make_unique<DataModel::SessionManifest>();
    ManifestWriter::InsertId(id, *fresh);
    ManifestWriter::InsertVersion(Text(SessionTexts::sessionVersion), *fresh);
    ManifestWriter::InsertType(DataModel::ManifestType::SessionManifest, *fresh);
    manifest = std::move(fresh);
}

QString Session::GenerateSessionId()
{
    // Two runs started within one microsecond (or after the clock stepped back) would share
    // an id and so a session file: each id is past the last one this process made.
    static std::atomic<qint64> lastId{ 0 };
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Integer division drops the rest: 1999 nanoseconds become 1 microsecond.
    const qint64 now = static_cast<qint64>(nanoseconds.count() / 1000);
    qint64 last = lastId.load();
    qint64 id = 0;
    // With last at 500, a clock reading of 500 or 498 gives 501, and one of 900 gives 900. When
    // another thread changes lastId first, the failed exchange reloads last, so the next round
    // counts on from that thread's id.
    do
        id = std::max(now, last + 1);
    while (!lastId.compare_exchange_weak(last, id));
    return Text(SessionTexts::sessionIdPattern).arg(static_cast<qlonglong>(id));
}

QString Session::GenerateSessionObjectId(QString const& sessionId)
{
    return DataModel::Manifest::GenerateObjectId(sessionId, Text(SessionTexts::sessionVersion),
        QString());
}

QString Session::GetPath() const
{
    return QFileInfo(filePath).path();
}

void Session::SetEclipsePath(QString const& path)
{
    manifest->SetEclipsePath(path);
}

void Session::Append(DataModel::DeferredCustomAction const& action)
{
    manifest->PushBackDeferredCustomAction(action);
}

void Session::Append(QVector<DataModel::DeferredCustomAction> const& actions)
{
    for (const DataModel::DeferredCustomAction& action : actions)
        Append(action);
}

void Session::Append(QVector<DataModel::ActionInstall> const& actions)
{
    for (const DataModel::ActionInstall& action : actions)
        manifest->PushBackEclipseActionInstall(action);
}

void Session::Append(QVector<DataModel::ActionRemove> const& actions)
{
    for (const DataModel::ActionRemove& action : actions)
        manifest->PushBackEclipseActionRemove(action);
}

QString Session::GetEclipsePath() const
{
    return manifest->GetEclipsePath();
}

QVector<DataModel::DeferredCustomAction> Session::GetDeferredCustomActions() const
{
    return manifest->GetDeferredCustomActionActions();
}

QVector<DataModel::VSActionInstall> Session::GetVSInstallActions() const
{
    return manifest->GetVSInstallActions();
}

QVector<DataModel::VSActionRemove> Session::GetVSRemoveActions() const
{
    return manifest->GetVSRemoveActions();
}

QVector<DataModel::ActionInstall> Session::GetEclipseInstallActions() const
{
    return manifest->GetEclipseInstallActions();
}

QVector<DataModel::ActionRemove> Session::GetEclipseRemoveActions() const
{
    return manifest->GetEclipseRemoveActions();
}

bool Session::Save()
{
    Core::Log::LogMessage(Text(SessionTexts::writingFile).arg(filePath));
    // Stays false when there are no private folders to check, so the cleanup after a failed write
    // applies only to a file that this call made; an earlier session file is not removed.
    bool created = false;
    if (!privateFolders.isEmpty())
    {
        // Checked again: the folder may have changed since the file was read.
        error = SessionFiles::CheckPrivate(privateFolders, filePath, true, created);
        // A refusal returns before the write, with true meaning failure as in the return at the
        // end.
        if (!error.isEmpty())
        {
            Core::Log::LogError(error);
            return true;
        }
    }
    Core::Json::JsonDocument document;
    document.SetObject();
    ManifestWriter::FillJsonDocument<DataModel::SessionManifest>(*manifest, document);
    // WriteJsonFile reports success as zero, hence the comparison that yields false for a written
    // file.
    const bool failed = document.WriteJsonFile(filePath, true) != 0;
    // The empty 0600 placeholder made above is not left behind by a failed write.
    if (failed && created)
        QFile::remove(filePath);
    return failed;
}

} // namespace PackageManagerCommon
} // namespace TarvoInstaller

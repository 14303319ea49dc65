#pragma once

// The holder of one session manifest file, which the installer and the package-manager
// program share by the session id. The file is loaded once, at construction (or a new
// manifest is started); changes stay in memory until Save rewrites the whole file.
// Destroying a session neither saves nor deletes the file.
//
// In the shared temporary folder the file lives in the user's own folder there
// ("tarvo-sessions-<uid>", 0700); a folder or file on that road that is a symbolic link
// or belongs to another user is refused: it is not read, Save does not write and returns
// true, and GetError tells why.

#include "datamodel/DeferredCustomAction.h"
#include "datamodel/IntegrationActions.h"
#include "datamodel/SessionManifest.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace TarvoInstaller {
namespace PackageManagerCommon {

class Session
{
public:
    // sessionId empty: "tarvo.sessionmanifest.0"; folder empty: the temporary folder.
    // An id that is not an id (Core::LogicErrorException "Incorrect id format: " + id)
    // throws before any file is touched, so an id cannot lead the file out of its folder.
    // A missing, unreadable or ill-formed file is never fatal: a new manifest (id, version
    // "1.0", kind sessionmanifest) is started.
    Session(QString const& sessionId, QString const& folder);
    ~Session();

    Session(Session const&) = delete;
    Session& operator=(Session const&) = delete;

    // "tarvo.sessionmanifest.<microseconds since the Unix epoch>", strictly increasing within
    // the process (ahead of the clock when asked more than once a microsecond).
    static QString GenerateSessionId();
    // "<sessionId>,v=1.0": the object id that names the file (plus ".json").
    static QString GenerateSessionObjectId(QString const& sessionId);

    // The folder that holds the file, not the file path.
    QString GetPath() const;
    QString GetFilePath() const { return filePath; }
    // Why the folder or file was refused by the last construction or Save; empty when not.
    QString GetError() const { return error; }

    void SetEclipsePath(QString const& path);
    // Duplicates are dropped by the manifest with its warning.
    void Append(DataModel::DeferredCustomAction const& action);
    void Append(QVector<DataModel::DeferredCustomAction> const& actions);
    void Append(QVector<DataModel::ActionInstall> const& actions);
    void Append(QVector<DataModel::ActionRemove> const& actions);

    QString GetEclipsePath() const;
    QVector<DataModel::DeferredCustomAction> GetDeferredCustomActions() const;
    QVector<DataModel::VSActionInstall> GetVSInstallActions() const;
    QVector<DataModel::VSActionRemove> GetVSRemoveActions() const;
    QVector<DataModel::ActionInstall> GetEclipseInstallActions() const;
    QVector<DataModel::ActionRemove> GetEclipseRemoveActions() const;

    // Writes the whole file (pretty JSON, temporary file renamed over the old one; the
    // folder is made when missing). Returns false when written, true on failure.
    bool Save();

private:
    void Load(QString const& id);
    void StartNewManifest(QString const& id);

    std::unique_ptr<DataModel::SessionManifest> manifest;
    QString filePath;
    // The folders below the shared temporary folder that must stay private; empty
    // elsewhere.
    QStringList privateFolders;
    QString error;
};

} // namespace PackageManagerCommon
} // namespace TarvoInstaller

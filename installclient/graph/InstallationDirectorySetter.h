#pragma once

// The worker object that changes a product's installation directory on request of the
// installer session, respecting locked directories.

#include "installclient/graph/GraphNode.h"

#include <QMetaType>
#include <QObject>
#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

enum class SetLocationStatus : qint32
{
    Changed = 0,
    Skipped = 1,
    FailedInternalError = 2,
    FailedDirectoryLocked = 3,
    FailedInsufficientPermissions = 4,
    FailedNoDirectory = 5
};

class InstallationDirectorySetter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void SetInstallationDirectoryFinished(const QString& previousValue,
        const QString& requestedValue, TarvoInstaller::InstallClient::SetLocationStatus status);

public slots:
    // Always answers with SetInstallationDirectoryFinished exactly once.
    void SetInstallationDirectory(TarvoInstaller::InstallClient::ComponentGraph* graph,
        const QString& requested);

private:
    SetLocationStatus Change(ComponentGraph* graph, const QString& requested, QString& previous);
};

} // namespace InstallClient
} // namespace TarvoInstaller

Q_DECLARE_METATYPE(TarvoInstaller::InstallClient::SetLocationStatus)

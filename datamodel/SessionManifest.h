#pragma once

// The IDE integration work and the custom actions that one installation session defers
// to its end: Eclipse plug-ins to install or remove (with the Eclipse folder they apply
// to), Visual Studio extensions to install or remove, and deferred custom actions.
// Lists only grow; the same duplicate rules hold whether actions come from a file or from
// a running session.

#include "datamodel/DeferredCustomAction.h"
#include "datamodel/IntegrationActions.h"
#include "datamodel/Manifest.h"

#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace DataModel {

class SessionManifest : public Manifest
{
public:
    // Kind sessionmanifest, empty path and lists.
    SessionManifest();

    void SetEclipsePath(QString const& path) { eclipsePath = path; }
    QString GetEclipsePath() const { return eclipsePath; }

    // Each refuses, with one warning, an action equal to one held:
    // Eclipse install: same id (case-sensitive) and version;
    // Eclipse remove: same id and version range;
    // Visual Studio: as Eclipse, and the same Visual Studio versions in the same order.
    void PushBackEclipseActionInstall(ActionInstall const& action);
    void PushBackEclipseActionRemove(ActionRemove const& action);
    void PushBackVSActionInstall(VSActionInstall const& action);
    void PushBackVSActionRemove(VSActionRemove const& action);
    // Always appends.
    void PushBackDeferredCustomAction(DeferredCustomAction const& action);

    QVector<ActionInstall> GetEclipseInstallActions() const { return eclipseInstallActions; }
    QVector<ActionRemove> GetEclipseRemoveActions() const { return eclipseRemoveActions; }
    QVector<VSActionInstall> GetVSInstallActions() const { return vsInstallActions; }
    QVector<VSActionRemove> GetVSRemoveActions() const { return vsRemoveActions; }
    QVector<DeferredCustomAction> GetDeferredCustomActionActions() const
    {
        return deferredCustomActions;
    }

private:
    QString eclipsePath;
    QVector<ActionInstall> eclipseInstallActions;
    QVector<ActionRemove> eclipseRemoveActions;
    QVector<VSActionInstall> vsInstallActions;
    QVector<VSActionRemove> vsRemoveActions;
    QVector<DeferredCustomAction> deferredCustomActions;
};

} // namespace DataModel
} // namespace TarvoInstaller

#pragma once

// The ordered pages of the current wizard run with the current position. Rebuilt for each
// entry point (start-up, welcome page, dashboard) and mode; moved by the navigation calls.

#include "app/gui/InstallerPage.h"
#include "core/GlobalVariables.h"

#include <QAbstractListModel>
#include <QList>

namespace TarvoInstaller {
namespace InstallClient {
namespace UI {

class StepsModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles : int
    {
        StepRole = Qt::UserRole + 201,
        StepIndexRole = Qt::UserRole + 202
    };

    explicit StepsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Modes without a sequence for the entry leave the model as it was.
    void SetStepsFromStartup(Core::InstallMode mode, bool ideIntegrationVisible);
    // Throws Core::CoreException for a mode other than Install and Download.
    void SetStepsFromWelcome(Core::InstallMode mode, bool customInstall,
        bool ideIntegrationVisible);
    // Throws Core::CoreException for Install.
    void SetStepsFromDashboard(Core::InstallMode mode, bool ideIntegrationVisible);

    // A move past either end records a user-interface error and gives InstallationFail.
    InstallerPage GoNext();
    InstallerPage GoBack();
    InstallerPage GoCurrent();

    int GetCurrentStep() const { return current; }
    // Undefined for an index outside the list.
    InstallerPage GetPage(int index) const;

    bool operator==(const StepsModel& other) const;
    bool operator!=(const StepsModel& other) const { return !(*this == other); }

signals:
    void currentStepChanged();

private:
    void Rebuild(QList<InstallerPage> newPages);
    InstallerPage Fail(const char* line, int target);

    QList<InstallerPage> pages;
    int current = -1;
};

} // namespace UI
} // namespace InstallClient
} // namespace TarvoInstaller

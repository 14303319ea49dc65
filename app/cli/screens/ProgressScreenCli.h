#pragma once

#include "BaseScreen.h"

#include "core/cliwidgets/ProgressWidgets.h"

#include <QPair>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The page of a running operation: two progress bars, a status table and Cancel. The owner
// updates it from its own thread while the key loop runs; every update holds the terminal lock.
class ProgressScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    ProgressScreenCli();
    ~ProgressScreenCli() override;

    void UpdateDownloadProgress(QString label, unsigned long long current,
        unsigned long long total);
    void UpdateInstallProgress(QString label, unsigned long long current, unsigned long long total);
    void UpdateComponentStatus(QVector<QPair<QString, QString>> statuses);
    // Kept for later showings too: a new showing's Cancel button starts in this state.
    void SetCancelDisabled(bool disabled);

    std::atomic<bool> showDownloadProgress{ true };
    std::atomic<bool> showInstallProgress{ true };
    std::atomic<bool> showComponentStatus{ true };
    std::atomic<InstallFlow> installFlow{ Install };

signals:
    void Cancel();

public slots:
    void ShowScreen() override;

private:
    std::string currentOperation;
    Core::CliWidgets::ProgressCliWidget downloadProgress;
    Core::CliWidgets::ProgressCliWidget installProgress;
    Core::CliWidgets::ComponentsCliWidget componentStatus;
    std::unique_ptr<Core::CliWidgets::ButtonCliWidget> cancelButton;
    bool cancelDisabled = false; // under the terminal lock
    bool shown = false; // under the terminal lock
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

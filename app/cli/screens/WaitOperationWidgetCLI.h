#pragma once

// A wait indicator: a message and a three-character animation drawn once a second on a
// thread of its own until it is stopped.

#include "core/cliwidgets/BasicWidgets.h"

#include <QObject>

#include <memory>
#include <string>

class QThread;
class QTimer;

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class WaitProgressWidget : public QObject
{
    Q_OBJECT

public:
    WaitProgressWidget(Core::CliWidgets::WidgetPosition position, int updateInterval,
        std::string message);
    ~WaitProgressWidget() override;

public slots:
    void UpdateWaitValue();
    void StartProgress();
    void StopProgress();

private:
    void setLine(const std::string& text);

    QTimer* timer = nullptr;
    Core::CliWidgets::WidgetPosition position;
    const std::string frames[4] = { "---", "#--", "-#-", "--#" };
    int frameIndex = 0;
    std::unique_ptr<Core::CliWidgets::TextCliWidget> textWidget;
    int updateInterval;
    std::string message;
};

class WaitOperationWidgetCLI : public QObject
{
    Q_OBJECT

public:
    explicit WaitOperationWidgetCLI(int updateInterval = 1000);
    // Quits the indicator's thread and waits for it before the drawing object goes.
    ~WaitOperationWidgetCLI() override;

    void StartWaitOperation(std::string message, Core::CliWidgets::WidgetPosition position);
    void StopWaitOperation();
    bool IsRunning() const { return isRunning; }
    // True once the thread has ended (or was never started).
    bool IsFinished() const;

private:
    QThread* waitThread = nullptr;
    WaitProgressWidget* progressWidget = nullptr;
    int updateInterval;
    bool isRunning = false;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

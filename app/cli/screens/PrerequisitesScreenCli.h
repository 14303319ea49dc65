#pragma once

#include "BaseScreen.h"

#include <QPair>
#include <QVector>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// The outcome of a prerequisite check: a summary, the failed critical and warning checks in
// a scrolling list, and up to four buttons chosen by their labels.
class PrerequisitesScreenCli : public BaseScreen
{
    Q_OBJECT

public:
    PrerequisitesScreenCli();

    void SetButtons(QString recheck, QString back, QString next, QString quit);
    void RecheckState(bool state) { recheckState = state; }
    bool RecheckState() const { return recheckState; }

    // Written by the owner before it shows the screen.
    InstallFlow installFlow = Install;
    QVector<QPair<QString, QString>> criticalPrerequisites;
    QVector<QPair<QString, QString>> warningPrerequisites;

signals:
    void Recheck();

public slots:
    void ShowScreen() override;

private:
    void build(ScreenPage& page, std::vector<Core::CliWidgets::TextCliWidget*>& lines);

    QString recheckLabel;
    QString backLabel;
    QString nextLabel;
    QString quitLabel;
    std::atomic<bool> recheckState{ false };
    std::string operation;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

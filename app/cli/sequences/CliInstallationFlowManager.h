#pragma once

// The top of the full-screen text interface: tests and starts the terminal, runs one
// sequence at a time by its flow and goes back through the flows that ran before.

#include "ExecutionSequenceCli.h"

#include "app/cli/screens/InstallFlow.h"
#include "installclient/IInstaller.h"

#include <QObject>
#include <QStringList>
#include <QVector>

struct screen;

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class CliInstallationFlowManager : public QObject
{
    Q_OBJECT

public:
    explicit CliInstallationFlowManager(IInstaller* installer);
    ~CliInstallationFlowManager() override;

    // True when the terminal named by TERM can carry the interface. On an Ubuntu-family
    // system a failing type is retried once as "xterm-color".
    bool CanStartNcurses();
    // Starts curses on the terminal and defines the colour pairs; false (nothing started)
    // when the terminal cannot be opened.
    bool Initialize();
    void SetUpdateModeParameters(QStringList parameters);
    void StartExecution(InstallFlow flow);
    void RunNextSequence(InstallFlow flow);
    void RunPreviousSequence();

    InstallFlow CurrentFlow() const { return currentFlow; }
    const QVector<InstallFlow>& FlowHistory() const { return flowHistory; }

signals:
    void InstallationComplete(TarvoInstaller::InstallClient::ExecutionStatus status);
    // Emitted after a sequence was created and connected, before its Run; lets an owner
    // watch the sequence that runs.
    void SequenceStarted(TarvoInstaller::InstallClient::CLI::ExecutionSequenceCli* sequence);

private:
    bool checkCanStartTerminal();
    void RunSequence(InstallFlow flow);
    ExecutionSequenceCli* CreateSequence(InstallFlow flow);

    IInstaller* installer;
    QVector<InstallFlow> flowHistory;
    InstallFlow currentFlow = None;
    QStringList updateModeParameters;
    ::screen* terminal = nullptr;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

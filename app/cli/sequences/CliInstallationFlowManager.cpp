/*
 * Tests and opens the terminal, then runs one sequence after another until a flow of None or an
 * unknown flow ends the run. CanStartNcurses comes first because it may change TERM, which
 * Initialize reads again. RunSequence creates a sequence, connects it and runs it; the sequence's
 * closing signal starts the next flow or goes back through flowHistory. The manager owns the
 * curses screen and restores the terminal when it is destroyed.
 */
#include "CliInstallationFlowManager.h"

#include "DashBoardSequenceCli.h"
#include "DownloadSequenceCli.h"
#include "InstallSequenceCli.h"
#include "ModifySequenceCli.h"
#include "RemoveSequenceCli.h"
#include "RepairSequenceCli.h"
#include "SequenceTexts.h"
#include "UpdateSequenceCli.h"

#include "core/Log.h"
#include "core/cliwidgets/CliWidget.h"
#include "metavariables/MetaVariablesManager.h"
#include "metavariables/OperatingSystemSearcher.h"

#include <curses.h>

#include <cstdio>
#include <memory>

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

namespace {

void Log(const QString& line)
{
    Core::Log::Instance().Message(Core::Log::Info, false, line);
}

QString OperatingSystemFamily()
{
    auto variables = std::make_shared<MetaVariables::MetaVariablesManager>();
    variables->AddSearcher(
        std::make_shared<MetaVariables::OperatingSystemSearcher>(variables.get()));
    try
    {
        return variables->GetValue(QStringLiteral("OperatingSystemFamily")).toString();
    }
    catch (const std::exception&)
    {
        // An unknown system yields an empty name, which CanStartNcurses treats as not being
        // Ubuntu.
        return QString();
    }
}

void SetInputModes()
{
    noecho();
    cbreak();
    keypad(stdscr, TRUE);
    // Key reads return at once when no key is waiting, so a key loop can check between reads
    // whether it should stop.
    nodelay(stdscr, TRUE);
    curs_set(0);
}

} // namespace

CliInstallationFlowManager::CliInstallationFlowManager(IInstaller* installer)
    : installer(installer)
{
}

CliInstallationFlowManager::~CliInstallationFlowManager()
{
    Log(QString::fromUtf8(SequenceLog::DestroyFlowManager));
    // Set only by a successful Initialize, so curses is not shut down when it was never started.
    if (terminal)
    {
        endwin();
        delscreen(terminal);
    }
}

bool CliInstallationFlowManager::CanStartNcurses()
{
    const QString family = OperatingSystemFamily();
    Log(QString::fromUtf8(SequenceLog::OperatingSystemName).arg(family));
    const QString term = qEnvironmentVariable("TERM");
    Log(QString::fromUtf8(SequenceLog::TermValue).arg(term));
    const bool ubuntu = family.contains(QStringLiteral("ubuntu"), Qt::CaseInsensitive);
    // This pair is accepted without a trial.
    if (ubuntu && term == QLatin1String(SequenceLog::FallbackTerm))
        return true;
    // Every distribution gets the trial: an unusable terminal must be reported, not left to
    // curses, which ends the process.
    if (checkCanStartTerminal())
        return true;
    if (!ubuntu)
        return false;
    Log(QString::fromUtf8(SequenceLog::UpdateTerm));
    // Changes the environment of the whole process, so the second trial and the later Initialize
    // both open the terminal under this name.
    qputenv("TERM", SequenceLog::FallbackTerm);
    return checkCanStartTerminal();
}

bool CliInstallationFlowManager::checkCanStartTerminal()
{
    const QByteArray term = qgetenv("TERM");
    bool result = false;
    // newterm returns null for a terminal it cannot use. A null name, passed when TERM is unset or
    // empty, makes it look up TERM itself.
    if (SCREEN* trial = newterm(term.isEmpty() ? nullptr : term.constData(), stdout, stdin))
    {
        Log(QString::fromUtf8(SequenceLog::CheckNcursesOk));
        SCREEN* previous = set_term(trial);
        SetInputModes();
        // The trial must leave the terminal in its normal mode before its screen is deleted, as
        // the real start comes later in Initialize.
        endwin();
        set_term(previous);
        delscreen(trial);
        result = true;
    }
    Log(QString::fromUtf8(SequenceLog::CheckCanStartTerminal).arg(result ? 1 : 0));
    return result;
}

bool CliInstallationFlowManager::Initialize()
{
    // A repeated call keeps the open screen and only sets the input modes and colour pairs again.
    if (!terminal)
    {
        const QByteArray term = qgetenv("TERM");
        terminal = newterm(term.isEmpty() ? nullptr : term.constData(), stdout, stdin);
        if (!terminal)
            return false;
        set_term(terminal);
    }
    SetInputModes();
    Core::CliWidgets::InitColorsPairs();
    return true;
}

void CliInstallationFlowManager::SetUpdateModeParameters(QStringList parameters)
{
    updateModeParameters = std::move(parameters);
}

void CliInstallationFlowManager::StartExecution(InstallFlow flow)
{
    RunNextSequence(flow);
}

void CliInstallationFlowManager::RunNextSequence(InstallFlow flow)
{
    // Starting Dashboard and then Modify leaves the history as None, Dashboard. Going back takes
    // Dashboard and runs it; going back once more takes None, which ends the run with Cancel.
    flowHistory.push_back(currentFlow);
    currentFlow = flow;
    RunSequence(flow);
}

void CliInstallationFlowManager::RunPreviousSequence()
{
    // The flow being left is not stored, so there is no way forward again except by a new choice.
    currentFlow = flowHistory.isEmpty() ? None : flowHistory.takeLast();
    RunSequence(currentFlow);
}

ExecutionSequenceCli* CliInstallationFlowManager::CreateSequence(InstallFlow flow)
{
    switch (flow)
    {
    case Dashboard:
        return new DashBoardSequenceCli(installer);
    case Install:
        return new InstallSequenceCli(installer);
    case Remove:
        return new RemoveSequenceCli(installer);
    case Modify:
        return new ModifySequenceCli(installer);
    case Download:
        return new DownloadSequenceCli(installer);
    case Update:
        return new UpdateSequenceCli(installer, updateModeParameters);
    case Repair:
        return new RepairSequenceCli(installer);
    default:
        return nullptr;
    }
}

void CliInstallationFlowManager::RunSequence(InstallFlow flow)
{
    ExecutionSequenceCli* sequence = CreateSequence(flow);
    // None has no sequence, so going back past the first flow arrives here and is reported as a
    // cancelled run.
    if (!sequence)
    {
        emit InstallationComplete(ExecutionStatus::Cancel);
        return;
    }
    // Runs inside the sequence's own emit: the next sequence is created and started before the old
    // one's emit returns. A sequence must therefore have closed its screen before it emits.
    connect(
        sequence, &ExecutionSequenceCli::ExecutionComplete, sequence,
        [this](ExecutionStatus status, InstallFlow nextFlow) {
            if (nextFlow == None)
                emit InstallationComplete(status);
            else
                RunNextSequence(nextFlow);
        },
        Qt::DirectConnection);
    connect(
        sequence, &ExecutionSequenceCli::PreviousSequence, sequence,
        [this] { RunPreviousSequence(); }, Qt::DirectConnection);
    // Connected after the handlers above, so it is called after them. Deletion has to be deferred
    // because the sequence is still on the call stack while it emits.
    connect(sequence, &ExecutionSequenceCli::ExecutionComplete, sequence, &QObject::deleteLater);
    connect(sequence, &ExecutionSequenceCli::PreviousSequence, sequence, &QObject::deleteLater);
    emit SequenceStarted(sequence);
    sequence->Run();
}

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

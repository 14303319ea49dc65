/*
 * Picks the run mode from the parsed options and finds out whether a display can be used by
 * running a program as a child process and judging how it ends. The probe is passed to
 * ChooseRunMode as a function, so its cost is paid only when the options leave the question open.
 */
#include "app/RunModeChoice.h"

#include "app/AppTexts.h"
#include "app/ExecutorLogNamingPolicy.h"
#include "core/Log.h"

#include <QProcess>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Parser = InstallExecutor::Parser;
constexpr int probeStartMs = 5000;
constexpr int probeFinishMs = 5000;

} // namespace

RunMode ChooseRunMode(const Parser& parser, const std::function<bool()>& displayAvailable)
{
    // The probe's child is started with the detect-display option and so leaves here, which keeps
    // it from probing in turn and starting a child of its own.
    if (parser.IsSet(Parser::SelfRemove) || parser.IsSet(Parser::Help)
        || parser.IsSet(Parser::DetectDisplay))
        return RunMode::NoInstaller;
    if (parser.IsSet(Parser::ListComponents) || parser.IsSet(Parser::ListProducts))
        return RunMode::Listing;
    if (parser.IsSet(Parser::Silent))
        return RunMode::Silent;
    if (!parser.IsSet(Parser::CLI) && displayAvailable())
        return RunMode::Graphical;
    return RunMode::Text;
}

bool ProbeDisplayWith(const QString& program, const QStringList& arguments, int startMs,
    int finishMs)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start();
    // The tests run in order and stop at the first failure; a child that crashes counts as no
    // display.
    const bool available = child.waitForStarted(startMs) && child.waitForFinished(finishMs)
        && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    // Ends a child that outlived its time limit and waits for it before the QProcess object is
    // destroyed.
    if (child.state() != QProcess::NotRunning)
    {
        child.kill();
        child.waitForFinished(probeFinishMs);
    }
    Core::Log::LogMessage(
        QString::fromLatin1(available ? AppTexts::GuiAvailable : AppTexts::GuiNotAvailable));
    return available;
}

bool GuiModeIsAvailable(int& argc, char** argv)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    const QStringList arguments{ QStringLiteral("--") + Parser::DetectDisplay,
        QStringLiteral("--") + Parser::LogDir, ExecutorLogFolder() };
    return ProbeDisplayWith(QStringLiteral("/proc/self/exe"), arguments, probeStartMs,
        probeFinishMs);
}

} // namespace InstallClient
} // namespace TarvoInstaller

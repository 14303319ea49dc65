// The run-mode choice's factory: parse, validate, choose the mode and build its executor.

#include "app/AppTexts.h"
#include "app/InstallExecutor.h"
#include "app/InstallExecutorListComponents.h"
#include "app/InstallExecutorNoInstallerMode.h"
#include "app/InstallExecutorSilent.h"
#include "app/RunModeChoice.h"
#include "app/RunModeRegistry.h"
#include "core/CoreException.h"
#include "core/Log.h"
#include "core/stat/SingleRegister.h"
#include "core/utils/ConsoleWriter.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

using Parser = InstallExecutor::Parser;

// QCoreApplication::arguments() needs a live application object, so one is made just for this
// call. It has to be gone on return, because the mode's constructor creates its own and Qt allows
// only one at a time.
QStringList ApplicationArguments(int argc, char** argv)
{
    // The arguments as Qt decodes them; no application object outlives this call.
    int count = argc;
    // Qt keeps a reference to the count and may change it, so it gets a local copy and the
    // caller's argc stays as it was.
    QCoreApplication application(count, argv);
    return QCoreApplication::arguments();
}

// Ends each of the failed checks with the same exception text; the reason has been written to the
// console by then. The attribute tells the compiler that no code after the call is reached.
[[noreturn]] void ThrowCommandLineException()
{
    throw Core::CoreException(QString::fromLatin1(AppTexts::CommandLineException));
}

// Returns only for a command line that passes all three checks. Parsing comes first because
// validation and the list of unknown options work on what it stored in the parser.
void ParseAndValidate(Parser& parser, const QStringList& arguments)
{
    if (!parser.Parse(arguments))
    {
        Core::Utils::ConsoleWriter::Message(QString::fromLatin1(AppTexts::ParseError), true);
        Core::Log::LogError(QString::fromLatin1(AppTexts::ParseError));
        ThrowCommandLineException();
    }
    QString error;
    if (!parser.Validate(error))
    {
        Core::Utils::ConsoleWriter::Message(
            QString::fromLatin1(AppTexts::ValidationError).arg(error), true);
        Core::Log::LogError(QString::fromLatin1(AppTexts::ParseError));
        ThrowCommandLineException();
    }
    // An option this installer does not know may change what the user meant: the run ends
    // before anything is done, in every mode.
    const QStringList unknown = parser.GetIncorrectOptionsList();
    if (!unknown.isEmpty())
    {
        Core::Utils::ConsoleWriter::Message(QString::fromLatin1(AppTexts::InvalidOptions)
                + unknown.join(QLatin1Char(',')),
            true);
        ThrowCommandLineException();
    }
}

// Called for the silent, graphical and text modes only; help, self-removal, display detection and
// listings record no UI mode.
void RegisterUIMode(const char* value)
{
    Core::Stat::SingleRegister::Get()->RegField(QString::fromLatin1(AppTexts::UIModeField),
        QString::fromLatin1(value));
}

} // namespace

// The parser is filled once here and then moved into the chosen executor, so it must not be used
// after the move. Each branch logs the mode before building the executor, which puts that line
// ahead of anything the constructor logs.
std::unique_ptr<InstallExecutor> InstallExecutor::GetInstallExecutor(int argc, char** argv)
{
    auto parser = std::make_unique<Parser>();
    ParseAndValidate(*parser, ApplicationArguments(argc, argv));

    // The display probe is passed as a callable, which leaves it to ChooseRunMode whether to run
    // it. It captures argc by reference, which is valid because the lambda is used only during
    // this call.
    const RunMode mode =
        ChooseRunMode(*parser, [&argc, argv] { return GuiModeIsAvailable(argc, argv); });
    switch (mode)
    {
    case RunMode::NoInstaller:
        Core::Log::LogMessage(QString::fromLatin1(AppTexts::StartedNoInstaller));
        // This mode gets no arguments, so its argumentCount stays 0 and its argumentVector null.
        return std::make_unique<InstallExecutorNoInstallerMode>(std::move(parser));
    case RunMode::Listing:
        Core::Log::LogMessage(QString::fromLatin1(AppTexts::StartedListing));
        return std::make_unique<InstallExecutorListComponents>(std::move(parser), argc, argv);
    case RunMode::Silent:
        Core::Log::LogUserCommonInfo(QString::fromLatin1(AppTexts::StartedSilent));
        RegisterUIMode(AppTexts::UIModeSilent);
        return std::make_unique<InstallExecutorSilent>(std::move(parser), argc, argv);
    case RunMode::Graphical:
        Core::Log::LogUserCommonInfo(QString::fromLatin1(AppTexts::StartedGui));
        RegisterUIMode(AppTexts::UIModeGui);
        return CreateFrontEndExecutor(FrontEnd::Graphical, std::move(parser), argc, argv);
    // Text leaves the switch and is handled below it, so that a value without a case would also
    // end in the text mode and the function returns on every path.
    case RunMode::Text:
        break;
    }
    Core::Log::LogUserCommonInfo(QString::fromLatin1(AppTexts::StartedCli));
    RegisterUIMode(AppTexts::UIModeCli);
    return CreateFrontEndExecutor(FrontEnd::Text, std::move(parser), argc, argv);
}

} // namespace InstallClient
} // namespace TarvoInstaller

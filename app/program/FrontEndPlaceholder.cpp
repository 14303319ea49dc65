/*
 * Hands the parser and arguments to the InstallExecutor base and creates the core application on
 * construction; Run then writes a message with the given name filled in and returns Error.
 */
#include "app/program/FrontEndPlaceholder.h"

#include "app/AppTexts.h"
#include "core/GlobalVariables.h"
#include "core/utils/ConsoleWriter.h"

namespace TarvoInstaller {
namespace InstallClient {

FrontEndPlaceholder::FrontEndPlaceholder(const QString& name, std::unique_ptr<Parser> parser,
    int argc, char** argv)
    : InstallExecutor(std::move(parser), argc, argv)
    , name(name)
{
    CreateCoreApplication();
}

int FrontEndPlaceholder::Run()
{
    Core::Utils::ConsoleWriter::Message(QString::fromLatin1(AppTexts::FrontEndMissing).arg(name),
        true);
    return Core::ReturnCode::Error;
}

} // namespace InstallClient
} // namespace TarvoInstaller

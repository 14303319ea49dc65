/*
 * Prints the products or the components of one product as a table without starting an
 * installation. Run loads the configuration, the package and the installer cache in that order,
 * and the first failing step ends it with a return code. A component listing also needs an active
 * product, which ListComponents sets before it asks the session for the entries. Initialize must
 * have run, since the session is used without a check.
 */
#include "app/InstallExecutorListComponents.h"

#include "app/RunModeConsole.h"
#include "app/RunModeKeys.h"
#include "core/GlobalVariables.h"
#include "core/Log.h"
#include "core/utils/ConsoleWriter.h"
#include "datamodel/Manifest.h"
#include "installclient/ComponentBaseInfo.h"
#include "installclient/IInstaller.h"

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// An empty list counts as a failure: it prints a message and returns Error, so a caller can tell
// it from a listing by the exit code.
int PrintListing(const QList<ComponentBaseInfo>& entries)
{
    if (entries.isEmpty())
    {
        PrintKey(RunModeKeys::FailLoadPackages);
        return Core::ReturnCode::Error;
    }
    Core::Utils::ConsoleWriter::Table(ListingRows(entries), QLatin1Char('='), true);
    return Core::ReturnCode::Success;
}

} // namespace

InstallExecutorListComponents::InstallExecutorListComponents(std::unique_ptr<Parser> parser,
    int argc, char** argv)
    : InstallExecutor(std::move(parser), argc, argv)
{
    CreateCoreApplication();
}

int InstallExecutorListComponents::Run()
{
    // Checked before anything is loaded, so the missing option costs no work. It applies even when
    // "list-products" is given as well.
    if (parser->IsSet(Parser::ListComponents) && !parser->IsSet(Parser::ProductId))
    {
        PrintKey(RunModeKeys::ProductIdNotSet);
        return Core::ReturnCode::InvalidCommandLine;
    }
    const int loaded = LoadConfiguration(*installer);
    if (loaded != Core::ReturnCode::Success)
        return loaded;
    if (!LoadPackageOption(*installer, parser->IsSet(Parser::PackagePath),
            parser->GetValue(Parser::PackagePath)))
        return Core::ReturnCode::Error;
    Core::Log::LogMessage(QStringLiteral("Load installer cache"));
    installer->LoadInstallerCache();

    // With both listing options and a product id, the products are listed and the id is not used.
    if (parser->IsSet(Parser::ListProducts))
        return PrintListing(installer->GetProductsBaseInfo());
    return ListComponents();
}

int InstallExecutorListComponents::ListComponents()
{
    const QString id = parser->GetValue(Parser::ProductId);
    const QString version = parser->GetValue(Parser::ProductVersion);
    const QString language = parser->GetValue(Parser::ProductLanguage);
    Core::Log::LogMessage(QStringLiteral("Setting active product."));
    // Only results 3 (not found) and 4 (not supported) stop the listing. Whether the product is
    // installed, results 1 and 2, does not matter here, so these go on to the table.
    const int result =
        ActivateProduct(*installer, id, version, language, Core::InstallMode::ConsoleWriter);
    const QString objectId = DataModel::Manifest::GenerateObjectId(id, version, language);
    if (result == 3)
    {
        PrintKey(RunModeKeys::ProductNotFound, { objectId });
        return Core::ReturnCode::Error;
    }
    if (result == 4)
    {
        PrintKey(RunModeKeys::ActionNotSupported, { objectId });
        return Core::ReturnCode::Error;
    }
    return PrintListing(installer->GetComponentsBaseInfo());
}

} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

#include "app/InstallExecutor.h"

namespace TarvoInstaller {
namespace InstallClient {

// Prints the products of the package ("list-products") or the components of one product
// ("list-components" with "product-id") as a table, and ends; installs nothing.
class InstallExecutorListComponents : public InstallExecutor
{
    Q_OBJECT
public:
    InstallExecutorListComponents(std::unique_ptr<Parser> parser, int argc, char** argv);

    int Run() override;

private:
    int ListComponents();
};

} // namespace InstallClient
} // namespace TarvoInstaller

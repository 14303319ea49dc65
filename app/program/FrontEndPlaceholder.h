#pragma once

#include "app/InstallExecutor.h"

namespace TarvoInstaller {
namespace InstallClient {

// The executor of an interactive front end that this program does not contain: it says so
// and ends with Error, so that a run without a front end never pretends to have worked.
class FrontEndPlaceholder : public InstallExecutor
{
public:
    FrontEndPlaceholder(const QString& name, std::unique_ptr<Parser> parser, int argc, char** argv);

    int Run() override;

private:
    QString name;
};

} // namespace InstallClient
} // namespace TarvoInstaller

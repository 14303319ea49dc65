#pragma once

#include "BaseScreen.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

// Tells that the installer is loading and offers to quit.
class SplashScreenCli : public BaseScreen
{
    Q_OBJECT

public slots:
    void ShowScreen() override;
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

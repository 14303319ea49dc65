#pragma once

// The modify mode of the text interface: the component choice of an installed product, the
// prerequisites of both checks, the IDE integration and the run.

#include "InstallSequenceCli.h"

namespace TarvoInstaller {
namespace InstallClient {
namespace CLI {

class ModifySequenceCli : public InstallSequenceCli
{
    Q_OBJECT

public:
    explicit ModifySequenceCli(IInstaller* installer);
};

} // namespace CLI
} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

// The session's records that the double returns by value.

#include "app/cli/screens/ComponentBaseInfo.h"
#include "app/cli/screens/ProductUIModel.h"

namespace TarvoInstaller {
namespace InstallClient {

// The session hands the front ends no self-remover yet; the text interface never asks.
class SelfRemover
{ };

} // namespace InstallClient
} // namespace TarvoInstaller

#pragma once

#include "core/LogNamingPolicy.h"

#include <QString>

namespace TarvoInstaller {
namespace InstallClient {

// The executors' own naming policy, base name "installer". main hands the log another object
// with the same base name; the log keeps a copy of each, so the two never share state.
Core::LogNamingPolicyUnified& ExecutorLogNamingPolicy();

// The folder the policy names for the main log: the default log folder until a run sets a
// log folder or a prefix.
QString ExecutorLogFolder();

} // namespace InstallClient
} // namespace TarvoInstaller

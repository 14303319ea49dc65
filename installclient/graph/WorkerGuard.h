#pragma once

// Keeps exceptions inside a worker slot: the reason is logged as a user error and the
// caller's answer still goes out.

#include "core/CoreException.h"
#include "core/Log.h"
#include "installclient/graph/GraphTexts.h"

#include <exception>

namespace TarvoInstaller {
namespace InstallClient {

// Runs work; returns false when it threw.
template <class Work> bool RunGuarded(const char* slotName, Work&& work)
{
    QString reason;
    try
    {
        work();
        return true;
    }
    catch (const Core::CoreException& e)
    {
        reason = e.GetReason();
    }
    catch (const std::exception& e)
    {
        reason = QString::fromUtf8(e.what());
    }
    Core::Log::LogUserError(
        QString::fromLatin1(Texts::workerFailed).arg(QLatin1String(slotName), reason));
    return false;
}

} // namespace InstallClient
} // namespace TarvoInstaller

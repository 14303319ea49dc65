/*
 * Reads the offline switch from the environment and logs when it is on.
 */
#include "core/utils/SuppressedInternet.h"

#include "core/Log.h"

#include <QByteArray>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

bool IsInternetSuppressed()
{
    const QByteArray value = qgetenv("TARVO_SUPPRESS_INTERNET_CONNECTION");
    // "1", "true" and "TRUE" switch it on; an unset variable gives an empty array, which matches
    // neither and leaves the connection allowed.
    const bool suppressed = value == "1" || value.toLower() == "true";
    if (suppressed)
    {
        Log::LogMessage(QStringLiteral("DownloadManager::Internet connection is suppressed due to "
                                       "environment variable TARVO_SUPPRESS_INTERNET_CONNECTION is "
                                       "set to true"));
    }
    return suppressed;
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

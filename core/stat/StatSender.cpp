/*
 * Runs one sending by feeding the mapper's output to the poster, after checking the off switch and
 * then both collaborators. Each check that fails logs its reason and returns null.
 */
#include "core/stat/StatSender.h"

#include "core/Log.h"
#include "core/stat/MapTRC.h"
#include "core/stat/PostTRC.h"
#include "core/stat/StatTexts.h"

namespace TarvoInstaller {
namespace Core {
namespace Stat {

// Only stores the pointers, so both objects must outlive the calls of Send. Null is accepted here
// and reported there.
StatSender::StatSender(IMap* mapper, IPost* poster)
    : mapper(mapper)
    , poster(poster)
{
}

DownloadManager::IReplyRequest* StatSender::Send(const QMap<QString, QString>& fields,
    DownloadManager::IDownloadManager* manager)
{
    if (DisableSendingStatistics())
        return nullptr;
    if (!mapper)
    {
        Log::LogError(QString::fromLatin1(Texts::mapperNotSet));
        return nullptr;
    }
    if (!poster)
    {
        Log::LogError(QString::fromLatin1(Texts::posterNotSet));
        return nullptr;
    }
    // An exception thrown by Map passes through to the caller before anything is posted.
    return poster->Post(mapper->Map(fields), manager);
}

bool StatSender::DisableSendingStatistics()
{
    if (qgetenv(Texts::disableVariable) != "1")
        return false;
    Log::LogMessage(QString::fromLatin1(Texts::disabled));
    return true;
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

/*
 * Records the outcome of a run in the shared field register and later decides whether to post it
 * as one event. RegisterRunFields has to come before SendAnonymousStatistics, which works on a
 * copy of the register taken at its start. The event is mapped and shown to the user even when a
 * later check stops the sending. Once a POST has started, its reply object logs the result and
 * disposes of itself.
 */
#include "core/stat/AnonymousStatistics.h"

#include "core/Core.h"
#include "core/Log.h"
#include "core/download/IReplyRequest.h"
#include "core/stat/ExternalSource.h"
#include "core/stat/GetOS.h"
#include "core/stat/MapTRC.h"
#include "core/stat/PostTRC.h"
#include "core/stat/SingleRegister.h"
#include "core/stat/StatSender.h"
#include "core/stat/StatTexts.h"
#include "core/utils/SuppressedInternet.h"

namespace TarvoInstaller {
namespace Core {
namespace Stat {

namespace {

void LogEventFields(const QMap<QString, QString>& event)
{
    const QString dashes = QString::fromLatin1(Texts::dashedLine);
    Log::LogUserMessage(dashes);
    Log::LogUserMessage(QString::fromLatin1(Texts::fieldsHeader));
    for (auto it = event.cbegin(); it != event.cend(); ++it)
        Log::LogUserMessage(QString::fromLatin1(Texts::fieldLine).arg(it.key(), it.value()));
    Log::LogUserMessage(dashes);
}

} // namespace

void RegisterRunFields(const RunFields& run)
{
    SingleRegister* fields = SingleRegister::Get();
    fields->RegField(QString::fromLatin1(Texts::fieldProductName),
        run.productTitle + QLatin1Char(' ') + run.productVersion);
    fields->RegField(QString::fromLatin1(Texts::fieldInstallStatus), run.installStatus);
    fields->RegField(QString::fromLatin1(Texts::fieldPlatform), GetPlatform());
    fields->RegField(QString::fromLatin1(Texts::fieldPackageId), run.packageId);
    // RegField overwrites, so a value that one of these fields held before is cleared.
    for (const char* empty :
        { Texts::fieldProductTag, Texts::fieldLicenseType, Texts::fieldSupportCode })
        fields->RegField(QString::fromLatin1(empty), QString());
    fields->RegField(QString::fromLatin1(Texts::fieldInstallMode),
        EnumToString(run.mode, installModeMap()));
}

bool SendAnonymousStatistics(InstallMode mode, bool consentRefused,
    DownloadManager::IDownloadManager* manager)
{
    // This one copy is mapped here for the log and again in Send for the POST, so both give the
    // same event even if another thread registers a field in between.
    const QMap<QString, QString> fields = SingleRegister::Get()->Fields();
    TrcMapAnonymous mapper;
    LogEventFields(mapper.Map(fields));
    if (Utils::IsInternetSuppressed())
    {
        Log::LogMessage(QString::fromLatin1(Texts::sendingSuppressed));
        return false;
    }
    // All three answers are worked out first because the log line reports them together, for
    // example ExternalSource=1, EulaAccepted=0, RegularMode=1 when only the consent is missing.
    const bool external = ExternalSource();
    const bool regular = mode != InstallMode::ConsoleWriter;
    if (!external || !regular || consentRefused)
    {
        Log::LogMessage(QString::fromLatin1(Texts::notSent)
                            .arg(int(external))
                            .arg(int(!consentRefused))
                            .arg(int(regular)));
        return false;
    }
    Log::LogMessage(QString::fromLatin1(Texts::sending));
    TrcPoster poster;
    StatSender sender(&mapper, &poster);
    DownloadManager::IReplyRequest* reply = sender.Send(fields, manager);
    if (!reply)
    {
        Log::LogMessage(QString::fromLatin1(Texts::nullResponse));
        return false;
    }
    // The lambda holds nothing but the reply pointer, because the mapper, poster and sender are
    // gone once this function returns.
    QObject::connect(reply, &DownloadManager::IReplyRequest::finished, reply,
        [reply](const DownloadManager::NetResponse& response) {
            Log::LogMessage(
                QString::fromLatin1(Texts::sendingFinished).arg(int(response.responseCode)));
            // The reply may still be emitting its signal here, so its deletion has to wait for the
            // event loop.
            reply->deleteLater();
        });
    return true;
}

} // namespace Stat
} // namespace Core
} // namespace TarvoInstaller

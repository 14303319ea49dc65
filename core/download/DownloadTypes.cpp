#include "core/download/DownloadTypes.h"

#include <QNetworkReply>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

const QString ResponseCodeText[13] = { QStringLiteral("RC_OK"), QStringLiteral("RC_ERROR"),
    QStringLiteral("RC_CANCELED"), QStringLiteral("RC_FILE_SYSTEM_ERROR"),
    QStringLiteral("RC_RESOURCE_NOT_EXIST"), QStringLiteral("RC_NETWORK_ERROR"),
    QStringLiteral("RC_TIMEOUT_ERROR"), QStringLiteral("RC_AUTORIZATION_ERROR"),
    QStringLiteral("RC_JOB_NOT_EXIST_ERROR"), QStringLiteral("RC_CHECKSUM_MISMATCH_ERROR"),
    QStringLiteral("RC_NO_CONNECTION_ERROR"), QStringLiteral("RC_CONNECTION_LOST_ERROR"),
    QString() };

QString ResponseCodeName(ResponseCode code)
{
    const int index = static_cast<int>(code);
    return index >= 0 && index < 12 ? ResponseCodeText[index] : ResponseCodeText[12];
}

namespace {

// The records cross threads in queued signals; they are known by name before the first
// batch starts. This object lives in the file that holds ResponseCodeText, which every
// user of the library links, so the registration is never dropped by the linker.
struct MetaTypeRegistration
{
    MetaTypeRegistration()
    {
        qRegisterMetaType<Job>("Job");
        qRegisterMetaType<NetResponse>("NetResponse");
        qRegisterMetaType<ResponseCode>("Core::DownloadManager::ResponseCode");
        qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");
        qRegisterMetaType<QNetworkReply*>("QNetworkReply*");
    }
};

const MetaTypeRegistration registration;

} // namespace

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

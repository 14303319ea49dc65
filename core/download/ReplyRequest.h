#pragma once

#include "core/download/IReplyRequest.h"

#include <QFile>
#include <QNetworkReply>
#include <QPointer>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// The handle of a GET or POST whose answer body is wanted in memory.
class ReplyRequest : public IReplyRequest
{
    Q_OBJECT
public slots:
    // Connected (queued) to the reply's finished: RC_OK with the body, or RC_ERROR with the
    // server's error page for any network or HTTP error.
    void HTTPRequestFinished();
};

// The handle of a GET whose body is streamed into a file. The body goes to a temporary file
// beside the destination, which replaces the destination only when the answer is complete
// and successful; on failure the temporary file is removed and the destination is as it was.
class ReplyRequestFile : public IReplyRequest
{
    Q_OBJECT
public:
    ~ReplyRequestFile() override;

    // Creates the missing folders and opens the temporary file for writing.
    bool OpenDestination(const QString& path);
    void SetReply(QNetworkReply* reply);

public slots:
    void downloadFailed(QNetworkReply::NetworkError error);
    void downloadFileFinished();
    void downloadFileReadyRead();

private:
    QFile m_file;
    QString m_destination;
    bool m_writeError = false;
    QPointer<QNetworkReply> m_reply;
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

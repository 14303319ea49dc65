/*
 * Turns the end of a network reply into one NetResponse, with the body either in memory or
 * streamed to a file. The slots find their reply through sender(), so they work only when invoked
 * by a reply's signal. For files, downloadFileReadyRead appends blocks to the temporary file and
 * records a failed write in m_writeError; downloadFileFinished reads that flag, then moves or
 * removes the file and emits finished.
 */
#include "core/download/ReplyRequest.h"

#include "core/FileOperations.h"
#include "core/Log.h"
#include "core/download/DownloadTexts.h"
#include "core/download/URLReplacer.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

namespace {

QString StatusText(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString();
}

// A network error, or an HTTP error status that Qt lets through.
bool Failed(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return true;
    // The status is invalid when no HTTP answer arrived. A 404 counts as failed, a 304 does not.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 400;
}

} // namespace

void ReplyRequest::HTTPRequestFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
    {
        Log::LogError(QString::fromLatin1(Texts::nullSender));
        return;
    }
    NetResponse response;
    if (Failed(reply))
    {
        response.responseCode = RC_ERROR;
        Log::LogMessage(QString::fromLatin1(Texts::httpErrorBrackets),
            TextForLog(reply->errorString()).toStdString(), StatusText(reply).toStdString());
    }
    response.body = reply->readAll();
    Log::LogMessage(QString::fromLatin1(Texts::dmResponseCode), static_cast<int>(reply->error()));
    emit finished(response);
    // Deferred, since the reply is still delivering the signal that led here.
    reply->deleteLater();
}

ReplyRequestFile::~ReplyRequestFile()
{
    if (m_reply)
    {
        // Disconnected before abort, whose finished signal must not reach an object that is being
        // destroyed.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // downloadFileFinished closes the file on success and on failure, so an open file here means
    // an unfinished download whose remains are deleted.
    if (m_file.isOpen())
    {
        m_file.close();
        m_file.remove();
    }
}

bool ReplyRequestFile::OpenDestination(const QString& path)
{
    m_destination = path;
    return IO::CreatePathAndOpenFile(&m_file, path + QLatin1String(Texts::partialSuffix),
        QIODevice::WriteOnly);
}

void ReplyRequestFile::SetReply(QNetworkReply* reply)
{
    m_reply = reply;
}

// Only logs; the result is decided in downloadFileFinished.
void ReplyRequestFile::downloadFailed(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError)
        return;
    Log::LogMessage(QString::fromLatin1(Texts::httpErrorCode), static_cast<int>(error));
}

void ReplyRequestFile::downloadFileReadyRead()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
    {
        Log::LogError(QString::fromLatin1(Texts::nullSender));
        return;
    }
    // Read even after a write error, so that the reply's buffer is emptied.
    const QByteArray data = reply->readAll();
    if (m_writeError)
        return;
    const qint64 written = m_file.write(data);
    if (written == data.size())
        return;
    // Set before abort, because downloadFileFinished uses it to choose the response code.
    m_writeError = true;
    Log::LogMessage(QString::fromLatin1(Texts::writeError), static_cast<qint64>(data.size()),
        static_cast<qint64>(written));
    if (reply->isRunning() && !reply->isFinished())
        reply->abort();
}

void ReplyRequestFile::downloadFileFinished()
{
    m_reply = nullptr;
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
    {
        Log::LogError(QString::fromLatin1(Texts::nullSender));
        return;
    }
    // Bytes that arrived with the last readyRead may still wait in the reply.
    if (reply->bytesAvailable() > 0 && !m_writeError)
    {
        const QByteArray rest = reply->readAll();
        m_writeError = m_file.write(rest) != rest.size();
    }
    NetResponse response;
    // Buffered bytes may reach the disk only now, so a full disk can first show up here.
    const bool flushed = m_file.flush();
    m_writeError = m_writeError || !flushed;
    if (Failed(reply) || m_writeError)
    {
        // A write error takes precedence, because the abort it caused also makes the reply report
        // an error.
        response.responseCode = m_writeError ? RC_FILE_SYSTEM_ERROR : RC_ERROR;
        if (m_writeError)
            Log::LogUserInterfaceError(QString::fromLatin1(Texts::diskSpaceError)
                                           .arg(QFileInfo(m_destination).absoluteFilePath()));
        Log::LogMessage(QString::fromLatin1(Texts::httpErrorBrackets),
            TextForLog(reply->errorString()).toStdString(), StatusText(reply).toStdString());
        m_file.close();
        m_file.remove();
    }
    else
    {
        // Closed before the move, as an open file may not be movable on Windows; fileName() stays
        // valid after closing.
        m_file.close();
        if (!IO::MoveFileEntry(m_file.fileName(), m_destination))
        {
            response.responseCode = RC_FILE_SYSTEM_ERROR;
            Log::LogUserInterfaceError(QString::fromLatin1(Texts::diskSpaceError)
                                           .arg(QFileInfo(m_destination).absoluteFilePath()));
            m_file.remove();
        }
    }
    Log::LogMessage(QString::fromLatin1(Texts::httpResponseCode), static_cast<int>(reply->error()));
    emit finished(response);
    reply->deleteLater();
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

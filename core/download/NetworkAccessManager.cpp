/*
 * Creates network requests normally, or answers them locally when internet use is suppressed. In
 * the second case createRequest returns a reply that already carries status 403 and an error, and
 * Post gives it a body. Callers then read it and receive its signals as with a real reply, so they
 * need no separate offline path.
 */
#include "core/download/NetworkAccessManager.h"

#include "core/download/DownloadTexts.h"
#include "core/utils/SuppressedInternet.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

NetworkAccessManager::NetworkAccessManager(QObject* parent)
    : NetworkAccessManager(Utils::IsInternetSuppressed(), parent)
{
}

NetworkAccessManager::NetworkAccessManager(bool internetSuppressed, QObject* parent)
    : QNetworkAccessManager(parent)
    , m_isInternetSuppressed(internetSuppressed)
{
}

QNetworkReply* NetworkAccessManager::createRequest(Operation operation,
    const QNetworkRequest& request, QIODevice* outgoingData)
{
    if (!m_isInternetSuppressed)
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    // The reply has no parent; like other replies it is released by whoever made the request.
    auto* reply =
        new SuppressedInternetNetworkReply(403, QString::fromLatin1(Texts::suppressedReason),
            QString::fromLatin1(Texts::suppressedContentType), QNetworkReply::ContentAccessDenied,
            QString::fromLatin1(Texts::suppressedError), nullptr);
    reply->Post(QByteArray(Texts::suppressedBody));
    return reply;
}

SuppressedInternetNetworkReply::SuppressedInternetNetworkReply(int statusCode,
    const QString& reasonPhrase, const QString& contentType, QNetworkReply::NetworkError error,
    const QString& errorString, QObject* parent)
    : QNetworkReply(parent)
{
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, statusCode);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, reasonPhrase);
    setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    setError(error, errorString);
}

void SuppressedInternetNetworkReply::Post(const QByteArray& data)
{
    m_content = data;
    m_offset = 0;
    // Opening the device forgets the error text; the refusal keeps it.
    const QString errorText = errorString();
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    setError(error(), errorText);
    setHeader(QNetworkRequest::ContentLengthHeader, m_content.size());
    // Both signals wait for the event loop, so the caller that has just received the reply can
    // connect to them first.
    QTimer::singleShot(0, this, [this] { emit readyRead(); });
    QTimer::singleShot(0, this, [this] {
        // Set before the signal so that isFinished() is true inside its handlers.
        setFinished(true);
        emit finished();
    });
}

bool SuppressedInternetNetworkReply::isSequential() const
{
    return true;
}

// Adds the unread part of the content to what the base class holds: 20 bytes with 5 consumed count
// as 15 plus the base value.
qint64 SuppressedInternetNetworkReply::bytesAvailable() const
{
    return m_content.size() - m_offset + QIODevice::bytesAvailable();
}

void SuppressedInternetNetworkReply::abort() { }

// Copies at most what is left and returns -1 at the end. With 10 bytes and m_offset 8, a request
// for 16 yields 2, and the next call yields -1.
qint64 SuppressedInternetNetworkReply::readData(char* data, qint64 maxSize)
{
    if (m_offset >= m_content.size())
        return -1;
    const qint64 count = std::min<qint64>(maxSize, m_content.size() - m_offset);
    std::memcpy(data, m_content.constData() + m_offset, static_cast<size_t>(count));
    m_offset += count;
    return count;
}

qint64 SuppressedInternetNetworkReply::writeData(const char*, qint64)
{
    return 0;
}

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace TarvoInstaller {
namespace Core {
namespace DownloadManager {

// The access manager of every download class. While the offline switch was on when it
// was made, no request leaves the machine: each one is answered locally with a refusal.
class NetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // Reads the offline switch once.
    explicit NetworkAccessManager(QObject* parent = nullptr);
    // Takes the switch from the caller (another manager of the same owner).
    NetworkAccessManager(bool internetSuppressed, QObject* parent);

    bool IsInternetSuppressed() const { return m_isInternetSuppressed; }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
        QIODevice* outgoingData) override;

private:
    bool m_isInternetSuppressed;
};

// The local refusal: status, reason, content type and error are fixed at construction;
// Post gives the body and schedules readyRead, then finished, through the event loop.
class SuppressedInternetNetworkReply : public QNetworkReply
{
    Q_OBJECT
public:
    SuppressedInternetNetworkReply(int statusCode, const QString& reasonPhrase,
        const QString& contentType, QNetworkReply::NetworkError error, const QString& errorString,
        QObject* parent);

    void Post(const QByteArray& data);

    bool isSequential() const override;
    qint64 bytesAvailable() const override;
    // Refusals cannot be aborted: they finish on their own.
    void abort() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QByteArray m_content;
    qint64 m_offset = 0;
};

} // namespace DownloadManager
} // namespace Core
} // namespace TarvoInstaller

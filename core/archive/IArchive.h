#pragma once

// The archive layer's interface: extraction of archives and decompression of single
// streams. Every extraction and listing form starts by resetting the results, so the
// getters always describe the last operation. Background forms run on a detached thread
// of their own and end with Completed; the handler must outlive that signal.

#include "core/GlobalVariables.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

class IArchive : public QObject
{
    Q_OBJECT

public:
    ~IArchive() override = default;

    virtual void ExtractAsync(const QString& archivePath, const QString& destination) = 0;
    virtual void ExtractFilesAsync(const QStringList& names, const QString& archivePath,
        const QString& destination) = 0;
    virtual void ExtractFileAsync(const QString& name, const QString& archivePath,
        const QString& destination) = 0;
    virtual void ExtractFilesWithMappingAsync(const QMap<QString, QString>& mapping,
        const QString& archivePath) = 0;
    virtual void ExtractToMemoryAsync(const QByteArray& data) = 0;
    virtual void ExtractToFSAsync(const QByteArray& data, const QString& filePath) = 0;
    virtual void ReadContentAsync(const QString& archivePath) = 0;

    virtual void Extract(const QString& archivePath, const QString& destination) = 0;
    virtual void ExtractFiles(const QStringList& names, const QString& archivePath,
        const QString& destination) = 0;
    virtual void ExtractFile(const QString& name, const QString& archivePath,
        const QString& destination) = 0;
    virtual void ExtractFilesWithMapping(const QMap<QString, QString>& mapping,
        const QString& archivePath) = 0;
    virtual void ExtractToMemory(const QByteArray& data) = 0;
    virtual void ExtractToFS(const QByteArray& data, const QString& filePath) = 0;
    virtual void ReadContent(const QString& archivePath) = 0;

    // Removes what the last extraction wrote.
    virtual void Rollback() = 0;
    // Paths written by the last extraction, or the entry names read by the last listing.
    virtual QStringList GetFilesList() = 0;
    virtual QByteArray GetMemoryContent() = 0;
    virtual ReturnCode GetStatus() = 0;
    virtual QString GetErrorMessage() = 0;
    // Sum of the entry sizes the headers declare; throws Core::CoreException.
    virtual qint64 GetUncompressedSize(const QString& archivePath) = 0;

public slots:
    // Asks a running background operation to stop; callable from any thread.
    virtual void Interrupt() = 0;

signals:
    void ProgressChanged(QString currentEntry, uint size);
    void Completed(TarvoInstaller::Core::ReturnCode status, QString errorMessage);
};

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

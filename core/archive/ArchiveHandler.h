#pragma once

// The libarchive-based IArchive. Three engines do the work: ExtractWithFilter (archive
// file to disk, entry by entry), ExtractFromMem (one compressed stream to memory and
// optionally a file) and List (entry names). Background forms run an engine on a detached
// thread; only then does it look at interruption, notify progress and emit Completed.

#include "core/archive/IArchive.h"

#include <QMutex>

#include <string>

namespace TarvoInstaller {
namespace Core {
namespace Archive {

class ArchiveHandler : public IArchive
{
    Q_OBJECT

public:
    ArchiveHandler();
    ~ArchiveHandler() override = default;

    void ExtractAsync(const QString& archivePath, const QString& destination) override;
    void ExtractFilesAsync(const QStringList& names, const QString& archivePath,
        const QString& destination) override;
    void ExtractFileAsync(const QString& name, const QString& archivePath,
        const QString& destination) override;
    void ExtractFilesWithMappingAsync(const QMap<QString, QString>& mapping,
        const QString& archivePath) override;
    void ExtractToMemoryAsync(const QByteArray& data) override;
    void ExtractToFSAsync(const QByteArray& data, const QString& filePath) override;
    void ReadContentAsync(const QString& archivePath) override;

    void Extract(const QString& archivePath, const QString& destination) override;
    void ExtractFiles(const QStringList& names, const QString& archivePath,
        const QString& destination) override;
    void ExtractFile(const QString& name, const QString& archivePath,
        const QString& destination) override;
    void ExtractFilesWithMapping(const QMap<QString, QString>& mapping,
        const QString& archivePath) override;
    void ExtractToMemory(const QByteArray& data) override;
    void ExtractToFS(const QByteArray& data, const QString& filePath) override;
    void ReadContent(const QString& archivePath) override;

    void Rollback() override;
    QStringList GetFilesList() override;
    QByteArray GetMemoryContent() override;
    ReturnCode GetStatus() override;
    QString GetErrorMessage() override;
    qint64 GetUncompressedSize(const QString& archivePath) override;

public slots:
    void Interrupt() override;

private:
    void Clear();
    bool createDestinationDirectory(const QString& destination);
    void ProgressNotify(const QString& path, unsigned size);
    bool isInterrupted();
    void ResetInterrupt();
    void SetFilesList(const QStringList& files);
    void setMemoryContent(const std::string& content);

    // filter: entry name -> target path (empty: below destination); consumed.
    void ExtractWithFilter(QMap<QString, QString> filter, const QString& archivePath,
        const QString& destination, bool background);
    void ExtractFromMem(const QByteArray& data, const QString& filePath, bool background);
    void List(const QString& archivePath, bool background);

    // Writes one entry (its links are checked by links); false when it is a link the
    // library passed over.
    bool ExtractEntry(class ArchiveIterator& iterator, class LinkGuard& links, const QString& name,
        const QString& target, QStringList& extracted);
    // Notes the folders that writing an entry at target makes (its missing parents, and
    // target itself for a folder), so that a rollback removes those and no other.
    void NoteFoldersMadeFor(const QString& target, bool folder);
    QStringList GetCreatedFolders();

    ReturnCode status = Success;
    QString errorMessage;
    QString destination;
    QByteArray memoryContent;
    QStringList filesList;
    // Folders the last extraction made, guarded by the file-list lock.
    QStringList createdFolders;
    bool interrupted = false;
    QMutex progressLock;
    QMutex interruptionLock;
    QMutex memoryLock;
    QMutex filesListLock;
};

} // namespace Archive
} // namespace Core
} // namespace TarvoInstaller

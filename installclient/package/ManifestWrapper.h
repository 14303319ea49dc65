#pragma once

// The holder of one component manifest: its file, its integrity data, the manifest once
// loaded and the receiver that fetches the file when it is missing.

#include "installclient/package/IFileReceiver.h"
#include "installclient/package/ManifestIntegrityData.h"
#include "installclient/package/SignedFileSize.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

template <class T> class ManifestWrapper
{
public:
    ManifestWrapper(const ManifestIntegrityData& integrity, const SignedFileSize& size)
        : path(QFileInfo(integrity.manifestPath).absoluteFilePath())
        , directory(QFileInfo(integrity.manifestPath).absolutePath())
        , size(size)
        , integrity(integrity)
    {
    }

    const QString& GetPath() const { return path; }
    const QString& GetDirectory() const { return directory; }
    const SignedFileSize& GetSize() const { return size; }
    const ManifestIntegrityData& GetIntegrityData() const { return integrity; }

    T* GetManifest() const { return manifest.get(); }
    void SetManifest(std::unique_ptr<T> loaded) { manifest = std::move(loaded); }

    // Not owned; may be null.
    IFileReceiver* GetFileReceiver() const { return receiver; }
    void SetFileReceiver(IFileReceiver* value) { receiver = value; }

private:
    QString path;
    QString directory;
    SignedFileSize size;
    std::unique_ptr<T> manifest;
    ManifestIntegrityData integrity;
    IFileReceiver* receiver = nullptr;
};

} // namespace InstallClient
} // namespace TarvoInstaller

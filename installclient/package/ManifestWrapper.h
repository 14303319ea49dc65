#pragma once

// Holders of one manifest file that load the manifest on first use and then hand out the
// same object. UnsafeManifestWrapper reads without checks (files the installer writes
// itself); ManifestWrapper fetches the file through its receiver when it has one, verifies
// it by its expected checksums or, when none are given, by its detached signature, and
// only then parses it. A failed load keeps nothing, so the next call starts again.

#include "installclient/package/IFileReceiver.h"
#include "installclient/package/ManifestIntegrityData.h"
#include "installclient/package/SignedFileSize.h"

#include <QString>

#include <memory>

namespace TarvoInstaller {
namespace InstallClient {

template <class T> class UnsafeManifestWrapper
{
public:
    UnsafeManifestWrapper(const QString& path, const SignedFileSize& sizes);
    UnsafeManifestWrapper(const UnsafeManifestWrapper&) = delete;
    UnsafeManifestWrapper& operator=(const UnsafeManifestWrapper&) = delete;

    // Parses the file on the first call; logs and rethrows a Core::CoreException.
    T* GetManifest();
    // The manifest loaded so far, or null; never touches the file.
    T* GetLoadedManifest() const { return m_manifest.get(); }

    const QString& GetPath() const { return m_path; }
    const QString& GetDirectory() const { return m_directory; }
    const SignedFileSize& GetSize() const { return m_sizes; }

protected:
    T* Parse();

    QString m_path;
    QString m_directory;
    SignedFileSize m_sizes;
    std::unique_ptr<T> m_manifest;
};

template <class T> class ManifestWrapper : public UnsafeManifestWrapper<T>
{
public:
    ManifestWrapper(const ManifestIntegrityData& integrity, const SignedFileSize& sizes);

    // The checked load: fetch (signature file first) when a receiver is set, verify by
    // checksums or else by signature, parse. Logs and rethrows a Core::CoreException.
    T* GetManifest();
    // Signature check only, never a fetch: for places where nothing may be downloaded.
    T* GetOfflineManifest();

    const ManifestIntegrityData& GetIntegrityData() const { return m_integrityData; }
    void SetIntegrityData(const ManifestIntegrityData& integrity) { m_integrityData = integrity; }
    // Not owned; may be null.
    IFileReceiver* GetFileReceiver() const { return m_fileReceiver; }
    void SetFileReceiver(IFileReceiver* receiver) { m_fileReceiver = receiver; }

private:
    void Fetch() const;
    void VerifyChecksums() const;
    void VerifySignature() const;

    ManifestIntegrityData m_integrityData;
    IFileReceiver* m_fileReceiver = nullptr;
};

} // namespace InstallClient
} // namespace TarvoInstaller

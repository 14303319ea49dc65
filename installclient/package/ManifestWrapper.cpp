/*
 * Loads manifests lazily and caches the parsed object in its holder. In the checked holder, a
 * first GetManifest call runs fetch, verification and parsing in that order, and an exception from
 * one step keeps the later ones from running. Both holders parse through the same Parse method and
 * wrap the load in Logged, so failures are reported alike. Returned pointers belong to the holder
 * and are valid only while it lives.
 */
#include "installclient/package/ManifestWrapper.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/utils/DataIntegrity.h"
#include "core/utils/Signature.h"
#include "datamodel/ChannelManifest.h"
#include "datamodel/ContentManifest.h"
#include "datamodel/DownloadConfigurationManifest.h"
#include "datamodel/PackageManifest.h"
#include "datamodel/StateManifest.h"
#include "datamodel/UnifiedPackageManifest.h"
#include "installclient/package/PackageTexts.h"
#include "manifestloader/ChannelManifestReader.h"
#include "manifestloader/ContentManifestReader.h"
#include "manifestloader/DownloadConfigurationManifestReader.h"
#include "manifestloader/ManifestLoader.h"
#include "manifestloader/PackageManifestReader.h"
#include "manifestloader/StateManifestReader.h"
#include "manifestloader/UnifiedPackageManifestReader.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

// Logs the holder's warning for a failed load and passes the exception on.
template <class Load> auto Logged(const QString& path, Load load) -> decltype(load())
{
    // Only Core::CoreException is logged; other exception types pass through without a warning.
    // The bare throw rethrows the original object, so callers can still catch the more specific
    // type.
    try
    {
        return load();
    }
    catch (const Core::CoreException& e)
    {
        Core::Log::LogWarning(
            QString::fromLatin1(Texts::manifestLoadWarning).arg(path, e.GetReason()));
        throw;
    }
}

} // namespace

// Path and folder are made absolute once, so a later change of the working directory does not
// affect loading.
template <class T>
UnsafeManifestWrapper<T>::UnsafeManifestWrapper(const QString& path, const SignedFileSize& sizes)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_directory(QFileInfo(path).absolutePath())
    , m_sizes(sizes)
{
}

template <class T> T* UnsafeManifestWrapper<T>::Parse()
{
    // The member is assigned only after FromFile returns. If it throws, m_manifest stays null and
    // the next call tries again.
    m_manifest = ManifestLoader::FromFile<T>(m_path);
    return m_manifest.get();
}

template <class T> T* UnsafeManifestWrapper<T>::GetManifest()
{
    if (m_manifest)
        return m_manifest.get();
    return Logged(m_path, [this] { return Parse(); });
}

template <class T>
ManifestWrapper<T>::ManifestWrapper(const ManifestIntegrityData& integrity,
    const SignedFileSize& sizes)
    : UnsafeManifestWrapper<T>(integrity.manifestPath, sizes)
    , m_integrityData(integrity)
{
}

template <class T> void ManifestWrapper<T>::Fetch() const
{
    const QString& path = this->m_path;
    const ManifestIntegrityData& data = m_integrityData;
    // The signature is fetched only when both its URL and its checksums are given. If either is
    // missing, this step is skipped without an error and the manifest itself is still fetched.
    if (!data.signatureUrl.isEmpty() && !data.signatureCheckSums.isEmpty()
        && !m_fileReceiver->ReceiveFile(Core::Utils::Signature::GetFileName(path),
            data.signatureUrl, data.signatureCheckSums))
        throw Core::CoreException(QString::fromLatin1(Texts::holderSignatureNotReceived).arg(path));
    if (!m_fileReceiver->ReceiveFile(path, data.manifestUrl, data.manifestCheckSums))
        throw Core::CoreException(QString::fromLatin1(Texts::holderManifestNotReceived).arg(path));
}

template <class T> void ManifestWrapper<T>::VerifyChecksums() const
{
    const QString& path = this->m_path;
    Core::Log::LogMessage(QString::fromLatin1(Texts::holderVerifyingChecksum).arg(path));
    if (!Core::Utils::VerifyFileChecksum(path, m_integrityData.manifestCheckSums))
        throw Core::ChecksumException(
            QString::fromLatin1(Texts::holderChecksumIncorrect).arg(path));
}

template <class T> void ManifestWrapper<T>::VerifySignature() const
{
    const QString& path = this->m_path;
    Core::Log::LogMessage(QString::fromLatin1(Texts::holderCheckingSignature).arg(path));
    if (!Core::Utils::Signature::Verify(path, nullptr))
        throw Core::SignatureException(
            QString::fromLatin1(Texts::holderSignatureIncorrect).arg(path));
}

// This hides the base method rather than overriding it, since neither is virtual. A call through a
// base reference would run the unchecked load, so callers must use the derived type.
template <class T> T* ManifestWrapper<T>::GetManifest()
{
    // A cached manifest is returned without new checks, so changing the integrity data or the
    // receiver after a load has no effect on it.
    if (this->m_manifest)
        return this->m_manifest.get();
    return Logged(this->m_path, [this] {
        if (m_fileReceiver)
            Fetch();
        // Checksums take precedence: when the list is not empty, the signature is not checked
        // here. Verification has to stay between Fetch and Parse, so that it covers the file just
        // received and nothing is parsed before it.
        if (!m_integrityData.manifestCheckSums.isEmpty())
            VerifyChecksums();
        else
            VerifySignature();
        return this->Parse();
    });
}

template <class T> T* ManifestWrapper<T>::GetOfflineManifest()
{
    // The cache is shared with GetManifest, so whichever method loads first decides which checks
    // the manifest went through.
    if (this->m_manifest)
        return this->m_manifest.get();
    return Logged(this->m_path, [this] {
        VerifySignature();
        return this->Parse();
    });
}

// The template bodies live in this source file, so other units can link only against the types
// listed here. A new manifest type needs its own line, and one under ManifestWrapper as well if it
// is to be loaded with checks.
template class UnsafeManifestWrapper<DataModel::StateManifest>;
template class UnsafeManifestWrapper<DataModel::DownloadConfigurationManifest>;
template class UnsafeManifestWrapper<DataModel::PackageManifest>;
template class UnsafeManifestWrapper<DataModel::ContentManifest>;
template class UnsafeManifestWrapper<DataModel::UnifiedPackageManifest>;
template class UnsafeManifestWrapper<DataModel::ChannelManifest>;
template class ManifestWrapper<DataModel::PackageManifest>;
template class ManifestWrapper<DataModel::ContentManifest>;
template class ManifestWrapper<DataModel::UnifiedPackageManifest>;
template class ManifestWrapper<DataModel::ChannelManifest>;

} // namespace InstallClient
} // namespace TarvoInstaller

/*
 * Reads or accepts the bytes of an OpenPGP public key, parses them and keeps the resulting
 * certificate. The loading and creating methods all end in Store, which parses outside the lock
 * and takes it only to record the result. The mutex is not recursive, so no method may call
 * another locking method while holding it; LoadPgpPublicKey, for one, gets its copy of the path
 * and the lock is free again before Store needs it.
 */
#include "blocks/SignClient/CertificateManager.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/PgpCertificate.h"
#include "blocks/SignClient/PgpMessage.h"

namespace {

void CheckFormat(soapWrap::CertificateFileFormat format)
{
    if (format != soapWrap::PgpPublicKey)
        throw NotImplementedException("Not implemented certificate format");
}

} // namespace

CertificateManager::CertificateManager() = default;

// Defined here because destroying m_owned needs the complete PgpCertificate, which the header only
// declares.
CertificateManager::~CertificateManager() = default;

void CertificateManager::SetPgpPublicKeyFilePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pgpPublicKeyFilePath = path;
}

std::string CertificateManager::GetPgpPublicKeyFilePath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pgpPublicKeyFilePath;
}

PgpCertificate* CertificateManager::LoadPgpPublicKey()
{
    const std::vector<char> bytes = ReadWholeFile(GetPgpPublicKeyFilePath());
    return Store(bytes.data(), bytes.size(), soapWrap::PgpPublicKey);
}

Certificate* CertificateManager::LoadCertificateFromFile(const std::string& path,
    soapWrap::CertificateFileFormat format)
{
    const std::vector<char> bytes = ReadWholeFile(path);
    CheckFormat(format);
    return Store(bytes.data(), bytes.size(), format);
}

Certificate* CertificateManager::CreateCertificate(const char* bytes, unsigned long long length,
    soapWrap::CertificateFileFormat format)
{
    CheckFormat(format);
    if (!bytes && length > 0)
        throw ArgumentException("CertificateManager::CreateCertificate does not allow NULL data");
    return Store(bytes, static_cast<unsigned long>(length), format);
}

Certificate* CertificateManager::GetCertificate(soapWrap::CertificateFileFormat format) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_certificates.find(format);
    return found == m_certificates.end() ? nullptr : found->second;
}

void CertificateManager::ReleaseCertificates()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The map holds plain pointers into m_owned, so both are emptied under one lock;
    // GetCertificate can then never find a released certificate.
    m_certificates.clear();
    m_owned.clear();
}

// The whole file, or an exception: a file that ends before its size is refused rather
// than parsed from bytes that were never read.
std::vector<char> CertificateManager::ReadWholeFile(const std::string& path)
{
    FileHelper file(path);
    const std::uint64_t size = FileHelper::GetSize(file.GetName());
    std::vector<char> bytes(static_cast<std::size_t>(size));
    unsigned long done = 0;
    // A read may deliver less than was asked, so the loop goes on from done. Zero bytes before the
    // end must throw, or the loop would never finish; an empty file skips the loop and gives an
    // empty vector.
    while (done < bytes.size())
    {
        const unsigned long got = file.Read(bytes.data() + done, done, bytes.size() - done);
        if (got == 0)
            throw FileIoException("Can't read: " + path);
        done += got;
    }
    return bytes;
}

Certificate* CertificateManager::Store(const char* bytes, unsigned long length,
    soapWrap::CertificateFileFormat format)
{
    // The message copies what it keeps; the certificate owns the message, also when
    // its construction throws.
    std::unique_ptr<PgpMessage> message(new PgpMessage(bytes, length));
    std::unique_ptr<Certificate> certificate(new PgpCertificate(message.release()));
    std::lock_guard<std::mutex> lock(m_mutex);
    // Ownership is recorded before the map entry, so the map never points to a certificate without
    // an owner. When the vector grows it moves the unique_ptrs, not the certificates, and pointers
    // handed out earlier stay valid.
    m_owned.push_back(std::move(certificate));
    m_certificates[format] = m_owned.back().get();
    return m_owned.back().get();
}

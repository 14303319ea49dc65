#pragma once

// Turns certificate files or bytes into certificate objects, keeps the latest one per
// format and remembers where the OpenPGP public key file lies. Used by the OpenPGP
// verification paths: the entry points store the key path, the signature check loads
// the key.
//
// Certificates are owned by the manager: a load or create replaces the map entry of its
// format, but every certificate handed out stays valid until ReleaseCertificates or the
// manager's destruction.
// Members are guarded by one lock, so the manager may be used from several threads; the
// key path is process-wide, so concurrent checks against different keys must not
// overlap.

#include "blocks/SignClient/Singleton.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class PgpCertificate;
class PgpMessage;

namespace soapWrap {

struct Binary;

// The format of a certificate; only PgpPublicKey is acted on.
enum CertificateFileFormat : int
{
    X509Der = 0,
    X509Pem = 1,
    PgpPublicKey = 2
};

} // namespace soapWrap

// The manager's certificates are OpenPGP public keys.
using Certificate = PgpCertificate;

class CertificateManager : public Singleton<CertificateManager>
{
public:
    CertificateManager();
    ~CertificateManager() override;

    void SetPgpPublicKeyFilePath(const std::string& path);
    std::string GetPgpPublicKeyFilePath() const;

    // Reads the stored key path again on every call and returns a new certificate.
    PgpCertificate* LoadPgpPublicKey();
    // The file is read in full first, so file errors come before the format error
    // (NotImplementedException "Not implemented certificate format" unless format 2).
    Certificate* LoadCertificateFromFile(const std::string& path,
        soapWrap::CertificateFileFormat format);
    // The bytes are not kept; the caller may release them afterwards.
    Certificate* CreateCertificate(const char* bytes, unsigned long long length,
        soapWrap::CertificateFileFormat format);

    // The certificate most recently created for the format, or null.
    Certificate* GetCertificate(soapWrap::CertificateFileFormat format) const;
    // Releases every certificate created so far (the key is read again on every check,
    // so each check would otherwise leave one behind); pointers handed out before become
    // invalid. The entry points call it when a check has ended.
    void ReleaseCertificates();

private:
    static std::vector<char> ReadWholeFile(const std::string& path);
    Certificate* Store(const char* bytes, unsigned long length,
        soapWrap::CertificateFileFormat format);

    mutable std::mutex m_mutex;
    std::string m_pgpPublicKeyFilePath;
    std::map<soapWrap::CertificateFileFormat, Certificate*> m_certificates;
    std::map<soapWrap::CertificateFileFormat, soapWrap::Binary*>
        m_binaries; // filled by no operation
    std::vector<std::unique_ptr<Certificate>> m_owned;
};

#include "blocks/SignClient/sv_lib.h"

#include "blocks/SignClient/CertificateManager.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/LinuxDetachedSigner.h"
#include "blocks/SignClient/PgpClearTextSigner.h"
#include "blocks/SignClient/PgpClearTextSignerCreator.h"
#include "blocks/SignClient/Pkcs7Validator.h"
#include "blocks/SignClient/RpmSignerCreator.h"
#include "blocks/SignClient/Signer.h"

#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// Runs one entry point's work; no exception leaves it. Failures become status 5 with
// the "Could not verify" text, or a null text when even that cannot be built.
template <typename Work>
VerificationResult Guarded(const char* file, const char* signatureFile, const char* publicKeyFile,
    Work work)
{
    try
    {
        try
        {
            return work();
        }
        catch (const std::exception& e)
        {
            return response(e, Text(file), Text(signatureFile), Text(publicKeyFile));
        }
        catch (...)
        {
            return response(std::runtime_error("Unknown exception"), Text(file),
                Text(signatureFile), Text(publicKeyFile));
        }
    }
    catch (...)
    {
        return VerificationResult{ static_cast<int>(VerificationStatus::Error), nullptr };
    }
}

// The OpenPGP checks read their key through the certificate manager's one key path, so
// a check sets the path and verifies under this lock: a concurrent check with another
// key cannot swap the key in between.
std::mutex& PgpKeyPathLock()
{
    static std::mutex lock;
    return lock;
}

// Holds the key lock for one OpenPGP check, with the key path set; when the check ends
// the key objects it loaded are released (nothing refers to them any more).
class PgpCheckScope
{
public:
    explicit PgpCheckScope(const std::string& keyFile)
        : m_lock(PgpKeyPathLock())
        , m_manager(CertificateManager::GetInstance())
    {
        m_manager->SetPgpPublicKeyFilePath(keyFile);
    }
    ~PgpCheckScope() { m_manager->ReleaseCertificates(); }
    PgpCheckScope(const PgpCheckScope&) = delete;
    PgpCheckScope& operator=(const PgpCheckScope&) = delete;

private:
    std::lock_guard<std::mutex> m_lock;
    CertificateManager* m_manager;
};

// The signer creators in the order they are asked: RPM packages first, then clear-signed
// OpenPGP text (which accepts any text file).
std::vector<std::shared_ptr<SignerCreator>> SignerCreators()
{
    return { std::make_shared<RpmSignerCreator>(), std::make_shared<PgpClearTextSignerCreator>() };
}

} // namespace

extern "C" {

VerificationResult verify_detached_x509(const char* file, const char* signatureFile,
    bool checkChain)
{
    return Guarded(file, signatureFile, nullptr, [&]() {
        const std::string fileName = Text(file);
        const std::string signatureName = Text(signatureFile);
        LinuxDetachedSigner signer;
        signer.SetInputFile(new FileHelper(fileName));
        signer.SetSignatureFilename(signatureName);
        std::string detail;
        const ProcessingResult result = signer.Process(true, false, false, checkChain, detail);
        return response(result, detail, fileName, signatureName, std::string());
    });
}

VerificationResult verify(const char* file, const char* publicKeyFile)
{
    return Guarded(file, nullptr, publicKeyFile, [&]() {
        const std::string fileName = Text(file);
        const std::string keyName = Text(publicKeyFile);
        std::unique_ptr<FileHelper> input(new FileHelper(fileName));
        const PgpCheckScope scope(keyName);
        for (const std::shared_ptr<SignerCreator>& creator : SignerCreators())
        {
            if (!creator->IsMe(input.get()))
                continue;
            const std::unique_ptr<Signer> signer(creator->GetSigner(0));
            if (!signer)
                throw InternalErrorException("Signer creator returned no signer");
            signer->SetInputFile(input.release());
            std::string detail;
            const ProcessingResult result = signer->Process(true, false, false, detail);
            return response(result, detail, fileName, std::string(), keyName);
        }
        return response(VerificationStatus::UnknownFormat, fileName + " has unknown file format.");
    });
}

VerificationResult verify_detached(const char* file, const char* signatureFile,
    const char* publicKeyFile)
{
    return Guarded(file, signatureFile, publicKeyFile, [&]() {
        const std::string fileName = Text(file);
        const std::string signatureName = Text(signatureFile);
        const std::string keyName = Text(publicKeyFile);
        const PgpCheckScope scope(keyName);
        const ProcessingResult result =
            PgpClearTextSigner::VerifyDetachedSignature(fileName, signatureName);
        return response(result, std::string(), fileName, signatureName, keyName);
    });
}

int addCA(const char* pemCertificate, std::string& errorText)
{
    try
    {
        pkcs7internal::Pkcs7Validator::AddCA(pemCertificate);
        return 1;
    }
    catch (const std::exception& e)
    {
        try
        {
            errorText = e.what();
        }
        catch (...)
        {
        }
        return 0;
    }
    catch (...)
    {
        return 0;
    }
}

} // extern "C"

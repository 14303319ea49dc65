#include "blocks/SignClient/sv_lib.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/LinuxDetachedSigner.h"
#include "blocks/SignClient/Pkcs7Validator.h"

#include <memory>
#include <new>
#include <stdexcept>

namespace {

std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// Runs one entry point's work; no exception leaves it. Failures become status 5 with
// the "Could not verify" text, or a null text when even that cannot be built.
template <typename Work>
VerificationResult Guarded(const char* file, const char* signatureFile, const char* publicKeyFile, Work work)
{
    try {
        try {
            return work();
        } catch (const std::exception& e) {
            return response(e, Text(file), Text(signatureFile), Text(publicKeyFile));
        } catch (...) {
            return response(std::runtime_error("Unknown exception"), Text(file), Text(signatureFile),
                            Text(publicKeyFile));
        }
    } catch (...) {
        return VerificationResult{static_cast<int>(VerificationStatus::Error), nullptr};
    }
}

} // namespace

extern "C" {

VerificationResult verify_detached_x509(const char* file, const char* signatureFile, bool checkChain)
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
        // Opened as the signers would, so a missing file reads as such.
        const std::unique_ptr<FileHelper> input(new FileHelper(fileName));
        // No signer of this build recognises a file with an embedded OpenPGP signature.
        return response(VerificationStatus::UnknownFormat,
                        fileName + " has unknown file format. RPM and OpenPGP signatures are not supported by this build.");
    });
}

VerificationResult verify_detached(const char* file, const char* signatureFile, const char* publicKeyFile)
{
    return Guarded(file, signatureFile, publicKeyFile, [&]() -> VerificationResult {
        throw NotImplementedException("Detached OpenPGP signatures are not supported by this build");
    });
}

int addCA(const char* pemCertificate, std::string& errorText)
{
    try {
        pkcs7internal::Pkcs7Validator::AddCA(pemCertificate);
        return 1;
    } catch (const std::exception& e) {
        try {
            errorText = e.what();
        } catch (...) {
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

} // extern "C"

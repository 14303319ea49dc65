/*
 * Builds the status and text record that callers receive. The overloads for a processing outcome
 * and for an exception compose a message and pass it to the overload taking a status, which copies
 * it to the heap.
 */
#include "blocks/SignClient/VerificationResult.h"

#include <cstdlib>
#include <cstring>

VerificationResult response(VerificationStatus status, const std::string& text)
{
    // The copy outlives the std::string and must come from malloc, because the C caller releases
    // it with free. The extra byte holds the terminator, so an empty text still yields a non-null
    // pointer.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy)
        return VerificationResult{ static_cast<int>(VerificationStatus::Error), nullptr };
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return VerificationResult{ static_cast<int>(status), copy };
}

VerificationResult response(ProcessingResult result, const std::string& detail,
    const std::string& file, const std::string& /*signatureFile*/,
    const std::string& /*publicKeyFile*/)
{
    // Mapped by name, never by casting, since the two enumerations number their outcomes
    // differently.
    switch (result)
    {
    case ProcessingResult::NotSigned:
        return response(VerificationStatus::NotSigned, file + " is not signed.");
    case ProcessingResult::Signed:
        return response(VerificationStatus::Signed, file + " is signed.");
    case ProcessingResult::InvalidSignature:
        return response(VerificationStatus::InvalidSignature,
            file + " has invalid signature. " + detail);
    case ProcessingResult::InvalidHash:
        return response(VerificationStatus::InvalidHash, file + " has invalid hash. " + detail);
    case ProcessingResult::InvalidStructure:
        return response(VerificationStatus::InvalidStructure,
            file + " has invalid structure. " + detail);
    case ProcessingResult::InternalError:
        return response(VerificationStatus::Error,
            "Internal error occured while verifying " + file + ". " + detail);
    // Also takes values that match no enumerator, so a record is returned in any case.
    default:
        return response(VerificationStatus::Error,
            "Logic error occured while verifying " + file + ". " + detail);
    }
}

VerificationResult response(const std::exception& exception, const std::string& file,
    const std::string& signatureFile, const std::string& publicKeyFile)
{
    std::string text = "Could not verify " + file;
    // An empty name means that the input was not part of this check, and its clause is left out.
    if (!signatureFile.empty())
        text += " with signature " + signatureFile;
    if (!publicKeyFile.empty())
        text += " with public key " + publicKeyFile;
    text += ": ";
    text += exception.what();
    return response(VerificationStatus::Error, text);
}

#pragma once

// Result record of the library's C entry points, and the response functions that turn
// an outcome into it. They hold every result text of the entry points.

#include "blocks/SignClient/ProcessingResult.h"

#include <exception>
#include <string>

// What the caller of an entry point sees. Note the swap against ProcessingResult: a
// signed file is ProcessingResult 1 but VerificationStatus 0.
enum class VerificationStatus : int
{
    Signed = 0,
    NotSigned = 1,
    InvalidSignature = 2,
    InvalidHash = 3,
    InvalidStructure = 4,
    Error = 5,
    UnknownFormat = 6
};

// status: a VerificationStatus value. text: NUL-terminated, allocated with malloc; the
// caller releases it with free. Null only when that allocation failed (status 5 then).
struct VerificationResult
{
    int status;
    char* text;
};

VerificationResult response(ProcessingResult result, const std::string& detail,
    const std::string& file, const std::string& signatureFile, const std::string& publicKeyFile);
// Status 5: "Could not verify <file>[ with signature <s>][ with public key <k>]: <what>".
VerificationResult response(const std::exception& exception, const std::string& file,
    const std::string& signatureFile, const std::string& publicKeyFile);
VerificationResult response(VerificationStatus status, const std::string& text);

/*
 * Composes the text that the exception classes hand to their base constructors, and defines their
 * destructors.
 */
#include "blocks/SignClient/Exceptions.h"

std::string ComposeExceptionMessage(const char* prefix, const char* separator,
    const std::string& detail)
{
    std::string message = std::string(prefix) + separator + detail;
    // A std::string can carry NULs inside, while what() is read as a C string. Prefix "Out of
    // range", separator ": " and detail "ab", NUL, "cd" give "Out of range: ab".
    const std::string::size_type nul = message.find('\0');
    if (nul != std::string::npos)
        message.resize(nul);
    return message;
}

// Out-of-line destructors anchor each class's virtual table in this file.
ArgumentException::~ArgumentException() = default;
FileIoException::~FileIoException() = default;
// For the kinds derived from FileIoException the composition runs twice, inner prefix first:
// detail "x" becomes "File not found: x", then "File operation error: File not found: x".
FileNotFoundException::~FileNotFoundException() = default;
NotSupportedFileFormatException::~NotSupportedFileFormatException() = default;
InvalidFileStructureException::~InvalidFileStructureException() = default;
Pkcs7InnerException::~Pkcs7InnerException() = default;
Pkcs7NotSignedException::~Pkcs7NotSignedException() = default;
DigestMismatchException::~DigestMismatchException() = default;
OutOfRangeException::~OutOfRangeException() = default;
NotSupportedException::~NotSupportedException() = default;
InternalErrorException::~InternalErrorException() = default;
NotInitializedException::~NotInitializedException() = default;
NotImplementedException::~NotImplementedException() = default;
DataFormatException::~DataFormatException() = default;
StringConversionException::~StringConversionException() = default;
Base64OperationException::~Base64OperationException() = default;
DigestException::~DigestException() = default;
NotDefinedException::~NotDefinedException() = default;

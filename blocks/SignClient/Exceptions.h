#pragma once

// The signing library's exception family. Every message is the class prefix, its
// separator and the thrower's detail, cut at the first NUL. Thrown by value, caught by
// reference; copying an exception copies its message. The classes stand in the global
// namespace, apart from the installer's own exception family.

#include <stdexcept>
#include <string>

// Joins prefix, separator and detail and cuts the result at its first NUL character.
std::string ComposeExceptionMessage(const char* prefix, const char* separator,
    const std::string& detail);

#define SIGNCLIENT_EXCEPTION(Name, BaseClass, Prefix, Separator)                                   \
    class Name : public BaseClass                                                                  \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(const std::string& detail)                                                   \
            : BaseClass(ComposeExceptionMessage(Prefix, Separator, detail))                        \
        {                                                                                          \
        }                                                                                          \
        explicit Name(const char* detail)                                                          \
            : Name(std::string(detail ? detail : ""))                                              \
        {                                                                                          \
        }                                                                                          \
        ~Name() override;                                                                          \
    }

SIGNCLIENT_EXCEPTION(ArgumentException, std::runtime_error, "Invalid argument", ": ");
SIGNCLIENT_EXCEPTION(FileIoException, std::runtime_error, "File operation error", ": ");
// The three file kinds hand their own prefix and detail to FileIoException, so their
// message begins with "File operation error: ".
SIGNCLIENT_EXCEPTION(FileNotFoundException, FileIoException, "File not found", ": ");
SIGNCLIENT_EXCEPTION(NotSupportedFileFormatException, FileIoException,
    "File format is not supported", ": ");
SIGNCLIENT_EXCEPTION(InvalidFileStructureException, FileIoException,
    "Invalid structure of the file", ": ");
SIGNCLIENT_EXCEPTION(Pkcs7InnerException, std::runtime_error,
    "Error during processing PKCS7 structure", ": ");
SIGNCLIENT_EXCEPTION(Pkcs7NotSignedException, std::runtime_error, "PKCS7 object is not signed",
    ": ");
SIGNCLIENT_EXCEPTION(DigestMismatchException, std::runtime_error, "", "");
SIGNCLIENT_EXCEPTION(OutOfRangeException, std::runtime_error, "Out of range", ": ");
SIGNCLIENT_EXCEPTION(NotSupportedException, std::runtime_error, "", "");
SIGNCLIENT_EXCEPTION(InternalErrorException, std::runtime_error, "", "");
SIGNCLIENT_EXCEPTION(NotInitializedException, std::runtime_error, "Use of a non initialized object",
    ": ");
SIGNCLIENT_EXCEPTION(NotImplementedException, std::runtime_error, "Not implemented", ": ");
SIGNCLIENT_EXCEPTION(DataFormatException, std::runtime_error, "Invalid format of data", ": ");
SIGNCLIENT_EXCEPTION(StringConversionException, std::runtime_error, "String conversion failed",
    ": ");
SIGNCLIENT_EXCEPTION(Base64OperationException, std::runtime_error, "", "");
SIGNCLIENT_EXCEPTION(DigestException, std::runtime_error, "Digest calculation error", ": ");
SIGNCLIENT_EXCEPTION(NotDefinedException, std::runtime_error, "", "");

#undef SIGNCLIENT_EXCEPTION

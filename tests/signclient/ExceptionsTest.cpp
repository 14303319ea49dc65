/*
 * Checks the message text and the class relations of the signing library's exceptions. Row turns
 * each class into a table entry with two throwing functions, and AllClasses lists the entries. The
 * first test throws every entry with several kinds of detail and compares what() with prefix plus
 * detail, then sees which ones a FileIoException handler takes. The second test copies and assigns
 * exceptions to show that the text travels with the object.
 */
#include "blocks/SignClient/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One row per class: how to throw it from a detail, and the message's fixed part.
struct ExceptionCase
{
    const char* name;
    // The type-erased functions let rows for unrelated classes share one table. The two forms
    // reach separate constructors, which treat a null pointer differently from a string.
    std::function<void(const std::string&)> throwFromString;
    std::function<void(const char*)> throwFromChars;
    // For a nested kind this holds the whole chain, so FileNotFoundException with detail "x" reads
    // "File operation error: File not found: x".
    std::string prefix;
    bool isFileIo;
};

// E must be constructible from both a std::string and a character pointer, or the row does not
// compile.
template <typename E> ExceptionCase Row(const char* name, const std::string& prefix, bool isFileIo)
{
    return { name, [](const std::string& d) { throw E(d); }, [](const char* d) { throw E(d); },
        prefix, isFileIo };
}

const std::string kFile = "File operation error: ";

// A new exception class is covered only once it has a row here. Rows with an empty prefix expect
// the detail alone as the message.
std::vector<ExceptionCase> AllClasses()
{
    return {
        Row<ArgumentException>("ArgumentException", "Invalid argument: ", false),
        Row<FileIoException>("FileIoException", kFile, true),
        Row<FileNotFoundException>("FileNotFoundException", kFile + "File not found: ", true),
        Row<NotSupportedFileFormatException>("NotSupportedFileFormatException",
            kFile + "File format is not supported: ", true),
        Row<InvalidFileStructureException>("InvalidFileStructureException",
            kFile + "Invalid structure of the file: ", true),
        Row<Pkcs7InnerException>("Pkcs7InnerException",
            "Error during processing PKCS7 structure: ", false),
        Row<Pkcs7NotSignedException>("Pkcs7NotSignedException",
            "PKCS7 object is not signed: ", false),
        Row<DigestMismatchException>("DigestMismatchException", "", false),
        Row<OutOfRangeException>("OutOfRangeException", "Out of range: ", false),
        Row<NotSupportedException>("NotSupportedException", "", false),
        Row<InternalErrorException>("InternalErrorException", "", false),
        Row<NotInitializedException>("NotInitializedException",
            "Use of a non initialized object: ", false),
        Row<NotImplementedException>("NotImplementedException", "Not implemented: ", false),
        Row<DataFormatException>("DataFormatException", "Invalid format of data: ", false),
        Row<StringConversionException>("StringConversionException",
            "String conversion failed: ", false),
        Row<Base64OperationException>("Base64OperationException", "", false),
        Row<DigestException>("DigestException", "Digest calculation error: ", false),
        Row<NotDefinedException>("NotDefinedException", "", false),
    };
}

} // namespace

TEST(ExceptionsTest, MessagesAreThePrefixAndTheDetail)
{
    for (const ExceptionCase& c : AllClasses())
    {
        SCOPED_TRACE(c.name);
        // The empty detail shows that the prefix is kept as it is, including its trailing colon
        // and space.
        for (const std::string detail : { "Cannot read pkcs7 data", "" })
        {
            // Catching std::runtime_error also checks the base class: an exception outside that
            // hierarchy would escape the handler and fail the test.
            try
            {
                c.throwFromString(detail);
                ADD_FAILURE() << "nothing thrown";
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_EQ(std::string(e.what()), c.prefix + detail);
            }
            try
            {
                c.throwFromChars(detail.c_str());
                ADD_FAILURE() << "nothing thrown";
            }
            catch (const std::runtime_error& e)
            {
                EXPECT_EQ(std::string(e.what()), c.prefix + detail);
            }
        }
        // A null character string is an empty detail; a NUL inside a detail cuts it.
        try
        {
            c.throwFromChars(nullptr);
        }
        catch (const std::exception& e)
        {
            EXPECT_EQ(std::string(e.what()), c.prefix);
        }
        try
        {
            // The length 9 counts "kept", the NUL and "lost". Without it the std::string
            // constructor would already stop at the NUL, and the exception would never see the
            // rest.
            c.throwFromString(std::string("kept\0lost", 9));
        }
        catch (const std::exception& e)
        {
            EXPECT_EQ(std::string(e.what()), c.prefix + "kept");
        }
        // The file kinds are caught as FileIoException, the others are not.
        bool caughtAsFileIo = false;
        // The order of the handlers decides the result, since the first that matches runs.
        // FileIoException has to come before std::exception, or the flag would never be set.
        try
        {
            c.throwFromString("x");
        }
        catch (const FileIoException&)
        {
            caughtAsFileIo = true;
        }
        catch (const std::exception&)
        {
        }
        EXPECT_EQ(caughtAsFileIo, c.isFileIo);
    }
}

TEST(ExceptionsTest, CopiesKeepTheWholeMessage)
{
    try
    {
        // Thrown as the derived class and caught as its base, so copying the caught reference
        // produces a plain FileIoException.
        throw FileNotFoundException("x");
    }
    catch (const FileIoException& caught)
    {
        const FileIoException copy(caught); // a sliced copy keeps the whole message
        // The derived prefix survives although the derived part is gone, so the full text must lie
        // in what the base class copies.
        EXPECT_STREQ(copy.what(), "File operation error: File not found: x");
        const FileIoException again(copy);
        EXPECT_STREQ(again.what(), copy.what());
    }
    const NotImplementedException original("Signature::Verify method is not implemented");
    NotImplementedException assigned("");
    // Assignment must replace the old text, which was the bare prefix, and not append to it.
    assigned = original;
    EXPECT_STREQ(assigned.what(), "Not implemented: Signature::Verify method is not implemented");
}

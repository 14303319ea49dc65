/*
 * Declares the exception classes that carry a readable reason, arranged as a tree under
 * CoreException so that a handler can choose how broadly it catches. The subclasses declare the
 * same set of members: a constructor, a copy constructor, a destructor, raise() and clone(). A new
 * class needs its own raise() and clone(), or it will arrive in the waiting thread as its base.
 * Handlers for a subclass must stand before those for its base, because the first match wins.
 */
#pragma once

// The installer's one exception family. Every member derives from QException, so an
// exception thrown inside a QtConcurrent task reaches the waiting thread with its
// dynamic type and reason intact (QFuture stores clone() and calls raise()).

#include <QException>
#include <QString>

namespace TarvoInstaller {
namespace Core {

// Holds the reason for the whole family. Catch it by reference: catching by value would slice a
// subclass and lose its overrides.
class CoreException : public QException
{
public:
    explicit CoreException(QString const& reason);
    // Needed by both transport steps, since a throw copies the object and clone() copy-constructs
    // it. Any field added to a class here must therefore be copyable.
    CoreException(CoreException const& other) = default;
    // Defined in the .cpp file, which with GCC and Clang also places the class's virtual table and
    // type information there.
    ~CoreException() override;

    // what() is deliberately not overridden: it returns the standard library's generic
    // text; the reason is read through GetReason().
    void raise() const override;
    // Returns a new heap object owned by the caller. The return type stays QException* in the
    // subclasses, so the exact type is visible only through the dynamic type.
    QException* clone() const override;
    // Returns by value, so the text stays valid after the exception is gone; QString shares its
    // data, which keeps the copy cheap.
    virtual QString GetReason() const;

private:
    // Set once by the constructor, with no setter.
    QString m_reason;
};

// Unrelated to std::invalid_argument; of the standard types, a handler for std::exception catches
// it, through QException.
class ArgumentException : public CoreException
{
public:
    explicit ArgumentException(QString const& reason);
    ArgumentException(ArgumentException const& other) = default;
    ~ArgumentException() override;
    void raise() const override;
    QException* clone() const override;
};

class InvalidOperationException : public CoreException
{
public:
    explicit InvalidOperationException(QString const& reason);
    InvalidOperationException(InvalidOperationException const& other) = default;
    ~InvalidOperationException() override;
    void raise() const override;
    QException* clone() const override;
};

class RebootRequiredException : public CoreException
{
public:
    explicit RebootRequiredException(QString const& reason);
    RebootRequiredException(RebootRequiredException const& other) = default;
    ~RebootRequiredException() override;
    void raise() const override;
    QException* clone() const override;
};

// Not a std::logic_error, so a handler for that type does not catch it.
class LogicErrorException : public CoreException
{
public:
    explicit LogicErrorException(QString const& reason);
    LogicErrorException(LogicErrorException const& other) = default;
    ~LogicErrorException() override;
    void raise() const override;
    QException* clone() const override;
};

// Carries only the reason text; an index has to be written into that text by the thrower.
class IndexOutOfRangeException : public CoreException
{
public:
    explicit IndexOutOfRangeException(QString const& reason);
    IndexOutOfRangeException(IndexOutOfRangeException const& other) = default;
    ~IndexOutOfRangeException() override;
    void raise() const override;
    QException* clone() const override;
};

class IDEIntegrationErrorException : public CoreException
{
public:
    explicit IDEIntegrationErrorException(QString const& reason);
    IDEIntegrationErrorException(IDEIntegrationErrorException const& other) = default;
    ~IDEIntegrationErrorException() override;
    void raise() const override;
    QException* clone() const override;
};

class MalformedPackageException : public CoreException
{
public:
    explicit MalformedPackageException(QString const& reason);
    MalformedPackageException(MalformedPackageException const& other) = default;
    ~MalformedPackageException() override;
    void raise() const override;
    QException* clone() const override;
};

class UnsatisfiedDependencyException : public CoreException
{
public:
    explicit UnsatisfiedDependencyException(QString const& reason);
    UnsatisfiedDependencyException(UnsatisfiedDependencyException const& other) = default;
    ~UnsatisfiedDependencyException() override;
    void raise() const override;
    QException* clone() const override;
};

// Thrown only as one of its subclasses: SignatureException or ChecksumException.
class DataIntegrityViolationException : public CoreException
{
public:
    explicit DataIntegrityViolationException(QString const& reason);
    DataIntegrityViolationException(DataIntegrityViolationException const& other) = default;
    ~DataIntegrityViolationException() override;
    void raise() const override;
    QException* clone() const override;
};

// A handler for DataIntegrityViolationException takes this and ChecksumException alike; name the
// subclass to tell them apart.
class SignatureException : public DataIntegrityViolationException
{
public:
    explicit SignatureException(QString const& reason);
    SignatureException(SignatureException const& other) = default;
    ~SignatureException() override;
    void raise() const override;
    QException* clone() const override;
};

// A sibling of SignatureException, so neither handler catches the other's type.
class ChecksumException : public DataIntegrityViolationException
{
public:
    explicit ChecksumException(QString const& reason);
    ChecksumException(ChecksumException const& other) = default;
    ~ChecksumException() override;
    void raise() const override;
    QException* clone() const override;
};

namespace IO {

// Lives in the nested IO namespace but is still caught as a CoreException. Its handler also takes
// FileNotFoundException.
class IOException : public CoreException
{
public:
    explicit IOException(QString const& reason);
    IOException(IOException const& other) = default;
    ~IOException() override;
    void raise() const override;
    QException* clone() const override;
};

// The one subclass with data of its own, which is why its members are not generated by the macro.
class FileNotFoundException : public IOException
{
public:
    // The path is kept apart from the reason and is not added to it; a thrower who wants it in the
    // message must put it there.
    FileNotFoundException(QString const& reason, QString const& file);
    FileNotFoundException(FileNotFoundException const& other) = default;
    ~FileNotFoundException() override;
    void raise() const override;
    QException* clone() const override;
    // The path that was not found.
    virtual QString GetFile() const;

private:
    // Reached only through GetFile(), so a handler that catches the IOException base has no access
    // to it without a cast.
    QString m_file;
};

} // namespace IO

namespace Json {

// Has no field for a parse position; such detail can travel only in the reason.
class JsonParseException : public CoreException
{
public:
    explicit JsonParseException(QString const& reason);
    JsonParseException(JsonParseException const& other) = default;
    ~JsonParseException() override;
    void raise() const override;
    QException* clone() const override;
};

} // namespace Json

} // namespace Core

// Manifest schema violations; sits in the top namespace, not in Core.
class ManifestSchemaException : public Core::CoreException
{
public:
    // The outer namespace changes only the qualified name: a handler for Core::CoreException still
    // catches this type.
    explicit ManifestSchemaException(QString const& reason);
    ManifestSchemaException(ManifestSchemaException const& other) = default;
    ~ManifestSchemaException() override;
    void raise() const override;
    QException* clone() const override;
};

} // namespace TarvoInstaller

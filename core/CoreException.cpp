/*
 * Implements the exception family, mostly through one macro that writes the same four members for
 * each class. The reason travels up the constructor chain to CoreException, which stores it.
 * Copying is central: raise() throws a copy of the object, and clone() puts one on the heap.
 */
#include "core/CoreException.h"

namespace TarvoInstaller {
namespace Core {

CoreException::CoreException(QString const& reason)
    : m_reason(reason)
{
}

CoreException::~CoreException() = default;

void CoreException::raise() const
{
    // A throw uses the static type of *this, so this body throws a plain CoreException. A subclass
    // without its own raise() would be cut down to its base here.
    throw *this;
}

QException* CoreException::clone() const
{
    // The caller owns the new object. As with raise(), each subclass must override this or its
    // copy loses the derived type.
    return new CoreException(*this);
}

QString CoreException::GetReason() const
{
    return m_reason;
}

// Every member without data of its own: the reason constructor, and raise() and clone()
// as its own most-derived type.
#define TARVO_DEFINE_EXCEPTION(Class, Base)                                                        \
    Class::Class(QString const& reason)                                                            \
        : Base(reason)                                                                             \
    {                                                                                              \
    }                                                                                              \
    Class::~Class() = default;                                                                     \
    void Class::raise() const                                                                      \
    {                                                                                              \
        throw *this;                                                                               \
    }                                                                                              \
    QException* Class::clone() const                                                               \
    {                                                                                              \
        return new Class(*this);                                                                   \
    }

// The second argument must be the direct base named in the header, as the constructor passes the
// reason to it. Classes with extra data cannot use the macro.
TARVO_DEFINE_EXCEPTION(ArgumentException, CoreException)
TARVO_DEFINE_EXCEPTION(InvalidOperationException, CoreException)
TARVO_DEFINE_EXCEPTION(RebootRequiredException, CoreException)
TARVO_DEFINE_EXCEPTION(LogicErrorException, CoreException)
TARVO_DEFINE_EXCEPTION(IndexOutOfRangeException, CoreException)
TARVO_DEFINE_EXCEPTION(IDEIntegrationErrorException, CoreException)
TARVO_DEFINE_EXCEPTION(MalformedPackageException, CoreException)
TARVO_DEFINE_EXCEPTION(UnsatisfiedDependencyException, CoreException)
TARVO_DEFINE_EXCEPTION(DataIntegrityViolationException, CoreException)
TARVO_DEFINE_EXCEPTION(SignatureException, DataIntegrityViolationException)
TARVO_DEFINE_EXCEPTION(ChecksumException, DataIntegrityViolationException)

namespace IO {

// Expanded inside IO because the members must be defined in a namespace that encloses their class.
// FileNotFoundException is written out by hand, since its constructor also takes the path.
TARVO_DEFINE_EXCEPTION(IOException, CoreException)

FileNotFoundException::FileNotFoundException(QString const& reason, QString const& file)
    : IOException(reason)
    , m_file(file)
{
}

FileNotFoundException::~FileNotFoundException() = default;

void FileNotFoundException::raise() const
{
    throw *this;
}

QException* FileNotFoundException::clone() const
{
    // The copy constructor carries both the reason and m_file over, so the path survives the move
    // to another thread.
    return new FileNotFoundException(*this);
}

QString FileNotFoundException::GetFile() const
{
    return m_file;
}

} // namespace IO

namespace Json {

TARVO_DEFINE_EXCEPTION(JsonParseException, CoreException)

} // namespace Json

} // namespace Core

// Expanded outside Core, where the class is declared, hence the qualified base name.
TARVO_DEFINE_EXCEPTION(ManifestSchemaException, Core::CoreException)

#undef TARVO_DEFINE_EXCEPTION

} // namespace TarvoInstaller

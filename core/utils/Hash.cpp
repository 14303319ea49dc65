/*
 * Computes a file's digest block by block, without loading the whole file. FileHash reads through
 * the file descriptor and feeds a small wrapper that works through OpenSSL or, for algorithms not
 * mapped to it, through Qt; FileHashAsString turns the result into hex. Failures come as
 * exceptions, with separate ones for a missing file and for one that cannot be opened. A separate
 * helper turns raw bytes into the same kind of hex text.
 */
#include "core/utils/Hash.h"

#include "core/CoreException.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace TarvoInstaller {
namespace Core {
namespace Crypto {

namespace {

// Large reads keep the system-call cost well below the digest's own.
constexpr std::size_t readBlockSize = 4 * 1024 * 1024;

const char unknownErrorText[] = "Unknown hash calculation error.";

// OpenSSL's digests use the processor's SHA instructions where it has them; the few
// algorithms it does not offer by default stay with Qt's own code.
const EVP_MD* OpenSslDigest(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm)
    {
    case QCryptographicHash::Md5:
        return EVP_md5();
    case QCryptographicHash::Sha1:
        return EVP_sha1();
    case QCryptographicHash::Sha224:
        return EVP_sha224();
    case QCryptographicHash::Sha256:
        return EVP_sha256();
    case QCryptographicHash::Sha384:
        return EVP_sha384();
    case QCryptographicHash::Sha512:
        return EVP_sha512();
    case QCryptographicHash::Sha3_224:
        return EVP_sha3_224();
    case QCryptographicHash::Sha3_256:
        return EVP_sha3_256();
    case QCryptographicHash::Sha3_384:
        return EVP_sha3_384();
    case QCryptographicHash::Sha3_512:
        return EVP_sha3_512();
    // A null result sends the caller to Qt's implementation.
    default:
        return nullptr;
    }
}

// Lets unique_ptr free the context, also when the constructor of Digest throws after creating it.
struct ContextFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// One digest in progress, through OpenSSL where it offers the algorithm.
class Digest
{
public:
    // m_qt is created in either case; whether m_context is set decides which of the two does the
    // work.
    explicit Digest(QCryptographicHash::Algorithm algorithm)
        : m_qt(algorithm)
    {
        const EVP_MD* md = OpenSslDigest(algorithm);
        if (md == nullptr)
            return;
        m_context.reset(EVP_MD_CTX_new());
        if (!m_context || EVP_DigestInit_ex(m_context.get(), md, nullptr) != 1)
            throw CoreException(QString::fromLatin1(unknownErrorText));
    }

    void Add(const char* data, std::size_t size)
    {
        if (!m_context)
        {
            // The cast stays in range: FileHash passes at most one read block, 4194304 bytes.
            m_qt.addData(data, static_cast<int>(size));
            return;
        }
        if (EVP_DigestUpdate(m_context.get(), data, size) != 1)
            throw CoreException(QString::fromLatin1(unknownErrorText));
    }

    // Call it once, after the last Add: EVP_DigestFinal_ex closes the computation, and the context
    // takes no more data.
    QByteArray Result()
    {
        if (!m_context)
            return m_qt.result();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(m_context.get(), digest, &size) != 1)
            throw CoreException(QString::fromLatin1(unknownErrorText));
        return QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(size));
    }

private:
    std::unique_ptr<EVP_MD_CTX, ContextFree> m_context;
    QCryptographicHash m_qt;
};

} // namespace

QByteArray FileHash(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    Digest digest(algorithm);
    if (!QFileInfo::exists(path))
        throw IO::FileNotFoundException(QStringLiteral(
                                            "Cannot check checksum of non-existing file."),
            path);

    QFile file(path);
    // Unbuffered, because the loop below reads the descriptor directly and QFile must not read
    // ahead and move its position.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw IO::IOException(
            QStringLiteral("Checksum calculation failed. Unable to open file for reading."));
    const int descriptor = file.handle();
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<char[]> block(new char[readBlockSize]);
    for (;;)
    {
        const ssize_t count = ::read(descriptor, block.get(), readBlockSize);
        // A signal interrupted the read before any data came; the same read is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw CoreException(QString::fromLatin1(unknownErrorText));
        // Zero means end of file, so an empty file gets the digest of empty input.
        if (count == 0)
            break;
        digest.Add(block.get(), static_cast<std::size_t>(count));
    }
    file.close();
    return digest.Result();
}

QString FileHashAsString(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    // Two lowercase digits for each byte, so a SHA-256 digest gives 64 characters.
    return QString::fromLatin1(FileHash(path, algorithm).toHex());
}

std::string HashToHexString(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes)
    {
        // High half first: 0xA5 gives 'a' for 10, then '5'.
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace Crypto
} // namespace Core
} // namespace TarvoInstaller

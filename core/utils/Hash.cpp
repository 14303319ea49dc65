#include "core/utils/Hash.h"

#include "core/CoreException.h"

#include <QFile>
#include <QFileInfo>

namespace TarvoInstaller {
namespace Core {
namespace Crypto {

namespace {
constexpr qint64 readBlockSize = 1024 * 1024;
}

QByteArray FileHash(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    QCryptographicHash hash(algorithm);
    if (!QFileInfo::exists(path))
        throw IO::FileNotFoundException(QStringLiteral(
                                            "Cannot check checksum of non-existing file."),
            path);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw IO::IOException(
            QStringLiteral("Checksum calculation failed. Unable to open file for reading."));

    QByteArray block(static_cast<int>(readBlockSize), Qt::Uninitialized);
    for (;;)
    {
        const qint64 count = file.read(block.data(), readBlockSize);
        if (count < 0)
            throw CoreException(QStringLiteral("Unknown hash calculation error."));
        if (count == 0)
            break;
        hash.addData(block.constData(), static_cast<int>(count));
    }
    file.close();
    return hash.result();
}

QString FileHashAsString(const QString& path, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(FileHash(path, algorithm).toHex());
}

std::string HashToHexString(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes)
    {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

} // namespace Crypto
} // namespace Core
} // namespace TarvoInstaller

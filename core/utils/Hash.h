#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <string>
#include <vector>

namespace TarvoInstaller {
namespace Core {
namespace Crypto {

// The raw digest of the file's whole content, streamed (the file is never read whole).
// Throws Core::IO::FileNotFoundException "Cannot check checksum of non-existing file.",
// Core::IO::IOException "Checksum calculation failed. Unable to open file for reading." and
// Core::CoreException "Unknown hash calculation error." for a failed read.
QByteArray FileHash(const QString& path, QCryptographicHash::Algorithm algorithm);

// FileHash in lower-case hexadecimal.
QString FileHashAsString(const QString& path, QCryptographicHash::Algorithm algorithm);

// The bytes in lower-case hexadecimal, two characters per byte.
std::string HashToHexString(const std::vector<unsigned char>& bytes);

} // namespace Crypto
} // namespace Core
} // namespace TarvoInstaller

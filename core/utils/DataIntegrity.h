#pragma once

#include "datamodel/CheckSum.h"

#include <QCryptographicHash>
#include <QString>
#include <QVector>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The entry a file is verified against: the first entry of the strongest algorithm; the
// end position for an empty list.
QVector<DataModel::CheckSum>::const_iterator GetChecksumToVerify(
    const QVector<DataModel::CheckSum>& checksums);

// SHA-256, SHA-384 or SHA-512; throws Core::CoreException
// "<AsQtHashAlgorithm>: Checksum algorithm %1 is not supported." for any other value.
QCryptographicHash::Algorithm AsQtHashAlgorithm(Core::ChecksumAlgorithm algorithm);

// Whether the file's digest equals expected, letter case ignored (texts compared whole).
// Throws the exceptions of AsQtHashAlgorithm and Core::Crypto::FileHash.
bool VerifyFileChecksum(const QString& path, Core::ChecksumAlgorithm algorithm,
    const QString& expected);

// The manifest-level check, against the entry GetChecksumToVerify chooses. A missing file
// is never accepted; an existing file for which no checksum is listed is accepted with a
// warning. Core exceptions become false with an error line.
bool VerifyFileChecksum(const QString& path, const QVector<DataModel::CheckSum>& checksums);

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

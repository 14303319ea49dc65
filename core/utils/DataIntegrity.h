#pragma once

#include "core/utils/ChecksumAlgorithm.h"

#include <QCryptographicHash>
#include <QString>

#include <optional>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// The list forms take any list of checksum records (QVector<DataModel::CheckSum>) whose
// entries offer GetAlgorithm() and GetValue(), so this layer needs no record type.

// The entry a file is verified against: the first entry of the strongest algorithm; the
// end position for an empty list.
template <typename CheckSums>
auto GetChecksumToVerify(const CheckSums& checksums) -> decltype(checksums.cbegin())
{
    auto best = checksums.cbegin();
    for (auto it = checksums.cbegin(); it != checksums.cend(); ++it)
    {
        if (static_cast<qint32>(it->GetAlgorithm()) > static_cast<qint32>(best->GetAlgorithm()))
            best = it;
    }
    return best;
}

// SHA-256, SHA-384 or SHA-512; throws Core::CoreException
// "<AsQtHashAlgorithm>: Checksum algorithm %1 is not supported." for any other value.
QCryptographicHash::Algorithm AsQtHashAlgorithm(Core::ChecksumAlgorithm algorithm);

// Whether the file's digest equals expected, letter case ignored (texts compared whole).
// Throws the exceptions of AsQtHashAlgorithm and Core::Crypto::FileHash.
bool VerifyFileChecksum(const QString& path, Core::ChecksumAlgorithm algorithm,
    const QString& expected);

struct ChosenChecksum
{
    Core::ChecksumAlgorithm algorithm;
    QString value;
};

// The manifest-level check against the chosen entry (none: the manifest lists no checksum).
// A missing file is never accepted; an existing file for which no checksum is listed is
// accepted with a warning. Core exceptions become false with an error line.
bool VerifyChosenFileChecksum(const QString& path, const std::optional<ChosenChecksum>& chosen);

// The manifest-level check, against the entry GetChecksumToVerify chooses.
template <typename CheckSums>
bool VerifyFileChecksum(const QString& path, const CheckSums& checksums)
{
    const auto it = GetChecksumToVerify(checksums);
    if (it == checksums.cend())
        return VerifyChosenFileChecksum(path, std::nullopt);
    return VerifyChosenFileChecksum(path, ChosenChecksum{ it->GetAlgorithm(), it->GetValue() });
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

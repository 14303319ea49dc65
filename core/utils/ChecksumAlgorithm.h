#pragma once

// The digest algorithms of manifest checksums and their manifest names, in one table for
// every reader and check.

#include <QtGlobal>

namespace TarvoInstaller {
namespace Core {

// A larger value is a stronger digest: a file is verified against its strongest listed
// checksum.
enum class ChecksumAlgorithm : qint32
{
    sha256 = 0,
    sha384 = 1,
    sha512 = 2
};

struct ChecksumAlgorithmName
{
    char const* name;
    ChecksumAlgorithm algorithm;
};

// Weakest first: readers that take one key per algorithm keep a file's checksums in this
// order, whatever the order of the document.
inline constexpr ChecksumAlgorithmName checksumAlgorithmNames[] = {
    { "sha256", ChecksumAlgorithm::sha256 },
    { "sha384", ChecksumAlgorithm::sha384 },
    { "sha512", ChecksumAlgorithm::sha512 },
};

} // namespace Core
} // namespace TarvoInstaller

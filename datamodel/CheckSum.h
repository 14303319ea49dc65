#pragma once

// One expected digest of a file, with its algorithm.

#include <QString>

namespace TarvoInstaller {
namespace Core {

// Digest algorithms of manifest checksums (manifest names "sha256", "sha384", "sha512").
// A larger value is a stronger digest: a file is verified against its strongest listed
// checksum.
enum class ChecksumAlgorithm : qint32
{
    sha256 = 0,
    sha384 = 1,
    sha512 = 2
};

} // namespace Core

namespace DataModel {

class CheckSum
{
public:
    CheckSum() = default;

    void SetAlgorithm(Core::ChecksumAlgorithm const& value) { algorithm = value; }
    // Letters and digits only, stored unchanged (case kept, length not checked); anything
    // else throws Core::LogicErrorException "Incorrect checkSum format: " + value and the
    // value held stays.
    void SetValue(QString const& value);

    Core::ChecksumAlgorithm GetAlgorithm() const { return algorithm; }
    // The expected digest as the manifest gives it.
    QString GetValue() const { return value; }

private:
    Core::ChecksumAlgorithm algorithm = Core::ChecksumAlgorithm::sha256;
    QString value;
};

} // namespace DataModel
} // namespace TarvoInstaller

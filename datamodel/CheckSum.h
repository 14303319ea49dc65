#pragma once

// One expected digest of a file, with its algorithm.

#include "core/utils/ChecksumAlgorithm.h"

#include <QString>

namespace TarvoInstaller {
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

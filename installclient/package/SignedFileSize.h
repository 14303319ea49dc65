#pragma once

// The size of a signed file and of its detached signature.

#include <QString>
#include <QtGlobal>

namespace TarvoInstaller {
namespace InstallClient {

struct SignedFileSize
{
    SignedFileSize() = default;
    SignedFileSize(quint64 fileSize, quint64 signatureFileSize)
        : fileSize(fileSize)
        , signatureFileSize(signatureFileSize)
    {
    }
    // The sizes of the file at path and of its signature file; a missing file counts 0.
    explicit SignedFileSize(const QString& path);

    quint64 fileSize = 0;
    quint64 signatureFileSize = 0;
};

} // namespace InstallClient
} // namespace TarvoInstaller

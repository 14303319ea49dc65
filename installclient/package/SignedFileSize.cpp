/*
 * Measures a signed file and its detached signature on disk, finding the signature's path through
 * Core::Utils::Signature::GetFileName. Sizes are read once, at construction.
 */
#include "installclient/package/SignedFileSize.h"

#include "core/utils/Signature.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace InstallClient {

namespace {

quint64 SizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? static_cast<quint64>(info.size()) : 0;
}

} // namespace

SignedFileSize::SignedFileSize(const QString& path)
    : fileSize(SizeOf(path))
    , signatureFileSize(SizeOf(Core::Utils::Signature::GetFileName(path)))
{
}

} // namespace InstallClient
} // namespace TarvoInstaller

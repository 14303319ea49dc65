/*
 * Checks a file's digest against the text a manifest gives. The chosen-checksum check settles a
 * missing file or a missing entry first, then calls the single-checksum check, which maps the
 * algorithm to Qt's and has the file hashed. Mapping and hashing report trouble by exception; the
 * outer check turns those of the Core family into an error line and a refusal.
 */
#include "core/utils/DataIntegrity.h"

#include "core/CoreException.h"
#include "core/Log.h"
#include "core/utils/Hash.h"

#include <QFileInfo>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

QCryptographicHash::Algorithm AsQtHashAlgorithm(Core::ChecksumAlgorithm algorithm)
{
    switch (algorithm)
    {
    case Core::ChecksumAlgorithm::sha256:
        return QCryptographicHash::Sha256;
    case Core::ChecksumAlgorithm::sha384:
        return QCryptographicHash::Sha384;
    case Core::ChecksumAlgorithm::sha512:
        return QCryptographicHash::Sha512;
    }
    // Any other value, such as one cast from a number, ends here instead of running off the
    // function.
    throw CoreException(
        QStringLiteral("<AsQtHashAlgorithm>: Checksum algorithm %1 is not supported.")
            .arg(static_cast<qint32>(algorithm)));
}

bool VerifyFileChecksum(const QString& path, Core::ChecksumAlgorithm algorithm,
    const QString& expected)
{
    // The algorithm is mapped before the file is touched, so an unsupported one throws without any
    // reading.
    const QCryptographicHash::Algorithm digest = AsQtHashAlgorithm(algorithm);
    const QString actual = Crypto::FileHashAsString(path, digest);
    Log::Instance().Message(Log::Debug, false,
        QStringLiteral("<VerifyFileChecksum>: '%1' checksum is '%2', expected checksum: '%3'.")
            .arg(path, actual, expected));
    // The digest comes as lowercase hex, so lowering the expected text is what lets "AB12" match
    // "ab12"; a stray space still makes them differ.
    return expected.toLower() == actual.toLower();
}

bool VerifyChosenFileChecksum(const QString& path, const std::optional<ChosenChecksum>& chosen)
{
    try
    {
        // A file that is not there is never accepted, listed checksums or not.
        if (!QFileInfo::exists(path))
        {
            Log::LogWarning(
                QStringLiteral("<VerifyFileChecksum>: file '%1' does not exist.").arg(path));
            return false;
        }
        if (!chosen)
        {
            Log::LogWarning(
                QStringLiteral("<VerifyFileChecksum>: Cannot verify checksum for '%1': no "
                               "integrity checkers present in manifest.")
                    .arg(path));
            return true;
        }
        if (VerifyFileChecksum(path, chosen->algorithm, chosen->value))
        {
            Log::LogMessage(
                QStringLiteral("<VerifyFileChecksum>: Checksum of the file '%1' is correct.")
                    .arg(path));
            return true;
        }
        Log::LogWarning(
            QStringLiteral("<VerifyFileChecksum>: Checksum of the file '%1' is not correct.")
                .arg(path));
        return false;
    }
    catch (const CoreException& e)
    {
        // A wrong digest and a digest that could not be computed both give false; only the log
        // tells them apart.
        Log::LogError(QStringLiteral("File '%1' checksum verification failed. Reason: %2")
                          .arg(path, e.GetReason()));
        return false;
    }
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

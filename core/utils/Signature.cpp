/*
 * Accepts or refuses a file by its detached signature. The shorter Verify derives the signature
 * path and forwards to the longer one, which looks for both files, asks the private verify for the
 * library's answer and reports the findings as flags. The return value is true only when the
 * library reports status 0.
 */
#include "core/utils/Signature.h"

#include "blocks/SignClient/sv_lib.h"
#include "core/Log.h"

#include <QFileInfo>

#include <cstdlib>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

QString Signature::GetFileName(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return path + QStringLiteral(".sig");
}

bool Signature::Verify(const QString& path, QFlags<SignatureStateFlag>* state)
{
    return Verify(path, GetFileName(path), state);
}

bool Signature::Verify(const QString& path, const QString& signaturePath,
    QFlags<SignatureStateFlag>* state)
{
    if (state)
        *state = QFlags<SignatureStateFlag>();

    // Findings gather in a local and reach the caller once, at the end. A present file without its
    // signature gives 0x1 | 0x4 = 0x5.
    QFlags<SignatureStateFlag> flags = CheckPerformed;
    const bool fileExists = QFileInfo::exists(path);
    const bool signatureExists = QFileInfo::exists(signaturePath);
    if (fileExists)
        flags |= FileExists;
    if (signatureExists)
        flags |= SignatureFileExists;

    bool result = false;
    if (!fileExists)
    {
        Log::LogWarning(QStringLiteral("File '%1' does not exist.").arg(path));
    }
    else if (!signatureExists)
    {
        Log::LogError(QStringLiteral("Signature file '%1' does not exist").arg(signaturePath));
    }
    else
    {
        result = verify(path, signaturePath);
        if (result)
            flags |= SignatureValid | CertificateValid;
    }

    if (state)
        *state = flags;
    return result;
}

bool Signature::verify(const QString& path, const QString& signaturePath)
{
    // Named arrays keep the UTF-8 bytes alive while the library reads them through constData().
    const QByteArray file = path.toUtf8();
    const QByteArray signature = signaturePath.toUtf8();
    const VerificationResult result =
        verify_detached_x509(file.constData(), signature.constData(), true);
    // The text is copied before it is freed; a null text becomes an empty string, and free accepts
    // null.
    const QString details = result.text ? QString::fromUtf8(result.text) : QString();
    std::free(result.text);

    switch (result.status)
    {
    case 0:
        Log::LogMessage(QStringLiteral("Signature for '%1' is valid.").arg(path));
        return true;
    case 2:
        Log::LogWarning(QStringLiteral("Invalid signature for file '%1'.").arg(path));
        return false;
    default:
        // The three-argument arg fills all places in one pass, so a "%2" inside the path stays as
        // it is.
        Log::LogError(
            QStringLiteral("Signature verification for file '%1' failed  with code %2. Details "
                           "provided: '%3'")
                .arg(path, QString::number(result.status), details));
        return false;
    }
}

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

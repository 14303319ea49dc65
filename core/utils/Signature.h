#pragma once

#include <QFlags>
#include <QString>

namespace TarvoInstaller {
namespace Core {
namespace Utils {

// What a signature check found; a fully successful check yields 0x3D.
enum SignatureStateFlag
{
    CheckPerformed = 0x1,
    FileExists = 0x4,
    SignatureFileExists = 0x8,
    SignatureValid = 0x10, // always together with CertificateValid
    CertificateValid = 0x20, // always together with SignatureValid
};
Q_DECLARE_FLAGS(SignatureStateFlags, SignatureStateFlag)

// The detached-signature check of manifests: a file is accepted only when "<file>.sig"
// (or the given signature file) exists and the signing library confirms the signature and
// the signer's certificate chain. Never throws; every refusal is one log line.
class Signature
{
public:
    Signature() = delete;

    // path + ".sig"; the empty text for an empty path.
    static QString GetFileName(const QString& path);

    // state may be null; when given it is cleared at entry and holds the findings at exit.
    static bool Verify(const QString& path, QFlags<SignatureStateFlag>* state);
    static bool Verify(const QString& path, const QString& signaturePath,
        QFlags<SignatureStateFlag>* state);

private:
    static bool verify(const QString& path, const QString& signaturePath);
};

} // namespace Utils
} // namespace Core
} // namespace TarvoInstaller

Q_DECLARE_OPERATORS_FOR_FLAGS(TarvoInstaller::Core::Utils::SignatureStateFlags)

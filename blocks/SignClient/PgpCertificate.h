#pragma once

// An OpenPGP public key as an RSA verifier: made from the key packet of a message,
// which it keeps.

#include <memory>

class PgpMessage;
class RsaCsp;

class PgpCertificate
{
public:
    // Takes ownership of message, also when construction throws. Null message:
    // ArgumentException; a message without a public key: InvalidFileStructureException.
    explicit PgpCertificate(PgpMessage* message);
    ~PgpCertificate();
    PgpCertificate(const PgpCertificate&) = delete;
    PgpCertificate& operator=(const PgpCertificate&) = delete;

    RsaCsp* GetCsp() const { return m_csp.get(); }
    PgpMessage* GetMessage() const { return m_message.get(); }
    // Modulus length in bits.
    long long GetKeySize() const { return m_keySize; }

private:
    std::unique_ptr<PgpMessage> m_message;
    std::unique_ptr<RsaCsp> m_csp;
    long long m_keySize = 0;
};

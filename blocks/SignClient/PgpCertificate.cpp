/*
 * Builds an RSA verifier from the modulus and exponent in a message's public key, and keeps
 * message and verifier together.
 */
#include "blocks/SignClient/PgpCertificate.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpMessage.h"
#include "blocks/SignClient/PgpTexts.h"
#include "blocks/SignClient/RsaCsp.h"

PgpCertificate::PgpCertificate(PgpMessage* message)
    : m_message(message)
{
    // m_message already owns the message, so a throw from here on still frees it.
    if (message == nullptr)
        throw ArgumentException(pgptext::NullCertificateMessage);
    const PgpPublicKey* key = message->GetPublicKey();
    if (key == nullptr)
        throw InvalidFileStructureException(pgptext::NoPublicKey);
    const MPI* modulus = key->GetModulus();
    const MPI* exponent = key->GetExponent();
    // The key size is in bits, while RsaCsp takes its lengths in bytes.
    m_keySize = static_cast<long long>(modulus->GetLengthInBits());
    m_csp.reset(
        new RsaCsp(modulus->GetValue(), static_cast<unsigned int>(modulus->GetLengthInBytes()),
            exponent->GetValue(), static_cast<unsigned int>(exponent->GetLengthInBytes())));
}

// The verifier first, then the message.
PgpCertificate::~PgpCertificate()
{
    m_csp.reset();
    m_message.reset();
}

/*
 * Reads an RSA public key out of one packet, moving an offset over the fixed fields and then over
 * two MPIs, modulus before exponent. The exponent's position depends on the modulus length.
 */
#include "blocks/SignClient/PgpPublicKey.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpTexts.h"

PgpPublicKey::PgpPublicKey(const char* packet, unsigned long available)
{
    unsigned int header = 0;
    m_length = ParseLengthTag(packet, available, header);
    const char* body = packet + header;
    const unsigned long bodyLength = m_length - header;
    // version (1), creation time (4), algorithm (1), then the MPI prefix (2)
    if (bodyLength < 8)
        throw DataFormatException(pgptext::PacketTooShort);
    if ((static_cast<unsigned char>(body[0]) & 0x04) == 0)
        throw DataFormatException(pgptext::KeyVersion);
    CheckPublicKeyAlgorithm(body[5]);
    unsigned long offset = 6;
    // The limit passed to MPI leaves out its own two-octet prefix. The minimum of 8 checked above
    // keeps this unsigned subtraction from wrapping.
    m_modulus.reset(new MPI(body + offset, bodyLength - offset - 2));
    offset += 2 + m_modulus->GetLengthInBytes();
    // The exponent's prefix must fit before 2 is subtracted again below.
    if (bodyLength - offset < 2)
        throw DataFormatException(pgptext::PacketTooShort);
    m_exponent.reset(new MPI(body + offset, bodyLength - offset - 2));
}

// Modulus first, then exponent, as the members were built.
PgpPublicKey::~PgpPublicKey()
{
    m_modulus.reset();
    m_exponent.reset();
}

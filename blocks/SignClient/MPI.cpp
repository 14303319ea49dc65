/*
 * Parses one length-prefixed integer and keeps its own copy of the magnitude, after checking the
 * length against available.
 */
#include "blocks/SignClient/MPI.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpTexts.h"

#include <cstring>

MPI::MPI(const char* data, unsigned long available)
{
    const auto* octets = reinterpret_cast<const unsigned char*>(data);
    m_bits = (static_cast<unsigned long>(octets[0]) << 8) | octets[1];
    // Rounds up to whole octets: 9 bits take 16 / 8 = 2.
    m_bytes = (m_bits + 7) / 8;
    if (m_bytes > available)
        throw DataFormatException(pgptext::MpiTooLong);
    m_value.reset(new unsigned char[m_bytes > 0 ? m_bytes : 1]);
    if (m_bytes > 0)
        std::memcpy(m_value.get(), octets + 2, m_bytes);
}

MPI::~MPI() = default;

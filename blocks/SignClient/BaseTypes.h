#pragma once

#include <cstdint>

namespace soapWrap {

// A view of bytes. It owns nothing: whoever allocated the bytes (as a rule with
// array new) releases them. An operation that returns a new Binary allocates the
// record and its bytes; the caller releases both.
struct Binary
{
    unsigned char* data = nullptr;
    unsigned long size = 0;
};

// Hash algorithms the library names. PE_HEADER_HASH is a name only: no digest of it
// can be created.
enum HashAlgorithm : std::int32_t
{
    SHA1 = 0,
    MD5 = 1,
    SHA224 = 2,
    SHA256 = 3,
    SHA384 = 4,
    SHA512 = 5,
    PE_HEADER_HASH = 6
};

} // namespace soapWrap

#pragma once

// The built-in trust anchors: the PEM texts of roots/*.pem, compiled into the library.

#include <cstddef>

namespace pkcs7internal {

struct EmbeddedRoot
{
    const char* name; // file name under roots/
    const char* pem; // NUL-terminated PEM text of one certificate
    std::size_t length;
};

// The three roots in the order they enter the trust store: Apple, Comodo, DigiCert.
constexpr std::size_t EmbeddedRootCount = 3;
const EmbeddedRoot* EmbeddedRoots();

} // namespace pkcs7internal

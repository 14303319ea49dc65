#pragma once

// PEM wrapping of DER certificate bytes.

#include "blocks/SignClient/SharedPtr.h"

#include <cstdint>

// A byte record. owned = 1: the array was allocated with array new by the library and
// is released with the record; 0: the record only views bytes that belong to others.
struct binary
{
    char* data = nullptr;
    std::uint64_t length = 0;
    std::uint8_t owned = 0;

    binary() = default;
    binary(char* bytes, std::uint64_t size, std::uint8_t ownsBytes)
        : data(bytes)
        , length(size)
        , owned(ownsBytes)
    {
    }
    ~binary()
    {
        if (owned)
            delete[] data;
    }
    binary(const binary&) = delete;
    binary& operator=(const binary&) = delete;
};

// The DER bytes as a PEM CERTIFICATE block: the begin line, the Base64 text in lines of
// 64 characters, the end line, each followed by a line feed. No terminating zero: the
// record's length is the text length. A null or empty record gives the two lines only.
cpp11::shared_ptr<binary> Der2Pem(cpp11::shared_ptr<binary> der);

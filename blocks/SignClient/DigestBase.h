#pragma once

// Abstract streaming hash of the signing library.

#include "blocks/SignClient/BaseTypes.h"

#include <string>

class DigestBase
{
public:
    explicit DigestBase(soapWrap::HashAlgorithm type);
    virtual ~DigestBase();
    DigestBase(const DigestBase&) = delete;
    DigestBase& operator=(const DigestBase&) = delete;

    // A new digest (owned by the caller) that continues from this one's running state.
    virtual DigestBase* Copy() const = 0;
    virtual void Update(const void* data, unsigned long size) = 0;
    // Digest length in bytes.
    virtual unsigned int GetLength() const = 0;
    // Finalises the digest into a buffer of GetLength() bytes.
    virtual void GetValue(unsigned char* buffer) = 0;
    // Finalises once into a buffer owned by the digest and returns it; later calls
    // return the same bytes without finalising again.
    virtual const unsigned char* GetValue() = 0;

    soapWrap::HashAlgorithm GetType() const { return m_type; }
    // "SHA1" ... "SHA512", "PE Header Hash".
    std::string GetTypeName() const;
    // Dotted object identifier of the algorithm (MD5 included).
    const char* GetAlgorithmIdentifier() const;

protected:
    const soapWrap::HashAlgorithm m_type;
    unsigned char* m_value = nullptr; // cached value, array new
};

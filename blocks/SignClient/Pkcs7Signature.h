#pragma once

// The PKCS#7 signature object: the signature bytes, a validator that checks them and a
// builder for the signing direction (which this library does not drive). Verify turns
// the validator's answer and exceptions into a ProcessingResult with a detail text.
//
// Additional-info slots: 0 the DER content type (11 bytes), 1 the value bytes of its
// object identifier (9 bytes), 2 (optional) a block whose data points to a
// MessageDescription. Digest slot 0: the digest of the data file.

#include "blocks/SignClient/Signature.h"

#include <string>

class MessageDescription;

namespace pkcs7internal {
class Pkcs7Builder;
class Pkcs7Validator;
} // namespace pkcs7internal

class Pkcs7Signature : public Signature
{
public:
    // The bytes are kept by pointer and must outlive the object.
    explicit Pkcs7Signature(soapWrap::Binary* signature);
    ~Pkcs7Signature() override;

    ProcessingResult Verify(std::string& text) const override;
    // Signed, InvalidHash (digest attribute, RSA signature, chain or key usage),
    // InvalidSignature (not signed data, broken structure) or InternalError; the
    // exception's message is appended to text. Never throws a standard exception.
    ProcessingResult Verify(bool checkChain, std::string& text) const override;
    // Signing is not part of this library: both throw Pkcs7InnerException.
    void Sign(soapWrap::Binary* output, const soapWrap::Binary* input, std::string& text) override;
    void UpdateDigests() override;
    // Decodes the signature into a new validator (every call) and returns the digest
    // algorithm of its first signer.
    soapWrap::HashAlgorithm GetHashAlgorithm() override;

    virtual void InitializeBulder(soapWrap::Binary* templateData) = 0;
    virtual void InitializeValidator(soapWrap::Binary* signature) = 0;
    // Signing time of an RFC 3161 time-stamp token, or null.
    virtual soapWrap::Binary* GetTimestampGeneralizedTime(const soapWrap::Binary* token) = 0;
    // Throws NotImplementedException.
    virtual unsigned long GetSignedSize();

    // Length of the hash the signer's RSA signature covers.
    unsigned int GetHashLength() const;
    bool GetHash(unsigned char* buffer, unsigned int& length) const;
    // Time value of a complete DER UTCTime or GeneralizedTime element ending in "Z", or
    // null. The result (record and its 8 bytes) belongs to the caller.
    soapWrap::Binary* ExtractTimeBlob(const char* der) const;

    pkcs7internal::Pkcs7Validator* GetValidator() const { return m_validator; }
    pkcs7internal::Pkcs7Builder* GetBuilder() const { return m_builder; }

protected:
    // Replaces (and releases) the builder or validator.
    void SetBuilder(pkcs7internal::Pkcs7Builder* builder);
    void SetValidator(pkcs7internal::Pkcs7Validator* validator);

    soapWrap::Binary* m_signature = nullptr;
    pkcs7internal::Pkcs7Builder* m_builder = nullptr;
    pkcs7internal::Pkcs7Validator* m_validator = nullptr;
};

class MacSignature : public Pkcs7Signature
{
public:
    using Pkcs7Signature::Pkcs7Signature;
    ~MacSignature() override;
    void InitializeBulder(soapWrap::Binary* templateData) override;
    void InitializeValidator(soapWrap::Binary* signature) override;
    soapWrap::Binary* GetTimestampGeneralizedTime(const soapWrap::Binary* token) override;
};

// The signature of the detached road.
class JarSignature : public MacSignature
{
public:
    using MacSignature::MacSignature;
    ~JarSignature() override;
    void InitializeBulder(soapWrap::Binary* templateData) override;
};

#pragma once

// Abstract verifier of a signature over a digest that the caller has computed.
class Csp
{
public:
    Csp() = default;
    virtual ~Csp();
    Csp(const Csp&) = delete;
    Csp& operator=(const Csp&) = delete;

    // 1 when the signature over the digest is valid, 0 otherwise. nid is the OpenSSL
    // NID of the digest algorithm.
    virtual int Verify(unsigned int nid, const unsigned char* hash, unsigned int hashLength,
        const unsigned char* signature, unsigned int signatureLength) = 0;
};

#pragma once

// An OpenPGP message (RFC 4880) read far enough to verify RSA signatures: binary
// packets, or the ASCII armour of a block that is decoded first (Radix-64 when the body
// ends in a checksum line, plain Base64 otherwise). Only old-format packets are read:
// signatures (tag 2) and public keys (tag 6) are kept, user IDs (13) and public subkeys
// (14) skipped, anything else refused. A later packet of a kind replaces the earlier
// one, so a key block leaves its primary key and its last signature.
//
// Every refusal throws DataFormatException ("Invalid format of data: " + detail), or a
// decoder's exception for bad armour; no read goes past the given octets.

#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/PgpPublicKey.h"
#include "blocks/SignClient/PgpSignatureData.h"

#include <memory>

class PgpMessage : public Base
{
public:
    // Parses the whole input; what the message keeps is copied, so the caller may
    // release the octets afterwards.
    PgpMessage(const char* data, unsigned long size);
    ~PgpMessage() override;
    PgpMessage(const PgpMessage&) = delete;
    PgpMessage& operator=(const PgpMessage&) = delete;

    // The last public-key packet, or null.
    PgpPublicKey* GetPublicKey() const { return m_publicKey.get(); }
    // The last signature packet, or null.
    PgpSignatureData* GetSignatureData() const { return m_signatureData.get(); }

    // Parses one packet at packet (available octets readable) and returns its length.
    unsigned int ParsePacket(const char* packet, unsigned long available);
    // Locates the armour body (a pointer into data and its length). Returns 1 when the
    // public-key BEGIN line, the empty line and the END line were all found, else 0.
    // Throws DataFormatException when no body can be located.
    int SkipHeader(const char* data, unsigned long size, const char** body,
        unsigned long& bodyLength);
    // Cuts past the first three line breaks and before the last two; returns the number
    // of line breaks counted from the end (0 to 2). Throws when nothing remains between.
    static int DeArmor(const char* data, unsigned long size, const char** body,
        unsigned long& bodyLength);

private:
    void ParseStream(const char* data, unsigned long size);

    std::unique_ptr<PgpPublicKey> m_publicKey;
    std::unique_ptr<PgpSignatureData> m_signatureData;
};

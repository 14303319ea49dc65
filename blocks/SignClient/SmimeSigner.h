#pragma once

// S/MIME signer. The verification road uses only its DER test of signature files; the
// rest serves the signing direction.

#include "blocks/SignClient/Signer.h"

class SmimeSigner : public Signer
{
public:
    explicit SmimeSigner(unsigned int creatorSetting = 0);
    ~SmimeSigner() override;

    // True when the open file is exactly one DER element: its size equals 2 + the number
    // of long-form length octets + the content length of the first element. Refused
    // length fields give false; file errors pass to the caller.
    static bool IsAsn1Formatted(FileHelper* file);

    using Signer::BuildContentInfo;
    // Body of a PKCS#7 ContentInfo for the content: the data OID, [0] and an OCTET
    // STRING of the content. A new block; the caller owns record and bytes.
    soapWrap::Binary* BuildContentInfo(const char* data, unsigned long length);
    // Throws NotImplementedException.
    soapWrap::Binary* BuildContentInfo(bool flag) override;
    bool IsCatSpecificContentInfo() override;
    // Returns NotSigned at once.
    ProcessingResult Process(bool verify, bool flag2, bool flag3, std::string& text) override;

    unsigned long GetContentLength() const { return m_contentLength; }
    unsigned long GetContentInfoOverhead() const { return m_contentInfoOverhead; }

private:
    unsigned long m_contentLength = 0;
    unsigned long m_contentInfoOverhead = 0;
};

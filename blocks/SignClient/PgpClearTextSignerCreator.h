#pragma once

// Takes any text file for the clear-signed OpenPGP signer: a leading byte-order
// sequence, or content whose every block reads as UTF-8 or as 8-bit text.

#include "blocks/SignClient/SignerCreator.h"

class PgpClearTextSignerCreator : public SignerCreator
{
public:
    PgpClearTextSignerCreator() = default;
    ~PgpClearTextSignerCreator() override;

    // False for a folder. FileIoException "Can't read: <path>" when a read yields no
    // bytes before the size is reached (an empty file included).
    bool IsMe(FileHelper* file) override;
    // No extension list (null).
    const char* GetFileExtensions() override;
    // A new PgpClearTextSigner owned by the caller.
    Signer* GetSigner(unsigned int creatorSetting) override;
};

#pragma once

// Recognises RPM packages (lead magic ED AB EE DB, format version 3.0) and makes their
// signer.

#include "blocks/SignClient/SignerCreator.h"

class RpmSignerCreator : public SignerCreator
{
public:
    RpmSignerCreator() = default;
    ~RpmSignerCreator() override;

    // False for a folder and for a file too short to hold the six bytes.
    bool IsMe(FileHelper* file) override;
    // "rpm;srpm".
    const char* GetFileExtensions() override;
    // A new RpmSigner owned by the caller.
    Signer* GetSigner(unsigned int creatorSetting) override;

    static const char* const _FileExtensions;
};

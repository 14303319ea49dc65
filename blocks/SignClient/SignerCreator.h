#pragma once

// Factory through which the entry points find the signer for a file: each creator tells
// whether an opened file has its format and makes a signer for it.

class FileHelper;
class Signer;

class SignerCreator
{
public:
    SignerCreator() = default;
    virtual ~SignerCreator();
    SignerCreator(const SignerCreator&) = delete;
    SignerCreator& operator=(const SignerCreator&) = delete;

    // Whether the opened file has this creator's format.
    virtual bool IsMe(FileHelper* file) = 0;
    // File extensions without dots, separated by ';', or null for none (the default).
    virtual const char* GetFileExtensions();
    // A new signer for such a file, owned by the caller; creatorSetting becomes the
    // signer's creator setting.
    virtual Signer* GetSigner(unsigned int creatorSetting) = 0;
};

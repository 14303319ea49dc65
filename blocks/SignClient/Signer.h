#pragma once

// Abstract signer: processes one file (checks its signature). Owns its input file and
// an optional output file, which is deleted from disk when the signer is destroyed.

#include "blocks/SignClient/Base.h"
#include "blocks/SignClient/ProcessingResult.h"

#include <string>

class DigestBase;
class FileHelper;

class Signer : public Base
{
public:
    // creatorSetting: the argument of a signer creator's GetSigner (0 for the
    // detached-signature signer). The other two settings start as 1 and true.
    explicit Signer(unsigned int creatorSetting = 0);
    ~Signer() override;
    Signer(const Signer&) = delete;
    Signer& operator=(const Signer&) = delete;

    virtual ProcessingResult Process(bool verify, bool flag2, bool flag3, std::string& text) = 0;
    // A new block (caller owns record and bytes) holding the signer's content info.
    virtual soapWrap::Binary* BuildContentInfo(bool flag) = 0;
    // Throws NotImplementedException.
    virtual soapWrap::Binary* BuildContentInfo(soapWrap::HashAlgorithm algorithm, bool flag);
    virtual bool IsCatSpecificContentInfo();
    virtual DigestBase* GetDigest();
    virtual int GetFileType();

    // The signer takes ownership; an earlier file object is released.
    void SetInputFile(FileHelper* file);
    FileHelper* GetInputFile() const { return m_inputFile; }
    void SetOutputFile(FileHelper* file);
    FileHelper* GetOutputFile() const { return m_outputFile; }

    int GetSetting() const { return m_setting; }
    unsigned int GetCreatorSetting() const { return m_creatorSetting; }
    bool GetFlagSetting() const { return m_flagSetting; }

protected:
    FileHelper* m_inputFile = nullptr;
    FileHelper* m_outputFile = nullptr;
    int m_setting = 1;
    unsigned int m_creatorSetting = 0;
    bool m_flagSetting = true;
};

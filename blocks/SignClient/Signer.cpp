/*
 * Holds the input and output file objects for derived signers and supplies defaults for the
 * optional virtual methods. Both setters and the destructor delete the object held, so a file
 * handed over must not be deleted elsewhere.
 */
#include "blocks/SignClient/Signer.h"

#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"

Signer::Signer(unsigned int creatorSetting)
    : m_creatorSetting(creatorSetting)
{
}

Signer::~Signer()
{
    if (m_outputFile)
    {
        // A destructor never throws: a file that cannot be removed stays.
        try
        {
            m_outputFile->Remove();
        }
        catch (const std::exception&)
        {
        }
        delete m_outputFile;
        m_outputFile = nullptr;
    }
    delete m_inputFile;
    m_inputFile = nullptr;
}

soapWrap::Binary* Signer::BuildContentInfo(soapWrap::HashAlgorithm /*algorithm*/, bool /*flag*/)
{
    throw NotImplementedException("BuildContentInfo method with hash algorithm specification");
}

bool Signer::IsCatSpecificContentInfo()
{
    return false;
}

DigestBase* Signer::GetDigest()
{
    return nullptr;
}

int Signer::GetFileType()
{
    return 4;
}

void Signer::SetInputFile(FileHelper* file)
{
    // Passing the held pointer again must change nothing, or the delete below would leave the
    // member dangling.
    if (file == m_inputFile)
        return;
    delete m_inputFile;
    m_inputFile = file;
}

void Signer::SetOutputFile(FileHelper* file)
{
    if (file == m_outputFile)
        return;
    // Remove is not called here, only in the destructor.
    delete m_outputFile;
    m_outputFile = file;
}

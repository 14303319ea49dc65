#include "blocks/SignClient/RpmSignerCreator.h"

#include "blocks/SignClient/FileHelper.h"
#include "blocks/SignClient/RpmSigner.h"

namespace {

// The lead's first four bytes ED AB EE DB, read as one number in host byte order.
constexpr std::uint32_t LeadMagic = 0xDBEEABEDu;
constexpr std::uint16_t FormatVersion3 = 3; // major 3, minor 0

} // namespace

const char* const RpmSignerCreator::_FileExtensions = "rpm;srpm";

RpmSignerCreator::~RpmSignerCreator() = default;

bool RpmSignerCreator::IsMe(FileHelper* file)
{
    if (!file || file->IsFolder())
        return false;
    // Bytes past the end read as 0, so a short file cannot pass both tests.
    return file->GetUInt32(0) == LeadMagic && file->GetUInt16(4) == FormatVersion3;
}

const char* RpmSignerCreator::GetFileExtensions()
{
    return _FileExtensions;
}

Signer* RpmSignerCreator::GetSigner(unsigned int creatorSetting)
{
    return new RpmSigner(creatorSetting);
}

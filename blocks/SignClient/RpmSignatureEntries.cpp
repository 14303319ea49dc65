// Building blocks of an RPM signature header: alignment, storage sizes, index entries
// and data copies. No operation of the library writes a signature header.
#include "blocks/SignClient/RpmSignature.h"

#include "blocks/SignClient/Exceptions.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

// Lays out the parts of a header's data store with stateless helpers: one pads an offset, others
// size, copy and describe the data. The padding here is (alignment - offset % alignment) %
// alignment: for RPM_INT32_TYPE, offset 13 gives (4 - 1) % 4 = 3 and becomes 16, while offset 16
// gives 4 % 4 = 0 and stays. Types without an alignment leave the offset unchanged. Padding bytes
// are only counted, not written.
unsigned int RpmSignature::BoundaryAlign(RpmDataType type, unsigned int& offset)
{
    unsigned int alignment = 1;
    switch (type)
    {
    case RPM_INT16_TYPE:
        alignment = 2;
        break;
    case RPM_INT32_TYPE:
        alignment = 4;
        break;
    case RPM_INT64_TYPE:
        alignment = 8;
        break;
    default:
        return 0;
    }
    const unsigned int padding = (alignment - offset % alignment) % alignment;
    offset += padding;
    return padding;
}

unsigned int RpmSignature::GetEntryStorageSize(RpmDataType type, unsigned char* data,
    unsigned int count)
{
    switch (type)
    {
    case RPM_BIN_TYPE:
        return count;
    case RPM_STRING_TYPE:
        if (!data)
            throw ArgumentException("GetEntryStorageSize() does not allow NULL data for a string");
        // The terminator is part of the stored data, so "abc" takes 4 bytes; count plays no part
        // for strings.
        return static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(data)) + 1);
    case RPM_INT32_TYPE:
        return 4;
    case RPM_INT64_TYPE:
        return 8;
    default:
        throw NotImplementedException("GetEntryStorageSize() is not implemented for data type = "
            + std::to_string(static_cast<unsigned int>(type)));
    }
}

void RpmSignature::CreateHeaderEntry(SignatureEntry* entry, unsigned int tag, unsigned int type,
    unsigned int offset, unsigned int count)
{
    entry->tag = tag;
    entry->type = htonl(type);
    entry->offset = htonl(offset);
    entry->count = htonl(count);
}

void RpmSignature::CreateStorage(RpmDataType type, unsigned char* destination,
    unsigned char* source, unsigned int& size)
{
    switch (type)
    {
    case RPM_INT32_TYPE:
        size = 4;
        break;
    case RPM_INT64_TYPE:
        size = 8;
        break;
    case RPM_STRING_TYPE:
        size = static_cast<unsigned int>(std::strlen(reinterpret_cast<const char*>(source)) + 1);
        break;
    // Other types have no size of their own here, so the size passed in by the caller decides how
    // much is copied.
    default:
        break;
    }
    // Bytes are copied as they are, without byte-order conversion; the destination must have room
    // for size bytes and must not overlap the source.
    std::memcpy(destination, source, size);
}

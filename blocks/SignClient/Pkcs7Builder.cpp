/*
 * Turns a signature template into a finished PKCS#7 signature in two stages: length fields are
 * patched inside the builder's copy of the template, then template blocks and inserted parts are
 * copied out in turn. Until that copy the parts stay in their own members, so after parsing
 * m_template grows only where a length field needs more octets, and block sizes, listed positions
 * and the hash position move with it. BuildSignatureFromTemplate patches for the algorithm,
 * certificates and attributes; InjectEncryptedHash patches later for the time stamps and cross
 * certificate. PatchList's callers and Assemble must agree on where each part goes. The derived
 * classes supply the attributes through virtual calls.
 */
#include "blocks/SignClient/Pkcs7Builder.h"

#include "blocks/SignClient/Asn1Builder.h"
#include "blocks/SignClient/Digest.h"
#include "blocks/SignClient/Exceptions.h"

#include <openssl/objects.h>

#include <cstring>
#include <memory>
#include <string>

namespace pkcs7internal {

namespace {

const char InvalidTemplate[] = "Invalid signature template";

// The caller checks that the octets are readable. At most 4 may be asked for, since the result is
// a 32-bit value: 01 2C read as 2 octets gives 300.
unsigned int ReadBigEndian(const unsigned char* p, unsigned int octets)
{
    unsigned int value = 0;
    for (unsigned int i = 0; i < octets; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Long-form length octets of a DER length: 1 below 256, 2 below 65536, 3 below 2^24.
unsigned int LengthOctets(std::uint64_t length)
{
    if (length < 0x100)
        return 1;
    if (length < 0x10000)
        return 2;
    if (length < 0x1000000)
        return 3;
    return 4;
}

// Fills from the last octet backwards, so a value shorter than the field gets leading zeros: 80
// written into 2 octets becomes 00 50. Higher octets of a value that does not fit are dropped, so
// callers size the field with LengthOctets first.
void WriteBigEndian(unsigned char* p, std::uint64_t value, unsigned int octets)
{
    for (unsigned int i = octets; i > 0; --i)
    {
        p[i - 1] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

// DER identifier and length octets of an element of the given tag and content length.
std::vector<unsigned char> DerHeader(unsigned char tag, std::uint64_t length)
{
    std::vector<unsigned char> header{ tag };
    if (length < 0x80)
    {
        header.push_back(static_cast<unsigned char>(length));
    }
    else
    {
        // From 128 on, the first octet holds 0x80 plus the number of length octets that follow. A
        // SET (0x31) of 300 octets gets the header 31 82 01 2C.
        const unsigned int octets = LengthOctets(length);
        header.push_back(static_cast<unsigned char>(0x80 | octets));
        header.resize(2 + octets);
        WriteBigEndian(header.data() + 2, length, octets);
    }
    return header;
}

// DER encoding (tag, length, content) of a dotted object identifier.
std::vector<unsigned char> EncodeObjectIdentifier(const char* dotted)
{
    // The argument 1 makes OpenSSL accept only the dotted numeric form, not object names.
    std::unique_ptr<ASN1_OBJECT, decltype(&ASN1_OBJECT_free)> object(OBJ_txt2obj(dotted, 1),
        ASN1_OBJECT_free);
    const int length = object ? i2d_ASN1_OBJECT(object.get(), nullptr) : -1;
    if (length <= 0)
        throw Pkcs7InnerException(
            std::string("Cannot encode object identifier ") + (dotted ? dotted : ""));
    std::vector<unsigned char> der(static_cast<std::size_t>(length));
    unsigned char* cursor = der.data();
    // The first i2d call only measured; this one writes and moves cursor past the end, which is
    // why a separate pointer is passed and not the vector's own.
    i2d_ASN1_OBJECT(object.get(), &cursor);
    return der;
}

// Copies the bytes into an array the caller must release with delete[]. Empty input still yields a
// one-element array, so the pointer is never null and the returned length alone tells that nothing
// is there.
unsigned long HandOver(const std::vector<unsigned char>& bytes, unsigned char** out)
{
    *out = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty())
        std::memcpy(*out, bytes.data(), bytes.size());
    return bytes.size();
}

void Append(std::vector<unsigned char>& to, const unsigned char* data, unsigned long size)
{
    if (size > 0)
        to.insert(to.end(), data, data + size);
}

// Takes over an array new block.
std::vector<unsigned char> Adopt(unsigned char* data, unsigned long size)
{
    // Owning the array before the vector is made frees it even when the vector's allocation
    // throws.
    std::unique_ptr<unsigned char[]> owner(data);
    return std::vector<unsigned char>(data, data + size);
}

} // namespace

Pkcs7Builder::Pkcs7Builder(soapWrap::Binary templateData)
{
    FillTemplateStructure(templateData.data, templateData.size);
}

// Only the position lists and the certificates are released here. The time stamps, cross
// certificate and message digest belong to the caller, and so do the bytes of m_signature once
// InjectEncryptedHash has returned them.
Pkcs7Builder::~Pkcs7Builder()
{
    ClearTemplate();
    delete[] m_certificates.data;
}

void Pkcs7Builder::ClearTemplate()
{
    for (ArrayWithSize& list : m_lists)
    {
        delete[] list.positions;
        list = ArrayWithSize();
    }
    m_template.clear();
}

// A descriptor takes 3 octets plus 2 for each position: with a count of 2 at offset 2, the
// positions are read from offset 5 and the result is 9. The fixed part is checked before the count
// is read, and the positions before they are copied.
unsigned int Pkcs7Builder::ProcessTemplateBlock(const unsigned char* data, unsigned long size,
    unsigned int* blockSize, ArrayWithSize* list, unsigned int offset)
{
    if (size < offset + 3UL)
        throw Pkcs7InnerException(InvalidTemplate);
    *blockSize = ReadBigEndian(data + offset, 2);
    list->count = data[offset + 2];
    offset += 3;
    if (size < offset + 2UL * list->count)
        throw Pkcs7InnerException(InvalidTemplate);
    delete[] list->positions;
    list->positions = list->count ? new unsigned int[list->count] : nullptr;
    for (unsigned int i = 0; i < list->count; ++i, offset += 2)
        list->positions[i] = ReadBigEndian(data + offset, 2);
    return offset;
}

// ParseTemplate clears the old template before it reads the new one, so a refusal leaves the
// builder with no template, not with the previous one.
void Pkcs7Builder::FillTemplateStructure(const unsigned char* data, unsigned long size)
{
    // A refused template leaves nothing behind, also when it is refused in the
    // constructor (whose destructor then never runs).
    try
    {
        ParseTemplate(data, size);
    }
    catch (...)
    {
        ClearTemplate();
        throw;
    }
}

void Pkcs7Builder::ParseTemplate(const unsigned char* data, unsigned long size)
{
    ClearTemplate();
    if (!data || size < 2)
        throw Pkcs7InnerException(InvalidTemplate);
    // The hash position, like the listed length positions, counts from the start of the template
    // data, not from the start of the whole record. It can be checked only after the data size is
    // known.
    m_hashPosition = ReadBigEndian(data, 2);
    unsigned int offset = 2;
    std::uint64_t covered = 0;
    for (int block = 0; block < BlockCount; ++block)
    {
        offset = ProcessTemplateBlock(data, size, &m_blockSizes[block], &m_lists[block], offset);
        covered += m_blockSizes[block];
    }
    if (size < offset + 2UL)
        throw Pkcs7InnerException(InvalidTemplate);
    const unsigned int dataSize = ReadBigEndian(data + offset, 2);
    offset += 2;
    // The blocks cover the data exactly, and the data is all there.
    if (size < offset + static_cast<unsigned long>(dataSize) || covered != dataSize
        || m_hashPosition >= dataSize)
        throw Pkcs7InnerException(InvalidTemplate);
    // Positions index this copy from here on. The data has at least one octet, because the hash
    // position had to be smaller than its size; octets after the data are ignored.
    m_template.assign(data + offset, data + offset + dataSize);
    // Every listed position holds a whole definite length field.
    for (const ArrayWithSize& list : m_lists)
    {
        for (unsigned int i = 0; i < list.count; ++i)
        {
            const unsigned int position = list.positions[i];
            if (position >= dataSize)
                throw Pkcs7InnerException(InvalidTemplate);
            const unsigned char first = m_template[position];
            const unsigned int octets = first & 0x7F;
            // 0x80 alone is the indefinite form, which has no number to patch, and more than 4
            // octets would not fit ReadBigEndian. The last length octet must also lie inside the
            // data: 82 at position 10 needs positions 11 and 12.
            if ((first & 0x80) && (octets == 0 || octets > 4 || position + octets >= dataSize))
                throw Pkcs7InnerException(InvalidTemplate);
        }
    }
}

// Raises one length field by the inserted part and by the octets that inner length fields of the
// same list have gained so far. The field is rewritten in place when its form has room, otherwise
// the template itself is widened and growth rises for the fields still to come.
void Pkcs7Builder::UpdateTemplateBlobWithNewLenght(unsigned int position, unsigned int added,
    unsigned int* growth, unsigned int list)
{
    if (position >= m_template.size())
        throw Pkcs7InnerException(InvalidTemplate);
    const unsigned char first = m_template[position];
    unsigned int oldOctets = 0;
    std::uint64_t oldLength = first;
    if (first & 0x80)
    {
        oldOctets = first & 0x7F;
        if (oldOctets == 0 || oldOctets > 4 || position + oldOctets >= m_template.size())
            throw Pkcs7InnerException(InvalidTemplate);
        oldLength = ReadBigEndian(&m_template[position + 1], oldOctets);
    }
    const std::uint64_t newLength = oldLength + added + *growth;
    if (newLength > 0xFFFFFFFFULL)
        throw Pkcs7InnerException("Signature part is too large");
    // The short form holds up to 127: a field of 112 stays one octet when 15 are added, but 16
    // more give 128, which needs 81 80 and so widens the template by one octet.
    if (oldOctets == 0 && newLength < 0x80)
    {
        m_template[position] = static_cast<unsigned char>(newLength);
    }
    else if (oldOctets > 0 && LengthOctets(newLength) <= oldOctets)
    {
        // The field keeps its old width even if fewer octets would do, so nothing behind it moves.
        WriteBigEndian(&m_template[position + 1], newLength, oldOctets);
    }
    else
    {
        AllocateDataAndRecalculateBlob(static_cast<unsigned int>(newLength), oldOctets, position,
            growth, list);
    }
}

void Pkcs7Builder::AllocateDataAndRecalculateBlob(unsigned int newLength, unsigned int oldOctets,
    unsigned int position, unsigned int* growth, unsigned int /*list*/)
{
    const unsigned int octets = LengthOctets(newLength);
    // For a short-form field oldOctets is 0, since its single octet is replaced by the new count
    // octet and only the length octets are extra. Going from 7F to 81 80 adds 1; going from 81 FF
    // to 82 01 00 also adds 1.
    const unsigned int added = octets - oldOctets;
    std::vector<unsigned char> grown;
    grown.reserve(m_template.size() + added);
    grown.insert(grown.end(), m_template.begin(), m_template.begin() + position);
    grown.push_back(static_cast<unsigned char>(0x80 | octets));
    grown.resize(grown.size() + octets);
    WriteBigEndian(grown.data() + position + 1, newLength, octets);
    grown.insert(grown.end(), m_template.begin() + position + 1 + oldOctets, m_template.end());
    m_template.swap(grown);
    // Sizes and offsets still describe the template before the growth at this point, and position
    // is the field's first octet, which has not moved. Both must be updated before another field
    // is patched, or later reads would hit the wrong octets.
    UpdateTemplateBlockSizes(position, added);
    UpdateTemplateOffsetsWithNewLenght(position, added, 0);
    *growth += added;
}

// The block that holds the widened field takes the whole growth, so the blocks go on covering the
// template exactly and the insertion points at their ends stay behind the same content. An empty
// block spans no position and is passed over.
void Pkcs7Builder::UpdateTemplateBlockSizes(unsigned int position, unsigned int growth)
{
    unsigned int start = 0;
    for (unsigned int& size : m_blockSizes)
    {
        if (position >= start && position < start + size)
        {
            size += growth;
            return;
        }
        start += size;
    }
}

void Pkcs7Builder::UpdateTemplateOffsetsWithNewLenght(unsigned int position, unsigned int growth,
    unsigned int)
{
    // Only what lies behind the field moves. If the field at 10 gains one octet, a hash position
    // of 300 becomes 301, while the position 10 itself and enclosing fields before it stay.
    if (m_hashPosition > position)
        m_hashPosition += growth;
    for (ArrayWithSize& list : m_lists)
    {
        for (unsigned int i = 0; i < list.count; ++i)
        {
            if (list.positions[i] > position)
                list.positions[i] += growth;
        }
    }
}

// Works through the list from the innermost field outwards, carrying the growth along. With 9
// octets added, an inner length of 126 becomes 135 and widens to 81 87; an enclosing 81 90 (144)
// must then rise by 9 + 1 to 81 9A (154).
void Pkcs7Builder::PatchList(unsigned int list, unsigned long added)
{
    if (added == 0 || m_lists[list].count == 0)
        return;
    if (added > 0xFFFFFFFFUL)
        throw Pkcs7InnerException("Signature part is too large");
    unsigned int growth = 0;
    // Positions are read afresh: growing a field moves the later ones.
    for (unsigned int i = 0; i < m_lists[list].count; ++i)
        UpdateTemplateBlobWithNewLenght(m_lists[list].positions[i],
            static_cast<unsigned int>(added), &growth, list);
}

// Patches for the parts known when the template is filled. The digest algorithm goes in twice, so
// both of its lists are raised by its size; an empty part leaves its list alone. Each call adds to
// the stored lengths, so running this twice would count the parts twice.
void Pkcs7Builder::UpdateTemplateLenghts()
{
    PatchList(0, m_digestAlgorithm.size());
    PatchList(4, m_digestAlgorithm.size());
    PatchList(1, m_additionalDigestAlgorithm.size());
    PatchList(5, m_additionalDigestAlgorithm.size());
    PatchList(2, m_certificates.size);
    PatchList(6, m_attributes.size());
}

void Pkcs7Builder::UpdateTemplateLenghtsWithTimestampAndCrossCertificateInfo()
{
    // The first time stamp and the cross certificate are inserted side by side after block 3, so
    // one list is raised by their sum.
    PatchList(3, m_firstTimestamp.size + m_crossCertificate.size);
    // List 6 was already raised by the attributes; the second time stamp adds to those patched
    // lengths.
    PatchList(6, m_secondTimestamp.size);
}

unsigned long Pkcs7Builder::PrepareDigestAlgorithmData(unsigned char** out) const
{
    const unsigned char* oid = nullptr;
    unsigned long length = 0;
    switch (m_hashAlgorithm)
    {
    case soapWrap::SHA1:
        oid = ASN_OBJECT_IDENTIFIER_BYTES_SHA1;
        length = sizeof ASN_OBJECT_IDENTIFIER_BYTES_SHA1;
        break;
    case soapWrap::MD5:
        oid = ASN_OBJECT_IDENTIFIER_BYTES_MD5;
        length = sizeof ASN_OBJECT_IDENTIFIER_BYTES_MD5;
        break;
    case soapWrap::SHA224:
        oid = ASN_OBJECT_IDENTIFIER_BYTES_SHA224;
        length = sizeof ASN_OBJECT_IDENTIFIER_BYTES_SHA224;
        break;
    case soapWrap::SHA256:
        oid = ASN_OBJECT_IDENTIFIER_BYTES_SHA256;
        length = sizeof ASN_OBJECT_IDENTIFIER_BYTES_SHA256;
        break;
    case soapWrap::SHA384:
        oid = ASN_OBJECT_IDENTIFIER_BYTES_SHA384;
        length = sizeof ASN_OBJECT_IDENTIFIER_BYTES_SHA384;
        break;
    case soapWrap::SHA512:
        oid = ASN_OBJECT_IDENTIFIER_BYTES_SHA512;
        length = sizeof ASN_OBJECT_IDENTIFIER_BYTES_SHA512;
        break;
    default:
        throw Pkcs7InnerException("Unknown hash algorithm");
    }
    // A copy is handed out because the caller releases the result, while the tables are constants.
    return HandOver(std::vector<unsigned char>(oid, oid + length), out);
}

unsigned long Pkcs7Builder::PrepareDigestAlgorithmAdditionalData(unsigned char**)
{
    return 0;
}

void Pkcs7Builder::BuildSignatureFromTemplate(const soapWrap::Binary* certificates,
    const soapWrap::Binary*, soapWrap::HashAlgorithm algorithm,
    const soapWrap::Binary* messageDigest, const AuthenticatedAttributes* attributes,
    const soapWrap::Binary* crossCertificate, MessageDescription* description, bool flag)
{
    // The lengths in m_template have already been raised once the digest algorithm is set, and
    // filling the same template again would raise them a second time.
    if (!m_digestAlgorithm.empty())
        throw Pkcs7InnerException("The signature template is already filled");
    // The digest and description must be stored before PrepareAuthenticatedAttributes runs,
    // because the virtual GetMessageDigest that it may call draws on these members. Only the
    // record is kept here, not a copy of the digest bytes.
    m_messageDigest = messageDigest ? *messageDigest : soapWrap::Binary();
    m_hashAlgorithm = algorithm;
    m_description = description;
    m_flag = flag;
    if (crossCertificate)
        m_crossCertificate = *crossCertificate;
    unsigned char* oid = nullptr;
    const unsigned long oidLength = PrepareDigestAlgorithmData(&oid);
    m_digestAlgorithm = Adopt(oid, oidLength);
    m_additionalDigestAlgorithm.clear();
    if (certificates)
    {
        delete[] m_certificates.data;
        m_certificates = *certificates;
    }
    unsigned char* attributeBytes = nullptr;
    const unsigned long attributeLength =
        PrepareAuthenticatedAttributes(attributes, &attributeBytes);
    // A builder without attributes returns null, which becomes an empty vector; list 6 is then not
    // patched here and there is no attribute hash.
    m_attributes =
        attributeBytes ? Adopt(attributeBytes, attributeLength) : std::vector<unsigned char>();
    UpdateTemplateLenghts();
}

// The result is what the caller has encrypted for InjectEncryptedHash. It covers the whole stored
// encoding, header included, so the attributes must not change between this call and the final
// assembly.
Digest* Pkcs7Builder::GetHashOfAuthenticatedAttributes(soapWrap::HashAlgorithm algorithm) const
{
    if (m_attributes.empty())
        return nullptr;
    // Hashed in the SET OF form that RFC 2315 signs; the stored [0] form is untouched.
    std::vector<unsigned char> setOf = m_attributes;
    // Tag [0] (0xA0) and SET (0x31) each take one octet and share the same length octets, so
    // changing the first octet converts the whole encoding.
    setOf[0] = 0x31;
    std::unique_ptr<Digest> digest(new Digest(algorithm));
    digest->Update(setOf.data(), setOf.size());
    return digest.release();
}

// Must come before InjectEncryptedHash, which patches the lengths for these parts and copies them;
// the caller's bytes have to stay valid until then. A null argument leaves the earlier value in
// place.
void Pkcs7Builder::AddTimestampInfo(const soapWrap::Binary* first, const soapWrap::Binary* second)
{
    if (first)
        m_firstTimestamp = *first;
    if (second)
        m_secondTimestamp = *second;
}

// Uses the current template size, so it matches what Assemble writes only if no length field is
// widened between the two calls.
unsigned long Pkcs7Builder::AssembledSize() const
{
    return m_template.size() + 2 * m_digestAlgorithm.size() + 2 * m_additionalDigestAlgorithm.size()
        + m_certificates.size + m_firstTimestamp.size + m_crossCertificate.size
        + m_attributes.size() + m_secondTimestamp.size;
}

unsigned int Pkcs7Builder::DumpTemplateBlock(unsigned char* out, unsigned short block,
    unsigned int* templatePosition, unsigned int* outputPosition) const
{
    // The position is compared with the template size first, so the subtraction after it cannot
    // wrap below zero.
    if (block >= BlockCount || *templatePosition > m_template.size()
        || m_blockSizes[block] > m_template.size() - *templatePosition)
        throw Pkcs7InnerException(InvalidTemplate);
    const unsigned int size = m_blockSizes[block];
    if (size > 0)
        std::memcpy(out + *outputPosition, m_template.data() + *templatePosition, size);
    *templatePosition += size;
    *outputPosition += size;
    return size;
}

// Writes AssembledSize octets, so out must have that much room. Two positions run side by side: in
// moves through the template by block sizes, while at also moves over the inserted parts.
void Pkcs7Builder::Assemble(unsigned char* out) const
{
    unsigned int in = 0;
    unsigned int at = 0;
    auto put = [&](const unsigned char* data, unsigned long size) {
        if (size > 0)
            std::memcpy(out + at, data, size);
        at += static_cast<unsigned int>(size);
    };
    DumpTemplateBlock(out, 0, &in, &at);
    put(m_digestAlgorithm.data(), m_digestAlgorithm.size());
    DumpTemplateBlock(out, 1, &in, &at);
    put(m_additionalDigestAlgorithm.data(), m_additionalDigestAlgorithm.size());
    DumpTemplateBlock(out, 2, &in, &at);
    put(m_certificates.data, m_certificates.size);
    DumpTemplateBlock(out, 3, &in, &at);
    put(m_firstTimestamp.data, m_firstTimestamp.size);
    put(m_crossCertificate.data, m_crossCertificate.size);
    DumpTemplateBlock(out, 4, &in, &at);
    put(m_digestAlgorithm.data(), m_digestAlgorithm.size());
    DumpTemplateBlock(out, 5, &in, &at);
    put(m_additionalDigestAlgorithm.data(), m_additionalDigestAlgorithm.size());
    // No template block separates the additional algorithm data from the attributes; both follow
    // block 5. Block 6, with the placeholder of the encrypted hash, comes after them.
    put(m_attributes.data(), m_attributes.size());
    DumpTemplateBlock(out, 6, &in, &at);
    put(m_secondTimestamp.data, m_secondTimestamp.size);
}

void Pkcs7Builder::DumpSignature(unsigned char** out)
{
    const unsigned long size = AssembledSize();
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size > 0 ? size : 1]);
    Assemble(bytes.get());
    // The caller learns the array's length through GetSignatureSize. The array itself is not kept
    // in m_signature.
    m_signature.size = size;
    *out = bytes.release();
}

soapWrap::Binary* Pkcs7Builder::InjectEncryptedHash(const soapWrap::Binary* encryptedHash)
{
    if (m_injected)
        throw Pkcs7InnerException("The encrypted hash is already injected");
    if (!encryptedHash || !encryptedHash->data || encryptedHash->size == 0)
        throw Pkcs7InnerException("The encrypted hash is empty");
    // The time-stamp lengths are patched before anything is measured, since a widened length field
    // moves block 6 and the hash position.
    UpdateTemplateLenghtsWithTimestampAndCrossCertificateInfo();

    // The placeholder: an OCTET STRING of exactly the hash's length, inside block 6,
    // before which every inserted part but the second time stamp lies.
    unsigned long blockSixStart = 0;
    for (int block = 0; block < BlockCount - 1; ++block)
        blockSixStart += m_blockSizes[block];
    // The expected header is rebuilt from the hash's size and compared with the octets just before
    // the hash position. A 256-octet hash needs 04 82 01 00 there, so the position must lie at
    // least 4 octets into block 6. A template made for another key size is refused this way.
    const std::vector<unsigned char> header = DerHeader(0x04, encryptedHash->size);
    const unsigned long position = m_hashPosition;
    if (position < blockSixStart + header.size() || encryptedHash->size > m_template.size()
        || position > m_template.size() - encryptedHash->size
        || std::memcmp(&m_template[position - header.size()], header.data(), header.size()) != 0)
        throw Pkcs7InnerException(
            "The encrypted hash does not fit the placeholder of the signature template");

    // m_hashPosition counts template octets only, so the parts inserted before block 6 are added.
    // With 1000 octets of certificates, 90 of attributes and a 9-octet algorithm used twice, the
    // shift is 1108 and position 700 becomes 1808. The second time stamp follows block 6 and is
    // left out.
    const unsigned long shift = m_firstTimestamp.size + m_certificates.size
        + m_crossCertificate.size + m_attributes.size() + 2 * m_digestAlgorithm.size()
        + 2 * m_additionalDigestAlgorithm.size();
    const unsigned long size = AssembledSize();
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
    Assemble(bytes.get());
    std::memcpy(bytes.get() + position + shift, encryptedHash->data, encryptedHash->size);
    // From here on the position refers to the finished signature, no longer to the template.
    m_hashPosition = static_cast<unsigned int>(position + shift);
    m_signature.data = bytes.release();
    m_signature.size = size;
    m_injected = true;
    // The returned record is a member and lives as long as the builder; only the bytes it points
    // to pass to the caller.
    return &m_signature;
}

// The value must already be a complete DER element, as it is placed in the SET unchanged. For the
// content type, 11 octets of identifier, the SET header 31 0B and an 11-octet value give 24 octets
// of SEQUENCE content.
unsigned long Pkcs7Builder::BuildAuthenticatedAttribute(const char* oid, const unsigned char* value,
    unsigned long length, unsigned char** out)
{
    std::vector<unsigned char> content = EncodeObjectIdentifier(oid);
    const std::vector<unsigned char> setHeader = DerHeader(0x31, length);
    content.insert(content.end(), setHeader.begin(), setHeader.end());
    Append(content, value, length);
    unsigned char* sequence = nullptr;
    const unsigned long size =
        asn::ASN1Builder::BuildSequence(reinterpret_cast<const char*>(content.data()),
            content.size(), &sequence);
    *out = sequence;
    return size;
}

unsigned long Pkcs7Builder::PrepareContentTypeAuthenticatedAttribute(unsigned char** out)
{
    const std::vector<unsigned char> type = EncodeObjectIdentifier(GetContentType());
    return BuildAuthenticatedAttribute("1.2.840.113549.1.9.3", type.data(), type.size(), out);
}

unsigned long Pkcs7Builder::PrepareMessageDigestAuthenticatedAttribute(unsigned char** out)
{
    // The digest comes from the derived class and is wrapped as an OCTET STRING before it enters
    // the SET. Both intermediate arrays are owned here, so they are freed even if building the
    // attribute throws.
    unsigned char* digest = nullptr;
    const unsigned long digestLength = GetMessageDigest(m_description, &digest);
    std::unique_ptr<unsigned char[]> digestOwner(digest);
    unsigned char* octets = nullptr;
    const unsigned long octetsLength =
        buildASN1OctetStringObject("ASN1_OCTET_STRING", digest, digestLength, false, &octets);
    std::unique_ptr<unsigned char[]> octetsOwner(octets);
    return BuildAuthenticatedAttribute("1.2.840.113549.1.9.4", octets, octetsLength, out);
}

unsigned long Pkcs7Builder::PrepareSigningTimeAuthenticatedAttribute(std::int64_t signingTime,
    unsigned char** out)
{
    // A null pointer with length 0 lets the caller append the result like any other part, and
    // nothing is added.
    if (signingTime == 0)
    {
        *out = nullptr;
        return 0;
    }
    const time_t time = static_cast<time_t>(signingTime);
    unsigned char* utc = nullptr;
    const unsigned long utcLength =
        buildASN1UTCTimeObject("ASN1_UTCTIME", &time, sizeof(time), false, &utc);
    std::unique_ptr<unsigned char[]> utcOwner(utc);
    return BuildAuthenticatedAttribute("1.2.840.113549.1.9.5", utc, utcLength, out);
}

Pkcs7BuilderForMacOS::~Pkcs7BuilderForMacOS() = default;

// The description is not consulted: the digest is the one BuildSignatureFromTemplate stored, so
// that call must have come first.
unsigned long Pkcs7BuilderForMacOS::GetMessageDigest(const MessageDescription*, unsigned char** out)
{
    return HandOver(std::vector<unsigned char>(m_messageDigest.data,
                        m_messageDigest.data + m_messageDigest.size),
        out);
}

const char* Pkcs7BuilderForMacOS::GetContentType()
{
    return "1.2.840.113549.1.7.1";
}

// The order of the parts matters, because GetHashOfAuthenticatedAttributes hashes them as a SET
// OF, which DER sorts by encoding. With a 13-character UTC time and a 32-octet digest the
// attributes start 30 18, 30 1C and 30 2F, so this sequence is already ascending. An attribute
// added later has to keep to that order.
unsigned long
Pkcs7BuilderForMacOS::PrepareAuthenticatedAttributes(const AuthenticatedAttributes* attributes,
    unsigned char** out)
{
    std::vector<unsigned char> all;
    auto add = [&all](unsigned char* part, unsigned long length) {
        std::unique_ptr<unsigned char[]> owner(part);
        Append(all, part, length);
    };
    unsigned char* part = nullptr;
    unsigned long length = PrepareContentTypeAuthenticatedAttribute(&part);
    add(part, length);
    // The lambda has freed the previous array, so the pointer is cleared before it is used again.
    part = nullptr;
    length =
        PrepareSigningTimeAuthenticatedAttribute(attributes ? attributes->signingTime : 0, &part);
    add(part, length);
    part = nullptr;
    length = PrepareMessageDigestAuthenticatedAttribute(&part);
    add(part, length);
    // The 0xA0 written here is the first octet that GetHashOfAuthenticatedAttributes exchanges for
    // the SET tag.
    std::vector<unsigned char> result = DerHeader(0xA0, all.size());
    result.insert(result.end(), all.begin(), all.end());
    return HandOver(result, out);
}

Pkcs7BuilderForJar::~Pkcs7BuilderForJar() = default;

// Filling a template does not lead here, because this class's PrepareAuthenticatedAttributes asks
// for no digest.
unsigned long Pkcs7BuilderForJar::GetMessageDigest(const MessageDescription*, unsigned char**)
{
    throw NotImplementedException("Pkcs7BuilderForJar::GetMessageDigest is not implemented");
}

// With null and 0 the stored attributes stay empty, so Assemble writes none and
// GetHashOfAuthenticatedAttributes returns null.
unsigned long Pkcs7BuilderForJar::PrepareAuthenticatedAttributes(const AuthenticatedAttributes*,
    unsigned char** out)
{
    *out = nullptr;
    return 0;
}

const char* Pkcs7BuilderForJar::GetContentType()
{
    throw NotImplementedException("Pkcs7BuilderForJar::GetContentType is not implemented");
}

} // namespace pkcs7internal

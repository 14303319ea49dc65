/*
 * Stores a signature's digests and extra blocks under integer slot numbers and gives defaults for
 * virtual methods that derived signatures may override. Digests are held either as one bare
 * pointer with its slot or, once a second SetDigest call arrives, in a map. The two forms are
 * never in use together, and GetDigest, ReplaceDigest and the destructor depend on which one is.
 */
#include "blocks/SignClient/Signature.h"

#include "blocks/SignClient/DigestBase.h"
#include "blocks/SignClient/Exceptions.h"

Signature::Signature() = default;

Signature::~Signature()
{
    if (m_digests)
    {
        for (auto& entry : *m_digests)
            delete entry.second;
    }
    m_additionalInfo.clear();
}

ProcessingResult Signature::Verify(bool /*checkChain*/, std::string& /*text*/) const
{
    throw NotImplementedException("Signature::Verify method is not implemented");
}

int Signature::GetPublicKeyAlgorithm() const
{
    return 1;
}

void Signature::UpdateDigests() { }

void Signature::SetDigest(int slot, DigestBase* digest)
{
    if (!m_singleDigest && !m_digests)
    {
        m_singleDigest = digest;
        m_singleDigestSlot = slot;
        return;
    }
    if (m_singleDigest)
    {
        // SetDigest(1, a) followed by SetDigest(2, b) moves a into the map under 1, then adds b
        // under 2. The single pointer must become null, because GetDigest tests it first and would
        // never reach the map.
        m_digests.reset(new std::map<int, DigestBase* const>);
        m_digests->emplace(m_singleDigestSlot, m_singleDigest);
        m_singleDigest = nullptr;
    }
    // A digest replaced in its slot is no longer referenced and not released.
    m_digests->erase(slot);
    m_digests->emplace(slot, digest);
}

void Signature::ReplaceDigest(int slot, DigestBase* digest)
{
    if (m_digests)
        throw NotImplementedException("Multiple digest replacement is not implemented.");
    delete m_singleDigest;
    m_singleDigest = digest;
    m_singleDigestSlot = slot;
}

DigestBase* Signature::GetDigest(int slot) const
{
    if (m_singleDigest)
        return slot == m_singleDigestSlot ? m_singleDigest : nullptr;
    if (!m_digests)
        return nullptr;
    const auto found = m_digests->find(slot);
    return found == m_digests->end() ? nullptr : found->second;
}

void Signature::SetAdditionalInfo(int slot, soapWrap::Binary* info)
{
    // emplace leaves an existing key untouched, so the old entry has to go first.
    m_additionalInfo.erase(slot);
    m_additionalInfo.emplace(slot, info);
}

soapWrap::Binary* Signature::GetAdditionalInfo(int slot) const
{
    const auto found = m_additionalInfo.find(slot);
    return found == m_additionalInfo.end() ? nullptr : found->second;
}

unsigned int Signature::GetSignedHashSize() const
{
    // The call is virtual: a derived class that returns another number gets the exception.
    if (GetPublicKeyAlgorithm() == 1)
        return 256;
    throw NotImplementedException("");
}

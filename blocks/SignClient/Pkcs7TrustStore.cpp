// The process-wide trust store of the PKCS#7 validator.

#include "blocks/SignClient/Pkcs7Validator.h"

#include "blocks/SignClient/EmbeddedRoots.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>
#include <memory>
#include <mutex>

namespace pkcs7internal {

X509_STORE* Pkcs7Validator::_CA_Store = nullptr;

namespace {

// Guards the building of _CA_Store and every AddCA: OpenSSL locks the store's own
// look-ups and additions, not the pointer that is published once.
std::mutex& StoreMutex()
{
    static std::mutex mutex;
    return mutex;
}

using StoreHandle = std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)>;
using BioHandle = std::unique_ptr<BIO, decltype(&BIO_free)>;
using CertificateHandle = std::unique_ptr<X509, decltype(&X509_free)>;

// A trust-anchor file bigger than this is no list of root certificates.
constexpr std::uint64_t MaxTrustAnchorFileSize = 4 * 1024 * 1024;

// The whole file, or false when it does not exist. Any other failure throws: a file
// that is there but unreadable must not fall back to the built-in roots.
bool ReadTrustAnchorFile(const std::string& path, std::string& text)
{
    std::unique_ptr<FileHelper> file;
    try
    {
        file.reset(new FileHelper(path));
    }
    catch (const FileNotFoundException&)
    {
        return false;
    }
    if (file->IsFolder())
        throw Pkcs7InnerException("Cannot read trusted root certificates from " + path);
    const std::uint64_t size = FileHelper::GetSize(path);
    if (size > MaxTrustAnchorFileSize)
        throw Pkcs7InnerException("Cannot read trusted root certificates from " + path);
    text.assign(static_cast<std::size_t>(size), '\0');
    std::uint64_t done = 0;
    while (done < size)
    {
        const unsigned long got =
            file->Read(&text[static_cast<std::size_t>(done)], done, size - done);
        if (got == 0)
            throw Pkcs7InnerException("Cannot read trusted root certificates from " + path);
        done += got;
    }
    return true;
}

} // namespace

void Pkcs7Validator::AddCA(X509_STORE* store, const char* pem)
{
    BioHandle bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio)
        throw Pkcs7InnerException("Cannot create a BIO object.");
    if (BIO_puts(bio.get(), pem ? pem : "") <= 0)
        throw Pkcs7InnerException("Cannot write to BIO object.");
    CertificateHandle certificate(PEM_read_bio_X509_AUX(bio.get(), nullptr, nullptr, nullptr),
        X509_free);
    if (!certificate)
    {
        ERR_clear_error();
        throw Pkcs7InnerException("Incorrect certificate.");
    }
    // A certificate already in the store is no failure.
    X509_STORE_add_cert(store, certificate.get());
    ERR_clear_error();
}

void Pkcs7Validator::AddTrustAnchors(X509_STORE* store, const std::string& pemText,
    const std::string& source)
{
    if (pemText.size() > static_cast<std::size_t>(INT_MAX))
        throw Pkcs7InnerException("Incorrect certificate in " + source);
    BioHandle bio(BIO_new_mem_buf(pemText.data(), static_cast<int>(pemText.size())), BIO_free);
    if (!bio)
        throw Pkcs7InnerException("Cannot create a BIO object.");
    int added = 0;
    ERR_clear_error();
    for (;;)
    {
        CertificateHandle certificate(PEM_read_bio_X509_AUX(bio.get(), nullptr, nullptr, nullptr),
            X509_free);
        if (!certificate)
            break;
        X509_STORE_add_cert(store, certificate.get());
        ++added;
    }
    // The end of the text shows as "no start line"; anything else is a broken block.
    const unsigned long error = ERR_peek_last_error();
    ERR_clear_error();
    if (added == 0 || (error != 0 && ERR_GET_REASON(error) != PEM_R_NO_START_LINE))
        throw Pkcs7InnerException("Incorrect certificate in " + source);
}

X509_STORE* Pkcs7Validator::InitializeCA_Store()
{
    StoreHandle store(X509_STORE_new(), X509_STORE_free);
    if (!store)
        throw Pkcs7InnerException("Cannot create a certificate store.");
    const std::string folder = FileHelper::GetExecutableDirectory();
    std::string anchors;
    if (!folder.empty() && ReadTrustAnchorFile(folder + TrustedRootsFileName, anchors))
    {
        AddTrustAnchors(store.get(), anchors, folder + TrustedRootsFileName);
    }
    else
    {
        const EmbeddedRoot* roots = EmbeddedRoots();
        for (std::size_t i = 0; i < EmbeddedRootCount; ++i)
            AddCA(store.get(), roots[i].pem);
    }
    return store.release();
}

X509_STORE* Pkcs7Validator::GetCA_Store()
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (!_CA_Store)
        _CA_Store = InitializeCA_Store();
    return _CA_Store;
}

void Pkcs7Validator::AddCA(const char* pem)
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    if (!_CA_Store)
        _CA_Store = InitializeCA_Store();
    AddCA(_CA_Store, pem);
}

} // namespace pkcs7internal

// The process-wide trust store of the PKCS#7 validator.

#include "blocks/SignClient/Pkcs7Validator.h"

#include "blocks/SignClient/EmbeddedRoots.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/FileHelper.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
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

const char CannotReadAnchors[] = "Cannot read trusted root certificates from ";
const char AnchorsReplaceRoots[] = "<Pkcs7Validator>: The root certificates of %s replace the "
                                   "built-in roots.\n";
const char AnchorsIgnored[] =
    "<Pkcs7Validator>: %s is ignored: it and its folder must belong to root or this user and "
    "must not be writable by group or others.\n";

enum class AnchorFile
{
    Missing,
    Unprotected,
    Read
};

// Only root and the user running the process may be able to change what is trusted.
bool IsProtected(const struct stat& status)
{
    return (status.st_uid == 0 || status.st_uid == ::geteuid())
        && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The whole file when it and its folder are protected. A file that is there but cannot
// be read throws: it must not fall back to the built-in roots.
AnchorFile ReadTrustAnchorFile(const std::string& folder, const std::string& path,
    std::string& text)
{
    // Not following a link: the folder check covers the file's own folder only. Not
    // blocking: a FIFO in its place must not hang the check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno == ENOENT)
            return AnchorFile::Missing;
        if (errno == ELOOP)
            return AnchorFile::Unprotected;
        throw Pkcs7InnerException(CannotReadAnchors + path);
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{ fd };
    struct stat file = {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode))
        throw Pkcs7InnerException(CannotReadAnchors + path);
    struct stat directory = {};
    if (!IsProtected(file) || ::stat(folder.c_str(), &directory) != 0 || !S_ISDIR(directory.st_mode)
        || !IsProtected(directory))
        return AnchorFile::Unprotected;
    if (static_cast<std::uint64_t>(file.st_size) > MaxTrustAnchorFileSize)
        throw Pkcs7InnerException(CannotReadAnchors + path);
    text.clear();
    char buffer[16384];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Pkcs7InnerException(CannotReadAnchors + path);
        if (got == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > MaxTrustAnchorFileSize)
            throw Pkcs7InnerException(CannotReadAnchors + path);
    }
    return AnchorFile::Read;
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
    const std::string path = folder + TrustedRootsFileName;
    std::string anchors;
    const AnchorFile file =
        folder.empty() ? AnchorFile::Missing : ReadTrustAnchorFile(folder, path, anchors);
    if (file == AnchorFile::Read)
    {
        AddTrustAnchors(store.get(), anchors, path);
        std::fprintf(stderr, AnchorsReplaceRoots, path.c_str());
    }
    else
    {
        if (file == AnchorFile::Unprotected)
            std::fprintf(stderr, AnchorsIgnored, path.c_str());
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

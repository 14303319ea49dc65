/*
 * Checks the conversion of DER bytes to a PEM certificate text and the reference-counted pointer
 * that carries both. Der wraps test bytes for Der2Pem, and Text turns the result back into a
 * string for comparison. Exact sizes and line breaks are compared first, then OpenSSL decodes a
 * longer result independently. The bytes need not be a real certificate, since only the encoding
 * is tested.
 */
#include "blocks/SignClient/Der2Pem.h"

#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/pem.h>

#include <cstring>
#include <string>

namespace {

cpp11::shared_ptr<binary> Der(const std::string& bytes)
{
    // The bytes are copied, so the result outlives the argument string. Empty input still gets a
    // one-byte buffer while its length stays 0.
    char* data = new char[bytes.size() ? bytes.size() : 1];
    std::memcpy(data, bytes.data(), bytes.size());
    return cpp11::shared_ptr<binary>(new binary(data, bytes.size(), 1));
}

std::string Text(const cpp11::shared_ptr<binary>& pem)
{
    return std::string(pem->data, static_cast<std::size_t>(pem->length));
}

std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

const std::string Begin = "-----BEGIN CERTIFICATE-----\n";
const std::string End = "-----END CERTIFICATE-----\n";

TEST(Der2PemTest, LinesAndSizesFollowTheBase64Length)
{
    struct Case
    {
        std::string der;
        std::uint64_t size;
        std::string body;
    };
    // The two marker lines take 28 + 26 = 54 characters. One byte adds four base64 characters and
    // a newline, giving 59. 48 bytes fill one line of 64, giving 54 + 65 = 119 with no empty line
    // after it. The 49th byte starts a second, padded line.
    const Case cases[] = {
        { "", 54, "" },
        { "\x01", 59, "AQ==\n" },
        { std::string(48, 'A'), 119, Repeat("QUFB", 16) + "\n" },
        { std::string(49, '\0'), 54 + 65 + 5, std::string(64, 'A') + "\nAA==\n" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.der.size());
        const cpp11::shared_ptr<binary> pem = Der2Pem(Der(c.der));
        ASSERT_TRUE(pem);
        EXPECT_EQ(pem->length, c.size);
        EXPECT_EQ(pem->owned, 1u);
        EXPECT_EQ(Text(pem), Begin + c.body + End);
    }
}

TEST(Der2PemTest, OpenSslReadsTheResultBackToTheSameBytes)
{
    std::string der;
    // Because 7 is odd, the low byte runs through all 256 values. The 1000 bytes make 20 full
    // lines of 48 and a rest of 40, so the last line is short and padded.
    for (int i = 0; i < 1000; ++i)
        der.push_back(static_cast<char>(i * 7));
    const cpp11::shared_ptr<binary> pem = Der2Pem(Der(der));
    BIO* bio = BIO_new_mem_buf(pem->data, static_cast<int>(pem->length));
    ASSERT_NE(bio, nullptr);
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* data = nullptr;
    long length = 0;
    // OpenSSL allocates name, header and data on success, and the caller frees each of them.
    ASSERT_EQ(PEM_read_bio(bio, &name, &header, &data, &length), 1);
    EXPECT_STREQ(name, "CERTIFICATE");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<std::size_t>(length)), der);
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(data);
    BIO_free(bio);
}

TEST(Der2PemTest, SharedPointerCountsCopiesAndReleasesOnce)
{
    cpp11::shared_ptr<binary> first = Der("abc");
    EXPECT_EQ(first.use_count(), 1u);
    {
        cpp11::shared_ptr<binary> second = first;
        cpp11::shared_ptr<binary> third;
        third = second;
        EXPECT_EQ(first.use_count(), 3u);
        EXPECT_EQ(third.get(), first.get());
    }
    EXPECT_EQ(first.use_count(), 1u);
    // Moving hands over the reference without raising the count, so it stays 1 and the source is
    // left empty.
    cpp11::shared_ptr<binary> moved = std::move(first);
    EXPECT_FALSE(first);
    EXPECT_EQ(moved.use_count(), 1u);
    // The length is given because Der allocated exactly three bytes, with no terminator.
    EXPECT_EQ(std::string(moved->data, 3), "abc");
}

} // namespace

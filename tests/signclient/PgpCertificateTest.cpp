/*
 * Checks that a PgpCertificate built on a PgpMessage yields a verifier for its RSA key, and that a
 * null message or one without a public key is refused. The real key is generated in a temporary
 * GnuPG home, exported armoured and parsed into the message.
 */
#include "blocks/SignClient/PgpCertificate.h"
#include "blocks/SignClient/Exceptions.h"
#include "blocks/SignClient/PgpMessage.h"
#include "blocks/SignClient/RsaCsp.h"
#include "tests/signclient/ExpectThrow.h"
#include "tests/signclient/GpgTestSupport.h"
#include "tests/signclient/PgpTestPackets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PgpCertificateTest, MakesAnRsaVerifierFromARealKey)
{
    gpgtest::GpgHome home;
    const QString key = home.GenerateKey(QStringLiteral("Certificate Test <cert@example.test>"),
        QStringLiteral("rsa3072"));
    const std::string exported = gpgtest::ToStd(home.ExportKey(key, true));
    auto* message = new PgpMessage(exported.data(), exported.size());
    PgpCertificate certificate(message);
    EXPECT_EQ(certificate.GetMessage(), message);
    EXPECT_EQ(certificate.GetKeySize(), 3072);
    // Fatal, because the verifier is dereferenced below.
    ASSERT_NE(certificate.GetCsp(), nullptr);
    // A garbage signature of the key's width is checked and refused, not crashed on.
    const unsigned char hash[32] = { 1 };
    // 3072 bits are 384 bytes, so the signature cannot be refused for its length alone. Any result
    // but 1 counts as a refusal.
    const std::string signature(384, '\x42');
    EXPECT_NE(certificate.GetCsp()->Verify(672, hash, sizeof hash,
                  reinterpret_cast<const unsigned char*>(signature.data()), 384),
        1);
}

TEST(PgpCertificateTest, RefusesANullMessageAndAMessageWithoutKey)
{
    EXPECT_TRUE(ThrowsWithMessage<ArgumentException>([] { PgpCertificate certificate(nullptr); },
        "Invalid argument: Function PgpCertificate::PgpCertificate does not allow NULL value as an "
        "argument"));
    // A message holding just a signature packet (tag 2), so what the certificate misses is the key
    // and not the message.
    const std::string signatureOnly =
        pgptest::Packet(2, pgptest::SignatureBodyV4("", pgptest::IssuerSubpacket("12345678")));
    EXPECT_TRUE(ThrowsWithMessage<InvalidFileStructureException>(
        [&] {
            PgpCertificate certificate(new PgpMessage(signatureOnly.data(), signatureOnly.size()));
        },
        "File operation error: Invalid structure of the file: PGP message does not contain a "
        "public key"));
}

} // namespace

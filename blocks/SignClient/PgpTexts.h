#pragma once

// Details of the OpenPGP readers' DataFormatException texts ("Invalid format of data: "
// + detail) and the other fixed texts of the OpenPGP classes.

namespace pgptext {

inline constexpr const char NewFormat[] = "New OpenPGP packet format is not supported";
inline constexpr const char UnsupportedTag[] = "Unsupported packet tag";
inline constexpr const char IndeterminateLength[] =
    "OpenPGP packets with indeterminate length are not supported";
inline constexpr const char OnlyRsa[] = "Only RSA algorithm is supported";
inline constexpr const char KeyVersion[] = "This version of OpenPGP public key is not supported";
inline constexpr const char MpiTooLong[] =
    "Size of the multi-precision integers is greater than the buffer length";
inline constexpr const char WrongIssuerSize[] = "Wrong size of IssuerID";
// Bounds the standard leaves open; every one is refused rather than read past.
inline constexpr const char PacketPastEnd[] =
    "OpenPGP packet is longer than the data that holds it";
inline constexpr const char PacketTooShort[] = "OpenPGP packet is too short for its fields";
inline constexpr const char SubpacketPastEnd[] = "OpenPGP subpacket is longer than its area";
inline constexpr const char EmptyMessage[] = "OpenPGP message is empty";
inline constexpr const char BadArmour[] = "base64 encoding of PGP public key is corrupted";
inline constexpr const char NoSignature[] = "OpenPGP message does not contain a signature";

inline constexpr const char NullCertificateMessage[] =
    "Function PgpCertificate::PgpCertificate does not allow NULL value as an argument";
inline constexpr const char NoPublicKey[] = "PGP message does not contain a public key";

inline constexpr const char UnsupportedHash[] = "Not supported hash algorithm in PGP signature";
inline constexpr const char UnsupportedBuildVersion[] = "Not supported version of PGP certificate";
inline constexpr const char DigestNull[] = "Digest object is NULL";
inline constexpr const char DigestNotSet[] = "Digest value is not set.";
inline constexpr const char SizeNotImplemented[] = "Cannot get size of PGP signature.";
inline constexpr const char SignedSizeNotImplemented[] =
    "PgpSignature::GetSignedSize() is not implemented";
inline constexpr const char DigestMismatch[] = " Digest does not correspond to the signature";
inline constexpr const char OtherCertificate[] =
    " The file was signed with a different PGP certificate";
inline constexpr const char SignatureInvalid[] = "Signature is not valid: ";
// Only binary (0x00) and canonical text (0x01) signatures sign a document; key
// certifications and the like are refused. The type follows in hexadecimal.
inline constexpr const char NotDocumentSignature[] =
    " The signature does not sign a document: its type is 0x";
// Chosen-prefix collisions make MD5 signatures forgeable.
inline constexpr const char WeakHash[] = " MD5 is not accepted as the hash of a signature";

inline constexpr const char BuildContentInfoNotImplemented[] =
    "PgpClearTextSigner::BuildContentInfo() is not implemented";
inline constexpr const char CannotRead[] = "Can't read: ";
// A clear-signed file is signed only when nothing but white space lies outside its
// signed text and signature block.
inline constexpr const char TextBeforeSignedPart[] =
    "The file holds text before its signed part that the signature does not cover";
inline constexpr const char HeaderLineNotHash[] =
    "The armour header line of the signed text does not name its hash";
inline constexpr const char HeaderLineNotEnded[] =
    "The armour header of the signed text is not followed by an empty line";
inline constexpr const char TextAfterSignature[] =
    "The file holds text after its signature that the signature does not cover";

// Armour lines of RFC 4880, section 6.2, and of the cleartext framework (section 7).
inline constexpr const char PublicKeyBegin[] = "-----BEGIN PGP PUBLIC KEY BLOCK-----";
inline constexpr const char PublicKeyEnd[] = "-----END PGP PUBLIC KEY BLOCK-----";
inline constexpr const char SignedMessageBegin[] = "-----BEGIN PGP SIGNED MESSAGE-----\n";
inline constexpr const char SignatureBegin[] = "-----BEGIN PGP SIGNATURE-----\n";
inline constexpr const char HashHeader[] = "Hash: ";
inline constexpr const char SignatureEnd[] = "-----END PGP SIGNATURE-----";
// Prefix of a dash-escaped line of clear-signed text (RFC 4880, section 7.1).
inline constexpr const char DashEscape[] = "- ";

} // namespace pgptext

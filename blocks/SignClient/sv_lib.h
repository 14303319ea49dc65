#pragma once

// The signing library's entry points: plain functions with unmangled names, the only
// symbols the shared library exports. Names are NUL-terminated UTF-8 byte strings; a
// null pointer counts as the empty text. The returned text is allocated with malloc
// and released by the caller with free (it is null only when that allocation failed).
// No entry point throws.

#include "blocks/SignClient/VerificationResult.h"

#include <string>

#define SIGNCLIENT_EXPORT __attribute__((visibility("default")))

extern "C" {

// Checks file against the detached DER PKCS#7 signature in signatureFile; with
// checkChain also the signer certificates' chain to the trust store. Status 0: "<file>
// is signed."; 2 invalid signature, 3 invalid hash, 5 error (VerificationStatus).
SIGNCLIENT_EXPORT VerificationResult verify_detached_x509(const char* file,
    const char* signatureFile, bool checkChain);

// A file that carries its own OpenPGP signature, checked with the OpenPGP public key in
// publicKeyFile: an RPM package (lead magic and version 3.0), else any text file as
// clear-signed text. Status 0 signed, 1 not signed, 2 invalid signature, 3 invalid hash,
// 4 invalid structure, 5 error (also an RPM package with a valid header signature but
// none over header and payload), 6 "<file> has unknown file format.".
SIGNCLIENT_EXPORT VerificationResult verify(const char* file, const char* publicKeyFile);

// file against the detached OpenPGP signature in signatureFile (binary or armoured),
// checked with the OpenPGP public key in publicKeyFile. Status 0 signed, 2 invalid
// signature, 5 error. The two OpenPGP entry points run one at a time: they share the
// process-wide key path.
SIGNCLIENT_EXPORT VerificationResult verify_detached(const char* file, const char* signatureFile,
    const char* publicKeyFile);

// Adds one PEM root certificate to the process-wide trust store (built first if
// needed). 1 when added; 0 with the reason in errorText.
SIGNCLIENT_EXPORT int addCA(const char* pemCertificate, std::string& errorText);

} // extern "C"

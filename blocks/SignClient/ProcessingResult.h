#pragma once

// Result number of a signer's Process step and of a signature's Verify.
// The C entry points map it onto their own status numbering.
enum class ProcessingResult : int
{
    NotSigned = 0,
    Signed = 1,
    InvalidSignature = 2,
    InvalidHash = 3,
    InvalidStructure = 4,
    InternalError = 5,
    // RPM only: valid RSA header signature, no OpenPGP signature over header and payload.
    NoPgpPayloadSignature = 8
};

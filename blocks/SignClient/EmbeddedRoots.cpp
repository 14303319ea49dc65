// The root certificates are pulled in by the assembler from blocks/SignClient/roots/,
// found through the source-root include path that the build passes to the compiler and
// on to the assembler. A changed PEM file needs this file rebuilt (the compiler's
// dependency list does not name .incbin inputs).

#include "blocks/SignClient/EmbeddedRoots.h"

// Each text is the file's bytes followed by a NUL; start and end symbols stay hidden, so
// the shared library exports nothing of them.
#define TARVO_EMBED_ROOT(symbol, file)                                                             \
    asm(".pushsection .rodata\n"                                                                   \
        ".global " #symbol "\n"                                                                    \
        ".hidden " #symbol "\n"                                                                    \
        ".global " #symbol "_end\n"                                                                \
        ".hidden " #symbol "_end\n" #symbol ":\n"                                                  \
        ".incbin \"blocks/SignClient/roots/" file "\"\n" #symbol "_end:\n"                         \
        ".byte 0\n"                                                                                \
        ".popsection\n")

TARVO_EMBED_ROOT(tarvo_root_apple, "apple-root-ca.pem");
TARVO_EMBED_ROOT(tarvo_root_comodo, "comodo-rsa-certification-authority.pem");
TARVO_EMBED_ROOT(tarvo_root_digicert, "digicert-global-root-ca.pem");

extern "C" {
extern const char tarvo_root_apple[];
extern const char tarvo_root_apple_end[];
extern const char tarvo_root_comodo[];
extern const char tarvo_root_comodo_end[];
extern const char tarvo_root_digicert[];
extern const char tarvo_root_digicert_end[];
}

namespace pkcs7internal {

const EmbeddedRoot* EmbeddedRoots()
{
    static const EmbeddedRoot roots[EmbeddedRootCount] = {
        { "apple-root-ca.pem", tarvo_root_apple,
            static_cast<std::size_t>(tarvo_root_apple_end - tarvo_root_apple) },
        { "comodo-rsa-certification-authority.pem", tarvo_root_comodo,
            static_cast<std::size_t>(tarvo_root_comodo_end - tarvo_root_comodo) },
        { "digicert-global-root-ca.pem", tarvo_root_digicert,
            static_cast<std::size_t>(tarvo_root_digicert_end - tarvo_root_digicert) },
    };
    return roots;
}

} // namespace pkcs7internal

/*
 * Computes the exact size of the PEM text, fills one array of that size and hands it to a new
 * record.
 */
#include "blocks/SignClient/Der2Pem.h"

#include "blocks/SignClient/Base64.h"

#include <cstring>
#include <memory>

namespace {

const char BeginLine[] = "-----BEGIN CERTIFICATE-----";
const char EndLine[] = "-----END CERTIFICATE-----";
constexpr unsigned long LineLength = 64;

} // namespace

cpp11::shared_ptr<binary> Der2Pem(cpp11::shared_ptr<binary> der)
{
    unsigned long textLength = 0;
    std::unique_ptr<char[]> text;
    if (der && der->length > 0)
        text.reset(Base64::Encode(der->data, static_cast<unsigned long>(der->length), textLength));

    // 100 bytes encode to 136 characters: two full lines and a rest of 8, so the size is 28 + 2 *
    // 65 + 9 + 26 = 193. Without a rest no empty line is counted, which matches the loop below.
    const unsigned long fullLines = textLength / LineLength;
    const unsigned long rest = textLength % LineLength;
    const unsigned long beginSize = sizeof(BeginLine) - 1;
    const unsigned long endSize = sizeof(EndLine) - 1;
    const unsigned long size =
        beginSize + 1 + (LineLength + 1) * fullLines + (rest ? rest + 1 : 0) + endSize + 1;

    std::unique_ptr<char[]> pem(new char[size]);
    char* out = pem.get();
    std::memcpy(out, BeginLine, beginSize);
    out += beginSize;
    *out++ = '\n';
    for (unsigned long done = 0; done < textLength; done += LineLength)
    {
        const unsigned long line = textLength - done < LineLength ? textLength - done : LineLength;
        std::memcpy(out, text.get() + done, line);
        out += line;
        *out++ = '\n';
    }
    std::memcpy(out, EndLine, endSize);
    out += endSize;
    *out++ = '\n';

    cpp11::shared_ptr<binary> result(new binary(pem.get(), size, 1));
    // The record now owns the array (owned = 1); without this release it would be freed twice.
    pem.release();
    return result;
}

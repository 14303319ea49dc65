// Functions a custom searcher calls in tests: int f(char* buffer, int* size, const char* parameters).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int calls = 0;
int sizes[8] = {};
} // namespace

extern "C" {

// Echoes the parameter text as JSON.
__attribute__((visibility("default"))) int TarvoSearchJson(char* buffer, int* size,
    const char* parameters)
{
    const std::string text = std::string("{\"A\": 1, \"P\": \"") + parameters + "\"}";
    if (static_cast<int>(text.size()) + 1 > *size)
        return 2;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

// Needs 5000 bytes: asks for them on the first call. Records the size it was given.
__attribute__((visibility("default"))) int TarvoSearchLarge(char* buffer, int* size,
    const char* parameters)
{
    if (calls < 8)
        sizes[calls] = *size;
    ++calls;
    if (*size < 5000)
    {
        *size = 5000;
        return 1;
    }
    std::string text = std::string("A=") + std::string(4000, 'x') + "\nP=" + parameters;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

// Needs as many bytes as the parameter text says: asks for them on the first call.
// Records the size it was given, as TarvoSearchLarge does.
__attribute__((visibility("default"))) int TarvoSearchAsks(char* buffer, int* size,
    const char* parameters)
{
    const int wanted = std::atoi(parameters);
    if (calls < 8)
        sizes[calls] = *size;
    ++calls;
    if (*size < wanted)
    {
        *size = wanted;
        return 1;
    }
    std::strcpy(buffer, "A=1");
    return 0;
}

// Writes a result but reports failure.
__attribute__((visibility("default"))) int TarvoSearchFails(char* buffer, int*, const char*)
{
    std::strcpy(buffer, "A=1");
    return 7;
}

// How often TarvoSearchLarge and TarvoSearchAsks ran and with which sizes; resets the record.
__attribute__((visibility("default"))) int TarvoLargeCalls(int* out)
{
    const int result = calls;
    for (int i = 0; i < 8; ++i)
    {
        out[i] = sizes[i];
        sizes[i] = 0;
    }
    calls = 0;
    return result;
}
}

// A shared library with one check function of the custom-prerequisite form.
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int TarvoCheck(char* buffer, int& size,
    const char* parameter)
{
    size = std::snprintf(buffer, static_cast<std::size_t>(size), "checked:%s", parameter);
    return 7;
}

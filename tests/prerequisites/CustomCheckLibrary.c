/* Functions a custom check calls: int function(char* buffer, int* size, const char* parameters).
 * The size is a C++ reference on the caller's side, a pointer here. */

#include <stdio.h>
#include <string.h>

/* Answers with the parameters as they came. */
int Echo(char* buffer, int* size, const char* parameters)
{
    snprintf(buffer, (size_t)*size, "%s", parameters);
    return 0;
}

/* Asks for 100000 bytes first, then fills them and ends with the answer "b". */
int Regrow(char* buffer, int* size, const char* parameters)
{
    (void)parameters;
    if (*size < 100000)
    {
        snprintf(buffer, (size_t)*size, "a");
        *size = 100000;
        return 7;
    }
    memset(buffer, ' ', 99990);
    memcpy(buffer + 99990, "b", 2);
    return 0;
}

/* Asks for more than a caller should give. */
int Greedy(char* buffer, int* size, const char* parameters)
{
    (void)parameters;
    snprintf(buffer, (size_t)*size, "a");
    *size = 2 * 1024 * 1024;
    return 0;
}

/*
 * Defines low_value() as the constant 0, matching its included declaration.
 */
#include "low/C.h"
int low_value(void) { return 0; }

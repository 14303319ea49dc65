/*
 * Declares high_value() and draws in low_value() through low/C.h.
 */
#include "low/C.h"
int high_value(void);

/*
 * Defines the virtual destructor through which derived verifiers are destroyed.
 */
#include "blocks/SignClient/Csp.h"

Csp::~Csp() = default;

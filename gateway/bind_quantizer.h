// bindQuantizer: the native quantizer behind one quantizer argument.
#pragma once

#include "host_interface.h"
#include "quantizer.h"

// Accepts an argument of one of the host's quantizer classes and reaches its
// native object through the host object system. Throws filterError with
// "This parameter must be a quantizer." for an argument of another class, and
// with "This quantizer object is no longer valid." when the object names no
// live native quantizer (deleted, or not made by the quantizer library).
quantizer& bindQuantizer(const mxArray* argument);

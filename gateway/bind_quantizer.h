// bindQuantizers: the native quantizers behind the quantizer arguments.
#pragma once

#include "host_interface.h"
#include "quantizer.h"

// Binds arguments[0..count) in order, which decides the error reported:
// accepts an argument of one of the host's quantizer classes and reaches its
// native object through the host object system. Throws filterError with
// "This parameter must be a quantizer." for an argument of another class, and
// with "This quantizer object is no longer valid." when the object names no
// live native quantizer (deleted, or not made by the quantizer library).
//
// Each argument's class is tested once (by name the first time a class is
// seen, accepted_classes.h); an argument that carries the
// same Octave value as an earlier one (argument_identity.h) takes that
// one's quantizer, so that each distinct object's registry id is read and
// looked up once.
void bindQuantizers(const mxArray* const arguments[], int count, quantizer* bound[]);

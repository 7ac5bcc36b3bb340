// The six quantizer roles of a filter call. The gateway binds them at the
// start of every call; they do not own their objects and are read only
// during that call.
#pragma once

#include "format_quantizer.h"
#include "quantizer.h"

extern quantizer* coefficientQuantizer;  // eps sets the unit-lead band
extern quantizer* auxQuantizer1;         // word length only
extern quantizer* auxQuantizer2;         // word length only
extern quantizer* multiplicandQuantizer; // the state side of every product
extern quantizer* productQuantizer;      // every product and quotient
extern quantizer* sumQuantizer;          // every sum and difference

// The quantizing roles' objects seen as formatQuantizers, when they are
// (null otherwise), so that their quantize is called directly rather than
// through the vtable. learnRoleFormats() sets them from the bound roles once
// per call; a role whose binding has changed since is called through the
// vtable, so code that binds roles without it (tests with their own
// quantizers) keeps working.
extern formatQuantizer* multiplicandFormat;
extern formatQuantizer* productFormat;
extern formatQuantizer* sumFormat;
void learnRoleFormats();

inline void quantizeAs(quantizer* role, formatQuantizer* format, number& value) {
    if (format != nullptr && format == role) {
        format->formatQuantizer::quantize(value);
    } else {
        role->quantize(value);
    }
}

// Quantize a value in place with the bound quantizer of each role.
inline void multiplicandQuantize(number& value) {
    quantizeAs(multiplicandQuantizer, multiplicandFormat, value);
}
inline void productQuantize(number& value) {
    quantizeAs(productQuantizer, productFormat, value);
}
inline void sumQuantize(number& value) {
    quantizeAs(sumQuantizer, sumFormat, value);
}

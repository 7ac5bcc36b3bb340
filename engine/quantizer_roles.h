// The six quantizer roles of a filter call, as one value. The gateway builds
// it once per call, from the bound quantizers, and passes it down to every
// kernel, step and driver of the call; nothing of a call lives in a global,
// so two calls may run side by side on two threads, each with its own roles.
// The value does not own its objects, which outlive the call.
#pragma once

#include <cstdint>

#include "format_quantizer.h"
#include "quantizer.h"

struct quantizerRoles {
    quantizer* coefficientQuantizer = nullptr;  // eps sets the unit-lead band
    quantizer* auxQuantizer1 = nullptr;         // word length only
    quantizer* auxQuantizer2 = nullptr;         // word length only
    quantizer* multiplicandQuantizer = nullptr; // the state side of every product
    quantizer* productQuantizer = nullptr;      // every product and quotient
    quantizer* sumQuantizer = nullptr;          // every sum and difference

    // The quantizing roles' objects seen as formatQuantizers, when they are
    // (null otherwise), so that their quantize is called directly rather
    // than through the vtable.
    formatQuantizer* multiplicandFormat = nullptr;
    formatQuantizer* productFormat = nullptr;
    formatQuantizer* sumFormat = nullptr;

    // The widest word length among the six roles, in bits: the number
    // library's default precision during the call.
    uint32_t workingPrecision = 0;

    // Quantize a value in place with the bound quantizer of each role.
    void multiplicandQuantize(number& value) const {
        quantizeAs(multiplicandQuantizer, multiplicandFormat, value);
    }
    void productQuantize(number& value) const {
        quantizeAs(productQuantizer, productFormat, value);
    }
    void sumQuantize(number& value) const { quantizeAs(sumQuantizer, sumFormat, value); }

    // The sum of the three counted quantizers' event counts, in wrapping
    // 32-bit arithmetic; a quantizer bound to two roles counts once per role.
    int32_t countedEvents() const {
        const uint32_t sum = static_cast<uint32_t>(sumQuantizer->eventCount) +
                             static_cast<uint32_t>(productQuantizer->eventCount) +
                             static_cast<uint32_t>(multiplicandQuantizer->eventCount);
        return static_cast<int32_t>(sum);
    }

  private:
    static void quantizeAs(quantizer* role, formatQuantizer* format, number& value) {
        if (format != nullptr) {
            format->formatQuantizer::quantize(value);
        } else {
            role->quantize(value);
        }
    }
};

// The roles bound to these objects (in the order of morvik's arguments q5 to
// q10), with their format casts and the working precision.
quantizerRoles bindRoles(quantizer& coefficient, quantizer& aux1, quantizer& aux2,
                         quantizer& multiplicand, quantizer& product, quantizer& sum);

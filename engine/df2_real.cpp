// The real direct-form II kernel (the AllReal case). Every multiplicand,
// product and sum passes its quantizer, in a fixed order, because trace mode
// reads the quantizers' counts around each sample.
#include <algorithm>

#include "df2.h"
#include "filter_error.h"
#include "real_steps.h"

void df2(const quantizerRoles& roles, number* y, number* zi, const number* b, const number* a,
         const number* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates) {
    if (nStates != std::max(nb, na)) {
        throw filterError("morvik:ziLength",
                          "df2: length(zi) must be equal to max(length(b),length(a)).");
    }
    const number zero(0.0, number::getDefaultPrecision(),
                      number::getDefaultForceMultiplePrecision());
    number w = zero;
    number v = zero;
    const bool unit = isUnitLead(roles, a[0]);
    if (!unit && a[0] == zero) {
        throw filterError("morvik:zeroLead",
                          "The leading denominator coefficient must not be zero.");
    }
    // Working values of the steps, reused by every term and sample so that
    // the loop allocates nothing once their storage has grown to fit.
    number multiplicand = zero;
    number product = zero;
    for (int32_t n = 0; n < nSamples; ++n) {
        // Feedback, highest order first, each difference quantized before
        // the next term is taken.
        w = zero;
        for (int32_t i = na - 1; i >= 1; --i) {
            multiplyInto(roles, product, multiplicand, a[i], zi[i - 1]);
            w -= product;
            roles.sumQuantize(w);
        }
        // The input enters unquantized, after all feedback terms.
        w += x[n];
        roles.sumQuantize(w);
        if (!unit) {
            // Q_p(Q_m(sum) ÷ a[0]), on the working sum, not on a state.
            divideInPlace(roles, w, a[0]);
        }
        // Feed-forward, on the states as they were before this sample's shift.
        v = zero;
        for (int32_t j = nb - 1; j >= 1; --j) {
            multiplyInto(roles, product, multiplicand, b[j], zi[j - 1]);
            v += product;
            roles.sumQuantize(v);
        }
        // Shift: swapping moves each state one place along and brings the
        // oldest to zi[0], where w replaces it, without copying any value.
        for (int32_t k = nStates - 1; k >= 1; --k) {
            zi[k].swap(zi[k - 1]);
        }
        zi[0] = w;
        // Output: Q_s(v + Q_p(b[0] × Q_m(w))), v being a working value.
        multiplyInto(roles, product, multiplicand, b[0], w);
        v += product;
        roles.sumQuantize(v);
        y[n] = v;
    }
}

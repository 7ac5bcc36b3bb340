// The four complex direct-form II kernels. They share one recursion,
// written once as a template over the coefficient type (number or cnumber)
// and the input type; the overloads below differ only in how a coefficient
// enters a product, how the leading coefficient is tested and divided by,
// and how an input sample enters the feedback sum.
#include <algorithm>

#include "complex_arithmetic.h"
#include "df2.h"
#include "filter_error.h"
#include "real_steps.h"

namespace {

number zeroNumber() {
    return number(0.0, number::getDefaultPrecision(), number::getDefaultForceMultiplePrecision());
}

cnumber zeroCnumber() {
    return cnumber{zeroNumber(), zeroNumber()};
}

// The working copy of a coefficient that a product overwrites, written into
// a value the kernel keeps. A real coefficient is promoted with a zero
// imaginary part and then costs the same quantize calls as a complex one.
void setWorkingCopy(cnumber& copy, const cnumber& coefficient, const cnumber& /*zero*/) {
    copy.re = coefficient.re;
    copy.im = coefficient.im;
}
void setWorkingCopy(cnumber& copy, const number& coefficient, const cnumber& zero) {
    copy.re = coefficient;
    copy.im = zero.im;
}

bool leadIsUnit(const quantizerRoles& roles, const cnumber& lead) {
    return isComplexUnitLead(roles, lead);
}
bool leadIsUnit(const quantizerRoles& roles, const number& lead) {
    return isUnitLead(roles, lead);
}

bool isZero(const cnumber& value) {
    const number zero = zeroNumber();
    return value.re == zero && value.im == zero;
}
bool isZero(const number& value) {
    return value == zeroNumber();
}

cnumber& normalise(const quantizerRoles& roles, cnumber& w, const cnumber& lead,
                   complexScratch& scratch) {
    return divideByComplex(roles, w, lead, scratch);
}
cnumber& normalise(const quantizerRoles& roles, cnumber& w, const number& lead,
                   complexScratch& /*scratch*/) {
    return divideByReal(roles, w, lead);
}

// Sums into the accumulator, real part first, each part sum-quantized: the
// values and quantize calls of complexAdd, without a new cnumber.
void subtractQuantized(const quantizerRoles& roles, cnumber& accumulator, const cnumber& term) {
    accumulator.re -= term.re;
    roles.sumQuantize(accumulator.re);
    accumulator.im -= term.im;
    roles.sumQuantize(accumulator.im);
}

void addQuantized(const quantizerRoles& roles, cnumber& accumulator, const cnumber& term) {
    accumulator.re += term.re;
    roles.sumQuantize(accumulator.re);
    accumulator.im += term.im;
    roles.sumQuantize(accumulator.im);
}

// The input sample enters the feedback sum unquantized. A real sample is not
// promoted: only the real part receives it, and the imaginary part passes no
// quantizer here.
void addInput(const quantizerRoles& roles, cnumber& w, const cnumber& sample) {
    addQuantized(roles, w, sample);
}
void addInput(const quantizerRoles& roles, cnumber& w, const number& sample) {
    w.re += sample;
    roles.sumQuantize(w.re);
}

template <typename Coefficient, typename Sample>
void filterColumn(const quantizerRoles& roles, cnumber* y, cnumber* zi, const Coefficient* b,
                  const Coefficient* a, const Sample* x, int32_t nb, int32_t na, int32_t nSamples,
                  int32_t nStates) {
    if (nStates != std::max(nb, na)) {
        throw filterError("morvik:ziLength",
                          "df2: length(zi) must be equal to max(length(b),length(a)).");
    }
    const cnumber zero = zeroCnumber();
    cnumber w = zero;
    cnumber v = zero;
    const bool unit = leadIsUnit(roles, a[0]);
    if (!unit && isZero(a[0])) {
        throw filterError("morvik:zeroLead",
                          "The leading denominator coefficient must not be zero.");
    }
    // Working values reused by every term and sample, so that the loop
    // allocates nothing once their storage has grown to fit.
    cnumber term = zero;
    complexScratch scratch;
    for (int32_t t = 0; t < nSamples; ++t) {
        // Feedback, highest order first; a[k] always meets zi[k - 1].
        w = zero;
        for (int32_t k = na - 1; k >= 1; --k) {
            setWorkingCopy(term, a[k], zero);
            subtractQuantized(roles, w, complexMultiply(roles, term, zi[k - 1], scratch));
        }
        addInput(roles, w, x[t]);
        if (!unit) {
            normalise(roles, w, a[0], scratch);
        }
        // Feed-forward, on the states as they were before this sample's shift.
        v = zero;
        for (int32_t k = nb - 1; k >= 1; --k) {
            setWorkingCopy(term, b[k], zero);
            addQuantized(roles, v, complexMultiply(roles, term, zi[k - 1], scratch));
        }
        // Shift: swapping moves each state one place along and brings the
        // oldest to zi[0], where w replaces it, without copying any value.
        for (int32_t k = nStates - 1; k >= 1; --k) {
            zi[k].re.swap(zi[k - 1].re);
            zi[k].im.swap(zi[k - 1].im);
        }
        zi[0] = w;
        // Output: complexAdd(v, b[0] × w), v being a working value.
        setWorkingCopy(term, b[0], zero);
        addQuantized(roles, v, complexMultiply(roles, term, w, scratch));
        y[t] = v;
    }
}

} // namespace

// AllComplex
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const cnumber* b, const cnumber* a,
         const cnumber* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates) {
    filterColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates);
}
// ComplexCoefficients
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const cnumber* b, const cnumber* a,
         const number* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates) {
    filterColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates);
}
// ComplexInput
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const number* b, const number* a,
         const cnumber* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates) {
    filterColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates);
}
// ComplexStates
void df2(const quantizerRoles& roles, cnumber* y, cnumber* zi, const number* b, const number* a,
         const number* x, int32_t nb, int32_t na, int32_t nSamples, int32_t nStates) {
    filterColumn(roles, y, zi, b, a, x, nb, na, nSamples, nStates);
}

#include "complex_loop.h"

#include <algorithm>
#include <cmath>

#include "block_role.h"
#include "exact_values.h"
#include "input_sum.h"
#include "product_bounds.h"
#include "quotient_in_steps.h"
#include "state_history.h"

namespace {

using T = int64_t;

constexpr int32_t mostSamples = 4096; // the block loops' longest block
constexpr int reciprocalLimbs = 4;

inline T shiftedLeft(T v, int64_t n) {
    return static_cast<T>(static_cast<uint64_t>(v) << n);
}

// One part of the reciprocal of a[0], |r| = magnitude·2^exponent with the
// magnitude in 64-bit limbs, lowest first.
struct reciprocalPart {
    number value;
    uint64_t limbs[reciprocalLimbs] = {};
    int64_t exponent = 0;
    int bits = 0;          // of the magnitude
    int trailingZeros = 0; // of the magnitude
    int64_t shift = 0;     // half steps of the product format = |k|·magnitude·2^-shift
    // magnitude·2^pad, pad < 64 making shift + pad = 64·top: the half steps
    // are then limbs top and top + 1 of |k|·aligned.
    uint64_t aligned[reciprocalLimbs + 2] = {};
    int top = 0;
    bool negative = false;
    bool zero = true;
};

// limbs += m·2^shift, m < 2^53.
void addShifted(uint64_t (&limbs)[reciprocalLimbs], uint64_t m, int64_t shift) {
    uint128 carry = static_cast<uint128>(m) << (shift % 64);
    for (int64_t k = shift / 64; k < reciprocalLimbs && carry != 0; ++k) {
        carry += limbs[k];
        limbs[k] = static_cast<uint64_t>(carry);
        carry >>= 64;
    }
}

// The bits of r, through number's exact products and differences: |r|
// scaled to an integer X below 2^(q+1), q the division precision, taken
// apart into doubles of at most 53 bits, each no larger than what is left.
// False when X does not fit the limbs.
bool partOf(const number& r, reciprocalPart& part) {
    part.value = r;
    part.negative = r.isNegative();
    part.zero = r.isZero();
    if (part.zero) {
        return true;
    }
    const int64_t q = static_cast<int64_t>(number::divisionPrecision());
    if (q + 1 > 64 * reciprocalLimbs) {
        return false;
    }
    number magnitude = part.negative ? -r : r;
    const double approximate = magnitude.todouble();
    if (!std::isnormal(approximate)) {
        return false;
    }
    const int e = std::ilogb(approximate);
    number rest = magnitude * numberOf(int128{1}, q - e);
    part.exponent = e - q;
    while (!rest.isZero()) {
        double d = rest.todouble();
        if (rest < numberOf(d)) {
            d = std::nextafter(d, 0.0);
        }
        const doubleParts piece = partsOf(d);
        if (piece.exponent < 0) {
            return false; // not an integer: cannot happen for q significant bits
        }
        addShifted(part.limbs, static_cast<uint64_t>(piece.mantissa), piece.exponent);
        rest -= numberOf(d);
    }
    part.bits = 0;
    part.trailingZeros = -1;
    for (int k = 0; k < reciprocalLimbs; ++k) {
        if (part.limbs[k] != 0) {
            part.bits = 64 * k + 64 - __builtin_clzll(part.limbs[k]);
            if (part.trailingZeros < 0) {
                part.trailingZeros = 64 * k + __builtin_ctzll(part.limbs[k]);
            }
        }
    }
    return true;
}

// The reciprocal of a[0] as the engine forms it (divideByReal,
// divideByComplex): one part for a real lead, two for a complex one.
struct reciprocal {
    reciprocalPart re, im;
    bool complexLead = false;
    bool onIntegers = false;
};

// Where the half steps of the product format lie in |k|·magnitude, k in
// multiplicand steps; false when the floor of that may not fit 125 bits.
bool placeHalfSteps(const datapathPlan& P, reciprocalPart& part) {
    if (part.zero) {
        return true;
    }
    part.shift = P.eP - 1 - P.eM - part.exponent;
    if (part.shift < 0 || part.shift > 64 * reciprocalLimbs ||
        static_cast<int64_t>(P.multiplicand->settings().wordLength) + part.bits - part.shift >
            124) {
        return false;
    }
    const int pad = static_cast<int>((64 - part.shift % 64) % 64);
    part.top = static_cast<int>((part.shift + pad) / 64);
    for (int k = 0; k < reciprocalLimbs; ++k) {
        const uint128 v = static_cast<uint128>(part.limbs[k]) << pad;
        part.aligned[k] |= static_cast<uint64_t>(v);
        part.aligned[k + 1] |= static_cast<uint64_t>(v >> 64);
    }
    return true;
}

reciprocal reciprocalOf(const datapathPlan& P) {
    reciprocal r;
    const datapathInputs& in = P.in;
    if (in.complexCoefficients) {
        r.complexLead = true;
        const number dRe = numberOf(in.aRe[0]);
        const number dIm = numberOf(in.aIm == nullptr ? 0.0 : in.aIm[0]);
        const number magnitude = dRe * dRe + dIm * dIm;
        r.onIntegers = partOf(dRe / magnitude, r.re) && partOf((-dIm) / magnitude, r.im) &&
                       placeHalfSteps(P, r.re) && placeHalfSteps(P, r.im);
    } else {
        const number one(1.0, number::getDefaultPrecision(),
                         number::getDefaultForceMultiplePrecision());
        r.onIntegers = partOf(one / numberOf(in.aRe[0]), r.re) && placeHalfSteps(P, r.re);
    }
    return r;
}

// The floor of |k|·magnitude / 2^shift and whether it is exact.
inline uint128 scaledProduct(uint64_t k, const reciprocalPart& part, bool& exact) {
    // Limbs below top only carry into it.
    uint128 carry = 0;
    for (int i = 0; i < part.top; ++i) {
        carry += static_cast<uint128>(k) * part.aligned[i];
        carry >>= 64;
    }
    carry += static_cast<uint128>(k) * part.aligned[part.top];
    exact = part.shift == 0 || __builtin_ctzll(k) + part.trailingZeros >= part.shift;
    return carry;
}

// The division's product role: Q_p(k·r) in product steps, k in multiplicand
// steps; the nonzero multiplicands' extremes are kept for the range log.
template <typename Role>
inline T reciprocalProduct(Role& p, roundMode rounding, T k, const reciprocalPart& part,
                           T& smallest, T& largest) {
    if (k == 0 || part.zero) {
        return p.quantize(0, (k < 0) != part.negative);
    }
    smallest = k < smallest ? k : smallest;
    largest = k > largest ? k : largest;
    bool exact;
    const uint64_t magnitude = k < 0 ? -static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
    const uint128 t = scaledProduct(magnitude, part, exact);
    int128 halfSteps = static_cast<int128>(t);
    if ((k < 0) != part.negative) {
        halfSteps = -halfSteps - (exact ? 0 : 1);
    }
    return p.inRange(roundedFromHalfSteps(rounding, halfSteps, exact));
}

// The exact products k·r of the extremes, logged into the product object.
void logReciprocalProducts(const datapathPlan& P, const reciprocalPart& part, T smallest,
                           T largest) {
    if (part.zero || smallest > largest) {
        return;
    }
    number low = numberOf(static_cast<int128>(smallest), P.eM) * part.value;
    number high = numberOf(static_cast<int128>(largest), P.eM) * part.value;
    if (part.negative) {
        low.swap(high);
    }
    P.product->logRange(low, high);
}

// complexSample's quantize calls, the products' and sums' in its order;
// each state part's multiplicand is made once, when the state is
// (state_history.h). Where that order could show (the multiplicand object's
// first zero not yet seen and shared with the products or sums), it runs no
// sample.
//
// The multiplicand role is read at run time (it quantizes once or twice a
// sample). Quiet: the product and sum objects have seen their first zeros
// (checked here) and zeros may take the range test (stepsWithinReach), so
// that no value needs a zero test; where no product can overflow
// (productsStayInRange), a product is a multiply and a shift. The loop that
// is not quiet reads every setting at run time.
template <bool ProductRounds, bool SumRounds, bool RealCoefficients, bool Quiet>
int32_t complexBlock(const datapathPlan& P, const blockLane& L, complexValue<T>* z,
                     const double* xRe, const double* xIm, int32_t xStride, double* yRe,
                     double* yIm, int32_t yStride, int32_t count) {
    if constexpr (Quiet) {
        if (!L.p.zero->seen || !L.s.zero->seen) {
            return complexBlock<false, false, RealCoefficients, false>(P, L, z, xRe, xIm, xStride,
                                                                       yRe, yIm, yStride, count);
        }
    }
    if (count < 1 || (!L.m.zero->seen && (L.m.zero == L.p.zero || L.m.zero == L.s.zero))) {
        return 0;
    }
    gridQuantizer<T> m = L.m;
    // The quiet loop compiles in whether the products and sums round; the
    // other reads every setting at run time, one loop for all.
    using ProductRole = std::conditional_t<Quiet, blockRole<T, anyMode, anyOverflow, ProductRounds>,
                                           gridQuantizer<T>>;
    using SumRole =
        std::conditional_t<Quiet, blockRole<T, anyMode, anyOverflow, SumRounds>, gridQuantizer<T>>;
    ProductRole p(L.p);
    SumRole s(L.s);
    inputSum<anyMode, anyOverflow> input(L.input);
    const int32_t na = P.in.na;
    const int32_t nb = P.in.nb;
    const int32_t nStates = P.in.nStates;
    const bool unit = P.unit;
    const roundMode productRounding = L.p.rounding;
    const int64_t productToSum = P.eP - P.Ls;
    const int64_t sumToSum = P.eS - P.Ls;
    const int64_t sumToState = P.eS - P.Lm;
    const int64_t productToState = P.eP - P.Lm;
    const double outputScale = std::ldexp(1.0, static_cast<int>(P.eS));
    reciprocal lead;
    if (!unit) {
        lead = reciprocalOf(P);
    }
    const bool complexLead = lead.complexLead;
    uint64_t divisions = 0;
    T smallestDivided = largestOf<T>();
    T largestDivided = -largestOf<T>();

    T aRe[complexLoopMostStates] = {}, aIm[complexLoopMostStates] = {};
    T bRe[complexLoopMostStates] = {}, bIm[complexLoopMostStates] = {};
    bool aReNegative[complexLoopMostStates] = {}, aImNegative[complexLoopMostStates] = {};
    bool bReNegative[complexLoopMostStates] = {}, bImNegative[complexLoopMostStates] = {};
    for (int32_t k = 1; k < na; ++k) {
        aRe[k] = static_cast<T>(P.aRe[k].value);
        aReNegative[k] = P.aRe[k].negative;
        if constexpr (!RealCoefficients) {
            aIm[k] = static_cast<T>(P.aIm[k].value);
            aImNegative[k] = P.aIm[k].negative;
        }
    }
    for (int32_t k = 0; k < nb; ++k) {
        bRe[k] = static_cast<T>(P.bRe[k].value);
        bReNegative[k] = P.bRe[k].negative;
        if constexpr (!RealCoefficients) {
            bIm[k] = static_cast<T>(P.bIm[k].value);
            bImNegative[k] = P.bIm[k].negative;
        }
    }
    // Before sample t, state k is history[nStates - 1 + t - k], its
    // multiplicand at the same index (state_history.h).
    T historyRe[mostSamples + complexLoopMostStates];
    T historyIm[mostSamples + complexLoopMostStates];
    T multiplicandsRe[mostSamples + complexLoopMostStates];
    T multiplicandsIm[mostSamples + complexLoopMostStates];
    uint8_t flagsRe[mostSamples + complexLoopMostStates];
    uint8_t flagsIm[mostSamples + complexLoopMostStates];
    uint8_t flagsSeen = 0;
    const auto multiplicandOf =
        [&m, &flagsSeen ](T state, uint8_t & flag) __attribute__((always_inline)) {
        return flaggedMultiplicand(m, state, flag, flagsSeen);
    };
    {
        // The states on entry, counted and logged at their positions only.
        const uncountedMultiplicands<T> uncounted(m);
        for (int32_t k = 0; k < nStates; ++k) {
            const int32_t index = nStates - 1 - k;
            historyRe[index] = z[k].re;
            historyIm[index] = z[k].im;
            multiplicandsRe[index] = 0;
            multiplicandsIm[index] = 0;
            if (index != 0) {
                multiplicandsRe[index] = multiplicandOf(z[k].re, flagsRe[index]);
                multiplicandsIm[index] = multiplicandOf(z[k].im, flagsIm[index]);
            }
        }
    }
    const bool productsInRange = productsStayInRange(P);
    const auto product = [&](T c, bool negative, T multiplicand) __attribute__((always_inline)) {
        const T v = c * multiplicand;
        if constexpr (Quiet) {
            return productsInRange ? p.quantizeInRange(v) : p.quantizeSeen(v);
        } else {
            return p.quantize(v, negative != (multiplicand < 0));
        }
    };
    const auto zeroProduct = [&](bool negative) __attribute__((always_inline)) {
        if constexpr (Quiet) {
            return T{0};
        } else {
            return p.quantize(0, negative);
        }
    };
    const auto sum = [&s](T v) __attribute__((always_inline)) {
        if constexpr (Quiet) {
            s.log(v);
            return s.quantizeSeen(v);
        } else {
            return s.quantize(v);
        }
    };
    // (cRe + i cIm) × (kRe + i kIm), as complexMultiply after its two
    // multiplicands: four products, two sums. A real coefficient's zero
    // imaginary part makes zero products.
    const auto term = [&](int32_t k, const T* cRe, const bool* cReNegative, const T* cIm,
                          const bool* cImNegative, T kRe, T kIm) __attribute__((always_inline)) {
        const T p1 = product(cRe[k], cReNegative[k], kRe);
        const T p2 = RealCoefficients ? zeroProduct(kIm < 0) : product(cIm[k], cImNegative[k], kIm);
        complexValue<T> result;
        result.re = sum(shiftedLeft(p1 - p2, productToSum));
        const T p3 = product(cRe[k], cReNegative[k], kIm);
        const T p4 = RealCoefficients ? zeroProduct(kRe < 0) : product(cIm[k], cImNegative[k], kRe);
        result.im = sum(shiftedLeft(p3 + p4, productToSum));
        return result;
    };
    const auto divided = [&](T k, const reciprocalPart& part) __attribute__((always_inline)) {
        return reciprocalProduct(p, productRounding, k, part, smallestDivided, largestDivided);
    };
    int32_t t = 0;
    for (; t < count && t < mostSamples; ++t) {
        int64_t fRe, cRe, fIm = 0, cIm = 0;
        if (!input.split(xRe[t * xStride], fRe, cRe) ||
            (xIm != nullptr && !input.split(xIm[t * xStride], fIm, cIm))) {
            break;
        }
        // State j's multiplicands are kRe[-j] and kIm[-j].
        const T* kRe = multiplicandsRe + nStates - 1 + t;
        const T* kIm = multiplicandsIm + nStates - 1 + t;
        complexValue<T> w;
        for (int32_t i = na - 1; i >= 1; --i) {
            const complexValue<T> q =
                term(i, aRe, aReNegative, aIm, aImNegative, kRe[1 - i], kIm[1 - i]);
            w.re = sum(shiftedLeft(w.re, sumToSum) - shiftedLeft(q.re, sumToSum));
            w.im = sum(shiftedLeft(w.im, sumToSum) - shiftedLeft(q.im, sumToSum));
        }
        w.re = input.quantize(w.re, fRe, cRe, xRe[t * xStride]);
        if (xIm != nullptr) {
            w.im = input.quantize(w.im, fIm, cIm, xIm[t * xStride]);
        }
        complexValue<T> next;
        if (unit) {
            next.re = shiftedLeft(w.re, sumToState);
            next.im = shiftedLeft(w.im, sumToState);
        } else {
            // divideByReal or divideByComplex on integers.
            const T kRe = m.quantize(shiftedLeft(w.re, sumToState));
            const T kIm = m.quantize(shiftedLeft(w.im, sumToState));
            ++divisions;
            if (complexLead) {
                const T p1 = divided(kRe, lead.re);
                const T p2 = divided(kIm, lead.im);
                const T re = sum(shiftedLeft(p1 - p2, productToSum));
                const T p3 = divided(kRe, lead.im);
                const T p4 = divided(kIm, lead.re);
                const T im = sum(shiftedLeft(p3 + p4, productToSum));
                next.re = shiftedLeft(re, sumToState);
                next.im = shiftedLeft(im, sumToState);
            } else {
                next.re = shiftedLeft(divided(kRe, lead.re), productToState);
                next.im = shiftedLeft(divided(kIm, lead.re), productToState);
            }
        }
        complexValue<T> v;
        for (int32_t j = nb - 1; j >= 1; --j) {
            const complexValue<T> q =
                term(j, bRe, bReNegative, bIm, bImNegative, kRe[1 - j], kIm[1 - j]);
            v.re = sum(shiftedLeft(v.re, sumToSum) + shiftedLeft(q.re, sumToSum));
            v.im = sum(shiftedLeft(v.im, sumToSum) + shiftedLeft(q.im, sumToSum));
        }
        const int32_t index = nStates + t;
        historyRe[index] = next.re;
        historyIm[index] = next.im;
        const T nextRe = multiplicandOf(next.re, flagsRe[index]);
        const T nextIm = multiplicandOf(next.im, flagsIm[index]);
        multiplicandsRe[index] = nextRe;
        multiplicandsIm[index] = nextIm;
        const complexValue<T> q = term(0, bRe, bReNegative, bIm, bImNegative, nextRe, nextIm);
        yRe[t * yStride] =
            static_cast<double>(sum(shiftedLeft(v.re, sumToSum) + shiftedLeft(q.re, sumToSum))) *
            outputScale;
        yIm[t * yStride] =
            static_cast<double>(sum(shiftedLeft(v.im, sumToSum) + shiftedLeft(q.im, sumToSum))) *
            outputScale;
    }
    for (int32_t k = 0; k < nStates; ++k) {
        z[k].re = historyRe[nStates - 1 + t - k];
        z[k].im = historyIm[nStates - 1 + t - k];
    }
    if (t > 0) {
        // The multiplicands' log and counts, and the products' log.
        const valueRange<T> states = rangeOf<T>(historyRe, historyIm, 1, nStates - 1 + t);
        m.smallest = std::min(m.smallest, states.smallest);
        m.largest = std::max(m.largest, states.largest);
        if (flagsSeen != 0) {
            addMultiplicandCounts(flagsRe, nStates, na, nb, t, m.overflows, m.underflows);
            addMultiplicandCounts(flagsIm, nStates, na, nb, t, m.overflows, m.underflows);
        }
        valueRange<T> ranges[complexLoopMostStates + 1];
        positionRanges<T>(multiplicandsRe, multiplicandsIm, nStates, t, ranges);
        for (int32_t i = 1; i < na; ++i) {
            logProducts(p, aRe[i], ranges[i]);
            logProducts(p, aIm[i], ranges[i]);
        }
        for (int32_t j = 0; j < nb; ++j) {
            logProducts(p, bRe[j], ranges[j]);
            logProducts(p, bIm[j], ranges[j]);
        }
    }
    L.m = m;
    if constexpr (Quiet) {
        p.writeBack(L.p);
        s.writeBack(L.s);
    } else {
        L.p = p;
        L.s = s;
    }
    input.writeBack();
    L.m.operations += 2 * divisions;
    L.p.operations += (complexLead ? 4 : 2) * divisions;
    L.s.operations += (complexLead ? 2 : 0) * divisions;
    if (divisions != 0) {
        logReciprocalProducts(P, lead.re, smallestDivided, largestDivided);
        logReciprocalProducts(P, lead.im, smallestDivided, largestDivided);
    }
    L.servedSamples += static_cast<uint64_t>(t);
    return t;
}

template <bool RealCoefficients, bool Quiet> complexLoop complexLoopOf(bool p, bool s) {
    static constexpr complexLoop loops[4] = {complexBlock<false, false, RealCoefficients, Quiet>,
                                             complexBlock<false, true, RealCoefficients, Quiet>,
                                             complexBlock<true, false, RealCoefficients, Quiet>,
                                             complexBlock<true, true, RealCoefficients, Quiet>};
    return loops[(p ? 2 : 0) + (s ? 1 : 0)];
}

} // namespace

bool complexLoopServes(const datapathPlan& P) {
    const datapathInputs& in = P.in;
    if (!in.complexStates || in.trace || in.outputCodes || !P.narrow || P.wideProducts ||
        in.nStates > complexLoopMostStates || in.na < 1 || in.nb < 1 || P.eS < P.Lx ||
        !P.inputsOnGrid || P.sum->settings().wordLength > 59) {
        return false;
    }
    return P.unit || reciprocalOf(P).onIntegers;
}

complexLoop chooseComplexLoop(const datapathPlan& P) {
    if (P.path != servingPath::complexLoop) {
        return nullptr;
    }
    const bool p = P.eP > P.Lp;
    const bool s = P.eS > P.Ls;
    const bool real = !P.in.complexCoefficients;
    if (stepsWithinReach(P)) {
        return real ? complexLoopOf<true, true>(p, s) : complexLoopOf<false, true>(p, s);
    }
    return real ? complexBlock<false, false, true, false>
                : complexBlock<false, false, false, false>;
}

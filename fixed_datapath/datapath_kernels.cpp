// The sample loops of the fixed-point datapath: the general kernels'
// recursion, quantize call for quantize call, on grid integers.
#include <algorithm>
#include <vector>

#include "complex_arithmetic.h"
#include "datapath_plan.h"
#include "df2.h"
#include "exact_values.h"
#include "quantizer_roles.h"

namespace {

constexpr int32_t blockLength = 4096;

struct complexValue {
    int128 re = 0;
    int128 im = 0;
};

// ---- counts and range logs -------------------------------------------------

void mergeCounts(datapathPlan& P) {
    P.m.mergeCounts();
    P.p.mergeCounts();
    P.s.mergeCounts();
}

// A logged extreme that is zero carries the sign of the first zero presented.
number loggedValue(const gridQuantizer& g, int128 v) {
    if (v == 0) {
        return numberOf(g.firstZeroNegative ? -0.0 : 0.0);
    }
    return numberOf(v, g.gridExponent);
}

number quotientOf(const datapathPlan& P, int128 km) {
    number q = numberOf(km, P.eM);
    q /= numberOf(P.in.aRe[0]);
    return q;
}

void mergeLog(datapathPlan& P, gridQuantizer& g, bool withQuotients) {
    const bool quotients = withQuotients && P.smallestDividend <= P.largestDividend;
    if (g.logIsEmpty() && !quotients) {
        return;
    }
    number smallest = numberOf(1.0 / 0.0);
    number largest = numberOf(-1.0 / 0.0);
    if (!g.logIsEmpty()) {
        smallest = loggedValue(g, g.smallest);
        largest = loggedValue(g, g.largest);
    }
    if (quotients) {
        // The rounded quotient grows with the dividend when a[0] > 0.
        number low = quotientOf(P, P.smallestDividend);
        number high = quotientOf(P, P.largestDividend);
        if (P.leadNegative) {
            low.swap(high);
        }
        if (low < smallest) {
            smallest = low;
        }
        if (largest < high) {
            largest = high;
        }
        P.smallestDividend = int128Max;
        P.largestDividend = int128Min;
    }
    g.object->logRange(smallest, largest);
    g.clearLog();
}

void mergeLogs(datapathPlan& P) {
    mergeLog(P, P.m, false);
    mergeLog(P, P.p, true);
    mergeLog(P, P.s, false);
}

void mergeAll(datapathPlan& P) {
    mergeCounts(P);
    mergeLogs(P);
}

int32_t countedEvents() {
    const uint32_t sum = static_cast<uint32_t>(sumQuantizer->eventCount) +
                         static_cast<uint32_t>(productQuantizer->eventCount) +
                         static_cast<uint32_t>(multiplicandQuantizer->eventCount);
    return static_cast<int32_t>(sum);
}

// ---- quantized steps -------------------------------------------------------

// Q_p(c × Q_m(state)), in product steps.
inline int128 productOf(datapathPlan& P, const gridCoefficient& c, int128 multiplicand) {
    const int128 v = c.value * multiplicand;
    return P.p.quantize(v, c.negative != (multiplicand < 0));
}

inline int128 multiply(datapathPlan& P, const gridCoefficient& c, int128 state) {
    return productOf(P, c, P.m.quantize(state));
}

// Q_s(lhs ± rhs) of sum and product steps.
inline int128 sumMinusProduct(datapathPlan& P, int128 sum, int128 product) {
    return P.s.quantize(shifted(sum, P.sumToSum) - shifted(product, P.productToSum));
}
inline int128 sumPlusProduct(datapathPlan& P, int128 sum, int128 product) {
    return P.s.quantize(shifted(sum, P.sumToSum) + shifted(product, P.productToSum));
}
inline int128 sumPlusSum(datapathPlan& P, int128 lhs, int128 rhs, bool subtract) {
    const int128 r = shifted(rhs, P.sumToSum);
    return P.s.quantize(shifted(lhs, P.sumToSum) + (subtract ? -r : r));
}

// The real division Q_p(km·2^eM / a[0]), the quotient rounded first as the
// number library divides. Exactly: with t the quotient in half steps,
// t = num / den; when den does not divide num, t lies strictly between two
// half steps and stays there under the library's rounding, whose relative
// error 2^-(2p+64) is below 1 / |num|; when it does, t is exact.
int128 divideByNumbers(datapathPlan& P, int128 km) {
    mergeLogs(P); // keeps the order in which zeros reach the log
    number q = quotientOf(P, km);
    productQuantizer->quantize(q);
    return integerOf(q, P.eP);
}

int128 divide(datapathPlan& P, int128 km) {
    if (km == 0) {
        return P.p.quantize(0, P.leadNegative);
    }
    if (!P.divideByIntegers) {
        return divideByNumbers(P, km);
    }
    gridQuantizer& g = P.p;
    ++g.operations;
    if (km < P.smallestDividend) {
        P.smallestDividend = km;
    }
    if (km > P.largestDividend) {
        P.largestDividend = km;
    }
    int128 t;
    bool exact;
    const int128 dividend = P.leadNegative ? -km : km;
    if (P.divisionShift >= 0) {
        const int128 num = shifted(dividend, P.divisionShift);
        const int128 den = P.divisor;
        t = num / den;
        int128 rest = num % den;
        if (rest < 0) {
            t -= 1;
            rest += den;
        }
        exact = rest == 0;
    } else if (-P.divisionShift <= 72) {
        const int128 den = shifted(P.divisor, -P.divisionShift);
        t = dividend / den;
        int128 rest = dividend % den;
        if (rest < 0) {
            t -= 1;
            rest += den;
        }
        exact = rest == 0;
    } else {
        // |t| < 2^64 / 2^72: between 0 and one half step.
        t = dividend < 0 ? -1 : 0;
        exact = false;
    }
    const int128 floor = t >> 1;
    const bool odd = (t & 1) != 0;
    const droppedPart dropped = exact ? (odd ? droppedPart::half : droppedPart::zero)
                                      : (odd ? droppedPart::aboveHalf : droppedPart::belowHalf);
    const int128 k =
        floor + (roundsUpFromFloor(g.rounding, dropped, t < 0, (floor & 1) != 0) ? 1 : 0);
    return g.inRange(k);
}

// ---- the general kernels' step, for one sample -----------------------------

void prepareGeneral(datapathPlan& P) {
    if (P.generalReady) {
        return;
    }
    const datapathInputs& in = P.in;
    if (in.complexCoefficients) {
        for (int32_t k = 0; k < in.nb; ++k) {
            P.bComplex.push_back({numberOf(in.bRe[k]), numberOf(in.bIm ? in.bIm[k] : 0.0)});
        }
        for (int32_t k = 0; k < in.na; ++k) {
            P.aComplex.push_back({numberOf(in.aRe[k]), numberOf(in.aIm ? in.aIm[k] : 0.0)});
        }
    } else {
        for (int32_t k = 0; k < in.nb; ++k) {
            P.bReal.push_back(numberOf(in.bRe[k]));
        }
        for (int32_t k = 0; k < in.na; ++k) {
            P.aReal.push_back(numberOf(in.aRe[k]));
        }
    }
    P.generalReady = true;
}

void generalStep(datapathPlan& P, int128* z, double x, double& y) {
    prepareGeneral(P);
    mergeLogs(P);
    const int32_t n = P.in.nStates;
    std::vector<number> states;
    for (int32_t k = 0; k < n; ++k) {
        states.push_back(numberOf(z[k], P.m.gridExponent));
    }
    const number input = numberOf(x);
    number output = numberOf(0.0);
    df2(&output, states.data(), P.bReal.data(), P.aReal.data(), &input, P.in.nb, P.in.na, 1, n);
    for (int32_t k = 0; k < n; ++k) {
        z[k] = integerOf(states[k], P.m.gridExponent);
    }
    y = output.todouble();
}

template <typename Coefficient, typename Sample>
void generalComplexStep(const std::vector<Coefficient>& b, const std::vector<Coefficient>& a,
                        datapathPlan& P, complexValue* z, const Sample& x, cnumber& y) {
    const int32_t n = P.in.nStates;
    std::vector<cnumber> states;
    for (int32_t k = 0; k < n; ++k) {
        states.push_back(
            {numberOf(z[k].re, P.m.gridExponent), numberOf(z[k].im, P.m.gridExponent)});
    }
    df2(&y, states.data(), b.data(), a.data(), &x, P.in.nb, P.in.na, 1, n);
    for (int32_t k = 0; k < n; ++k) {
        z[k].re = integerOf(states[k].re, P.m.gridExponent);
        z[k].im = integerOf(states[k].im, P.m.gridExponent);
    }
}

void generalStep(datapathPlan& P, complexValue* z, double xRe, double xIm, double& yRe,
                 double& yIm) {
    prepareGeneral(P);
    mergeLogs(P);
    cnumber y{numberOf(0.0), numberOf(0.0)};
    const datapathInputs& in = P.in;
    if (in.complexInput) {
        const cnumber x{numberOf(xRe), numberOf(xIm)};
        if (in.complexCoefficients) {
            generalComplexStep(P.bComplex, P.aComplex, P, z, x, y);
        } else {
            generalComplexStep(P.bReal, P.aReal, P, z, x, y);
        }
    } else {
        const number x = numberOf(xRe);
        if (in.complexCoefficients) {
            generalComplexStep(P.bComplex, P.aComplex, P, z, x, y);
        } else {
            generalComplexStep(P.bReal, P.aReal, P, z, x, y);
        }
    }
    yRe = y.re.todouble();
    yIm = y.im.todouble();
}

// ---- AllReal ---------------------------------------------------------------

void realSample(datapathPlan& P, int128* z, double x, double& y) {
    int128 input;
    if (!onGrid(partsOf(x), P.s.gridExponent, 124, input)) {
        generalStep(P, z, x, y);
        return;
    }
    const int32_t nb = P.in.nb;
    const int32_t na = P.in.na;
    int128 w = 0;
    for (int32_t i = na - 1; i >= 1; --i) {
        w = sumMinusProduct(P, w, multiply(P, P.aRe[i], z[i - 1]));
    }
    w = P.s.quantize(shifted(w, P.sumToSum) + input);
    int128 state;
    if (P.unit) {
        state = shifted(w, P.sumToState);
    } else {
        const int128 km = P.m.quantize(shifted(w, P.sumToState));
        state = shifted(divide(P, km), P.productToState);
    }
    int128 v = 0;
    for (int32_t j = nb - 1; j >= 1; --j) {
        v = sumPlusProduct(P, v, multiply(P, P.bRe[j], z[j - 1]));
    }
    for (int32_t k = P.in.nStates - 1; k >= 1; --k) {
        z[k] = z[k - 1];
    }
    z[0] = state;
    v = sumPlusProduct(P, v, multiply(P, P.bRe[0], state));
    y = doubleOf(v, P.eS);
}

// ---- the four complex cases ------------------------------------------------

const gridCoefficient zeroCoefficient{};

// (c.re + i c.im) × state: two multiplicands, four products, two sums.
inline complexValue complexMultiply(datapathPlan& P, const gridCoefficient& cRe,
                                    const gridCoefficient& cIm, const complexValue& state) {
    const int128 sr = P.m.quantize(state.re);
    const int128 si = P.m.quantize(state.im);
    const int128 p1 = productOf(P, cRe, sr);
    const int128 p2 = productOf(P, cIm, si);
    complexValue result;
    result.re = P.s.quantize(shifted(p1 - p2, P.productToSum));
    const int128 p3 = productOf(P, cRe, si);
    const int128 p4 = productOf(P, cIm, sr);
    result.im = P.s.quantize(shifted(p3 + p4, P.productToSum));
    return result;
}

inline complexValue term(datapathPlan& P, const std::vector<gridCoefficient>& re,
                         const std::vector<gridCoefficient>& im, int32_t k,
                         const complexValue& state) {
    return complexMultiply(P, re[k], im.empty() ? zeroCoefficient : im[k], state);
}

// The normalisation of the complex cases, on numbers through the engine's
// own operations: the reciprocal of a[0] holds more bits than the datapath.
complexValue normalise(datapathPlan& P, int128 re, int128 im) {
    mergeLogs(P);
    prepareGeneral(P);
    cnumber u{numberOf(re, P.eS), numberOf(im, P.eS)};
    if (P.in.complexCoefficients) {
        divideByComplex(u, P.aComplex[0]);
    } else {
        divideByReal(u, P.aReal[0]);
    }
    return {integerOf(u.re, P.m.gridExponent), integerOf(u.im, P.m.gridExponent)};
}

void complexSample(datapathPlan& P, complexValue* z, double xRe, double xIm, double& yRe,
                   double& yIm) {
    const bool complexInput = P.in.complexInput;
    int128 inputRe;
    int128 inputIm = 0;
    if (!onGrid(partsOf(xRe), P.s.gridExponent, 124, inputRe) ||
        (complexInput && !onGrid(partsOf(xIm), P.s.gridExponent, 124, inputIm))) {
        generalStep(P, z, xRe, xIm, yRe, yIm);
        return;
    }
    const int32_t nb = P.in.nb;
    const int32_t na = P.in.na;
    complexValue w;
    for (int32_t k = na - 1; k >= 1; --k) {
        const complexValue p = term(P, P.aRe, P.aIm, k, z[k - 1]);
        w.re = sumPlusSum(P, w.re, p.re, true);
        w.im = sumPlusSum(P, w.im, p.im, true);
    }
    w.re = P.s.quantize(shifted(w.re, P.sumToSum) + inputRe);
    if (complexInput) {
        w.im = P.s.quantize(shifted(w.im, P.sumToSum) + inputIm);
    }
    complexValue state;
    if (P.unit) {
        state.re = shifted(w.re, P.sumToState);
        state.im = shifted(w.im, P.sumToState);
    } else {
        state = normalise(P, w.re, w.im);
    }
    complexValue v;
    for (int32_t k = nb - 1; k >= 1; --k) {
        const complexValue p = term(P, P.bRe, P.bIm, k, z[k - 1]);
        v.re = sumPlusSum(P, v.re, p.re, false);
        v.im = sumPlusSum(P, v.im, p.im, false);
    }
    for (int32_t k = P.in.nStates - 1; k >= 1; --k) {
        z[k] = z[k - 1];
    }
    z[0] = state;
    const complexValue p = term(P, P.bRe, P.bIm, 0, state);
    yRe = doubleOf(sumPlusSum(P, v.re, p.re, false), P.eS);
    yIm = doubleOf(sumPlusSum(P, v.im, p.im, false), P.eS);
}

// ---- drivers ---------------------------------------------------------------

int128 stateOnGrid(const datapathPlan& P, const double* values, int64_t k) {
    int128 v = 0;
    if (values != nullptr) {
        onGrid(partsOf(values[k]), P.m.gridExponent, 126, v);
    }
    return v;
}

void loadStates(const datapathPlan& P, int64_t first, int128* z) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        z[k] = stateOnGrid(P, P.in.ziRe, first + k);
    }
}
void loadStates(const datapathPlan& P, int64_t first, complexValue* z) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        z[k].re = stateOnGrid(P, P.in.ziRe, first + k);
        z[k].im = stateOnGrid(P, P.in.ziIm, first + k);
    }
}

void storeStates(const datapathPlan& P, const int128* z, const datapathOutputs& out,
                 int64_t first) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        out.statesRe[first + k] = doubleOf(z[k], P.m.gridExponent);
    }
}
void storeStates(const datapathPlan& P, const complexValue* z, const datapathOutputs& out,
                 int64_t first) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        out.statesRe[first + k] = doubleOf(z[k].re, P.m.gridExponent);
        out.statesIm[first + k] = doubleOf(z[k].im, P.m.gridExponent);
    }
}

void sample(datapathPlan& P, int128* z, int64_t n, const datapathOutputs& out) {
    realSample(P, z, P.in.xRe[n], out.yRe[n]);
}
void sample(datapathPlan& P, complexValue* z, int64_t n, const datapathOutputs& out) {
    const double xIm = P.in.complexInput ? P.in.xIm[n] : 0.0;
    complexSample(P, z, P.in.xRe[n], xIm, out.yRe[n], out.yIm[n]);
}

template <typename State>
void filterEveryColumn(datapathPlan& P, const datapathOutputs& out, interruptCheck check) {
    const datapathInputs& in = P.in;
    std::vector<State> z(static_cast<size_t>(in.nStates));
    for (int32_t c = 0; c < in.nColumns; ++c) {
        const int64_t samples = static_cast<int64_t>(c) * in.nSamples;
        const int64_t states = static_cast<int64_t>(c) * in.nStates;
        loadStates(P, states, z.data());
        for (int32_t start = 0; start < in.nSamples; start += blockLength) {
            check();
            const int32_t end = std::min(in.nSamples, start + blockLength);
            for (int32_t t = start; t < end; ++t) {
                sample(P, z.data(), samples + t, out);
            }
        }
        if (out.statesRe != nullptr) {
            storeStates(P, z.data(), out, states);
        }
    }
}

template <typename State>
void traceFirstColumn(datapathPlan& P, const datapathOutputs& out, interruptCheck check) {
    const datapathInputs& in = P.in;
    std::vector<State> z(static_cast<size_t>(in.nStates));
    loadStates(P, 0, z.data());
    storeStates(P, z.data(), out, 0);
    for (int32_t t = 0; t < in.nSamples; ++t) {
        if (t % blockLength == 0) {
            check();
        }
        mergeCounts(P);
        const int32_t before = countedEvents();
        sample(P, z.data(), t, out);
        mergeCounts(P);
        const int32_t after = countedEvents();
        out.counts[t] =
            static_cast<int32_t>(static_cast<uint32_t>(after) - static_cast<uint32_t>(before));
        storeStates(P, z.data(), out, static_cast<int64_t>(t + 1) * in.nStates);
    }
}

template <typename State>
void runCall(datapathPlan& P, const datapathOutputs& out, interruptCheck check) {
    if (P.in.trace) {
        if (P.in.nColumns > 0) {
            traceFirstColumn<State>(P, out, check);
        }
    } else {
        filterEveryColumn<State>(P, out, check);
    }
}

} // namespace

void runFixedDatapath(datapathPlan& P, const datapathOutputs& out, interruptCheck check) {
    number::setDefaultPrecision(P.workingPrecision, false);
    try {
        if (P.in.complexStates) {
            runCall<complexValue>(P, out, check);
        } else {
            runCall<int128>(P, out, check);
        }
    } catch (...) {
        mergeAll(P);
        throw;
    }
    mergeAll(P);
}

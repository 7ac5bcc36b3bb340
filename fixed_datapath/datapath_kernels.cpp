// The sample loops of the fixed-point datapath: the general kernels'
// recursion, quantize call for quantize call, on grid integers. A lane holds
// one call's role settings, counts, range logs and constants; whatever leaves
// the lane (a general step, a division on numbers, the end of the call, an
// interrupt) merges its counts and range logs into the quantizer objects
// first, which also keeps the order in which zeros reach the logs.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "block_lane.h"
#include "block_role.h"
#include "complex_arithmetic.h"
#include "complex_loop.h"
#include "datapath_plan.h"
#include "df2.h"
#include "double_fields.h"
#include "exact_values.h"
#include "grid_extremes.h"
#include "low_order_loop.h"
#include "order_n_loop.h"

namespace {

constexpr int32_t blockLength = 4096;

template <typename T> struct coefficient {
    T value = 0;
    int128 wide = 0; // the same, for products formed in 128 bits
    bool negative = false;
};

template <typename T> using coefficients = smallArray<coefficient<T>, heldCoefficients>;

template <typename T> coefficients<T> narrowed(const gridCoefficients& c) {
    coefficients<T> result(c.size());
    for (size_t k = 0; k < c.size(); ++k) {
        result[k] = {static_cast<T>(c[k].value), c[k].value, c[k].negative};
    }
    return result;
}

template <typename T> struct lane {
    gridQuantizer<T> m, p, s;
    gridQuantizer<int128> input; // the sums that take in an input sample
    // The products, when they need 128 bits (wideProducts).
    gridQuantizer<int128> wideProduct;
    bool wideProducts;
    int64_t productToSum, sumToSum, sumToState, productToState, sumToInput;
    double inputScale;  // 2^-Lx
    double outputScale; // 2^eS
    const coefficient<T>* bRe;
    const coefficient<T>* bIm; // null for real coefficients
    const coefficient<T>* aRe;
    const coefficient<T>* aIm;
    int32_t nb, na, nStates;
    bool unit;
    // The real division.
    bool divideByIntegers;
    bool leadNegative;
    int64_t divisor, divisionShift;
    T smallestDividend = largestOf<T>();
    T largestDividend = -largestOf<T>();
    uint64_t servedSamples = 0;

    lane(const datapathPlan& P, const coefficients<T> (&c)[4])
        : wideProducts(P.wideProducts), productToSum(P.eP - P.Ls), sumToSum(P.eS - P.Ls),
          sumToState(P.eS - P.Lm), productToState(P.eP - P.Lm), sumToInput(P.eS - P.Lx),
          inputScale(std::ldexp(1.0, static_cast<int>(-P.Lx))),
          outputScale(std::ldexp(1.0, static_cast<int>(P.eS))), bRe(c[0].data()),
          bIm(c[1].empty() ? nullptr : c[1].data()), aRe(c[2].data()),
          aIm(c[3].empty() ? nullptr : c[3].data()), nb(P.in.nb), na(P.in.na),
          nStates(P.in.nStates), unit(P.unit), divideByIntegers(P.divideByIntegers),
          leadNegative(P.leadNegative), divisor(P.divisor), divisionShift(P.divisionShift) {
        m.configure(P.multiplicand, P.multiplicandZeros, P.Lm);
        p.configure(P.product, P.productZeros, P.Lp);
        s.configure(P.sum, P.sumZeros, P.Ls);
        input.configure(P.sum, P.sumZeros, P.Lx);
        wideProduct.configure(P.product, P.productZeros, P.Lp);
    }
};

// ---- counts and range logs -------------------------------------------------

template <typename T> void mergeCounts(const datapathPlan& P, lane<T>& L) {
    L.m.operations += L.servedSamples * P.multiplicandCalls;
    L.p.operations += L.servedSamples * P.productCalls;
    L.s.operations += L.servedSamples * P.sumCalls;
    L.servedSamples = 0;
    L.m.mergeCounts();
    L.p.mergeCounts();
    L.s.mergeCounts();
    L.input.mergeCounts();
    L.wideProduct.mergeCounts();
}

number quotientOf(const datapathPlan& P, int128 km) {
    number q = numberOf(km, P.eM);
    q /= numberOf(P.in.aRe[0]);
    return q;
}

// The extremes of values that are numbers (the quotients, with the
// products' grid extremes they join).
struct extremes {
    // Made on the first value, so that an empty log costs nothing.
    std::unique_ptr<number> smallest;
    std::unique_ptr<number> largest;

    void add(const number& low, const number& high) {
        if (!smallest) {
            smallest = std::make_unique<number>(low);
            largest = std::make_unique<number>(high);
            return;
        }
        if (low < *smallest) {
            *smallest = low;
        }
        if (*largest < high) {
            *largest = high;
        }
    }
    void mergeInto(formatQuantizer* object) {
        if (smallest) {
            object->logRange(*smallest, *largest);
        }
    }
};

void mergeInto(const gridExtremes& g, formatQuantizer* object) {
    if (g.any) {
        object->logRange(numberOf(g.smallest), numberOf(g.largest));
    }
}

template <typename T> void mergeLogs(const datapathPlan& P, lane<T>& L) {
    gridExtremes m, p, s;
    m.add(L.m);
    p.add(L.p);
    p.add(L.wideProduct);
    s.add(L.s);
    s.add(L.input);
    mergeInto(m, P.multiplicand);
    if (L.smallestDividend <= L.largestDividend) {
        // The rounded quotient grows with the dividend when a[0] > 0. The
        // quotients are numbers: they join the products' extremes as numbers.
        number low = quotientOf(P, L.smallestDividend);
        number high = quotientOf(P, L.largestDividend);
        if (L.leadNegative) {
            low.swap(high);
        }
        extremes q;
        if (p.any) {
            q.add(numberOf(p.smallest), numberOf(p.largest));
        }
        q.add(low, high);
        q.mergeInto(P.product);
        L.smallestDividend = largestOf<T>();
        L.largestDividend = -largestOf<T>();
    } else {
        mergeInto(p, P.product);
    }
    mergeInto(s, P.sum);
}

template <typename T> void mergeAll(const datapathPlan& P, lane<T>& L) {
    mergeCounts(P, L);
    mergeLogs(P, L);
}

// The lane after merging: taken and given back by value, so that the loops'
// lane never has its address taken and stays in registers.
template <typename T> __attribute__((noinline)) lane<T> merged(const datapathPlan& P, lane<T> L) {
    mergeAll(P, L);
    return L;
}
// The per-sample count of trace mode as it would read if the lane were
// merged: the three counted roles' event counts and the overflows not yet
// added to them, each as often as its object is counted.
template <typename T> uint32_t pendingEvents(const datapathPlan& P, const lane<T>& L) {
    return static_cast<uint32_t>(P.roles->countedEvents()) + P.multiplicandWeight * L.m.overflows +
           P.productWeight * (L.p.overflows + L.wideProduct.overflows) +
           P.sumWeight * (L.s.overflows + L.input.overflows);
}

// ---- quantized steps -------------------------------------------------------

// Q_p(c × multiplicand), in product steps.
template <typename T> inline T productOf(lane<T>& L, const coefficient<T>& c, T multiplicand) {
    const bool negativeZero = c.negative != (multiplicand < 0);
    if (L.wideProducts) {
        return static_cast<T>(
            L.wideProduct.quantize(c.wide * static_cast<int128>(multiplicand), negativeZero));
    }
    return L.p.quantize(c.value * multiplicand, negativeZero);
}

template <typename T> inline T multiply(lane<T>& L, const coefficient<T>& c, T state) {
    return productOf(L, c, L.m.quantize(state));
}

template <typename T> inline T shifted(T v, int64_t n) {
    using unsignedT = typename gridQuantizer<T>::unsignedT;
    return static_cast<T>(static_cast<unsignedT>(v) << n);
}

// Q_s(sum ± product), in sum steps.
template <typename T> inline T sumWithProduct(lane<T>& L, T sum, T product, bool subtract) {
    const T p = shifted(product, L.productToSum);
    return L.s.quantize(shifted(sum, L.sumToSum) + (subtract ? -p : p));
}
template <typename T> inline T sumWithSum(lane<T>& L, T lhs, T rhs, bool subtract) {
    const T r = shifted(rhs, L.sumToSum);
    return L.s.quantize(shifted(lhs, L.sumToSum) + (subtract ? -r : r));
}

// An input sample on the input grid, or false (NaN, Inf, off the grid, too
// large): that sample then takes the general step.
inline bool inputOnGrid(double inputScale, int64_t inputGrid, double x, int128& v) {
    // x·2^-Lx is exact unless it underflows; from 2^53 up a double is an
    // integer.
    const double t = x * inputScale;
    const double magnitude = std::fabs(t);
    if (magnitude < 0x1p62) {
        const int64_t i = static_cast<int64_t>(t);
        if (static_cast<double>(i) == t && (i != 0 || x == 0)) {
            v = i;
            return true;
        }
    } else if (magnitude < 0x1p124) {
        // A normal double: |t| = significand·2^exponent, exponent >= 10.
        const doubleFields fields = fieldsOf(t);
        const int exponent = static_cast<int>(fields.exponent());
        const int128 significand = static_cast<int64_t>(fields.significand());
        v = fields.negative ? -(significand << exponent) : significand << exponent;
        return true;
    }
    return onGrid(partsOf(x), inputGrid, 124, v);
}
template <typename T> inline bool inputOnGrid(const lane<T>& L, double x, int128& v) {
    return inputOnGrid(L.inputScale, L.input.gridExponent, x, v);
}

// Q_s(sum + input), in sum steps.
template <typename T> inline T sumWithInput(lane<T>& L, T sum, int128 input) {
    return static_cast<T>(L.input.quantize(shifted<int128>(sum, L.sumToInput) + input));
}

// The real division on numbers: the quotient of numbers, then the product
// quantizer itself.
template <typename T> __attribute__((noinline)) T divideByNumbers(const datapathPlan& P, T km) {
    number q = quotientOf(P, km);
    P.roles->productQuantizer->quantize(q);
    return static_cast<T>(integerOf(q, P.eP));
}

// The quotient km·2^eM / a[0] in product steps, rounded as the product
// quantizer rounds, before its range test; km is not zero.
template <typename T> int128 quotientInSteps(const lane<T>& L, roundMode rounding, T km) {
    return quotientInSteps(realDivision{L.leadNegative, L.divisor, L.divisionShift}, rounding, km);
}

// The real division Q_p(km·2^eM / a[0]), the quotient rounded first as the
// number library divides. With t the quotient in half steps, t = num / den;
// when den does not divide num, t lies strictly between two half steps and
// stays there under the library's rounding, whose relative error 2^-(2p+64)
// is below 1 / |num|; when it does, t is exact. Either way the rounding to
// the product format sees what it sees in the general kernel.
template <typename T> T divide(const datapathPlan& P, lane<T>& L, T km) {
    if (!L.divideByIntegers) {
        L = merged(P, L);
        return divideByNumbers(P, km);
    }
    gridQuantizer<T>& g = L.p;
    ++g.operations;
    if (km == 0) {
        return g.quantize(0, L.leadNegative);
    }
    if (km < L.smallestDividend) {
        L.smallestDividend = km;
    }
    if (km > L.largestDividend) {
        L.largestDividend = km;
    }
    return g.inRange(quotientInSteps(L, g.rounding, km));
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

template <typename T> number stateNumber(const datapathPlan& P, T v) {
    return numberOf(static_cast<int128>(v), P.Lm);
}
template <typename T> T stateInteger(const datapathPlan& P, const number& v) {
    return static_cast<T>(integerOf(v, P.Lm));
}

// Where one output goes: the host's double, or, where code is not null, its
// code on the sum grid.
struct outputSlot {
    double* value;
    int128* code;
};

// A sum output of v sum steps.
template <typename T> inline void writeOutput(const lane<T>& L, outputSlot y, T v) {
    if (y.code != nullptr) {
        *y.code = v;
    } else {
        *y.value = static_cast<double>(v) * L.outputScale;
    }
}
// The general step's output, which the sum quantizer has put on its grid.
inline void writeOutput(const datapathPlan& P, outputSlot y, const number& v) {
    if (y.code != nullptr) {
        *y.code = integerOf(v, P.eS);
    } else {
        *y.value = v.todouble();
    }
}

template <typename T>
__attribute__((noinline)) void generalStep(datapathPlan& P, T* z, double x, outputSlot y) {
    prepareGeneral(P);
    const int32_t n = P.in.nStates;
    std::vector<number> states;
    for (int32_t k = 0; k < n; ++k) {
        states.push_back(stateNumber(P, z[k]));
    }
    const number input = numberOf(x);
    number output = numberOf(0.0);
    df2(*P.roles, &output, states.data(), P.bReal.data(), P.aReal.data(), &input, P.in.nb, P.in.na,
        1, n);
    for (int32_t k = 0; k < n; ++k) {
        z[k] = stateInteger<T>(P, states[k]);
    }
    writeOutput(P, y, output);
}

template <typename T, typename Coefficient, typename Sample>
void generalComplexStep(const std::vector<Coefficient>& b, const std::vector<Coefficient>& a,
                        datapathPlan& P, complexValue<T>* z, const Sample& x, cnumber& y) {
    const int32_t n = P.in.nStates;
    std::vector<cnumber> states;
    for (int32_t k = 0; k < n; ++k) {
        states.push_back({stateNumber(P, z[k].re), stateNumber(P, z[k].im)});
    }
    df2(*P.roles, &y, states.data(), b.data(), a.data(), &x, P.in.nb, P.in.na, 1, n);
    for (int32_t k = 0; k < n; ++k) {
        z[k].re = stateInteger<T>(P, states[k].re);
        z[k].im = stateInteger<T>(P, states[k].im);
    }
}

template <typename T>
__attribute__((noinline)) void generalStep(datapathPlan& P, complexValue<T>* z, double xRe,
                                           double xIm, outputSlot yRe, outputSlot yIm) {
    prepareGeneral(P);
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
    writeOutput(P, yRe, y.re);
    writeOutput(P, yIm, y.im);
}

// ---- AllReal ---------------------------------------------------------------

template <typename T>
__attribute__((always_inline)) inline void realSample(datapathPlan& P, lane<T>& L, T* z, double x,
                                                      outputSlot y) {
    int128 input;
    if (!inputOnGrid(L, x, input)) {
        L = merged(P, L);
        generalStep(P, z, x, y);
        return;
    }
    ++L.servedSamples;
    T w = 0;
    for (int32_t i = L.na - 1; i >= 1; --i) {
        w = sumWithProduct(L, w, multiply(L, L.aRe[i], z[i - 1]), true);
    }
    w = sumWithInput(L, w, input);
    T state;
    if (L.unit) {
        state = shifted(w, L.sumToState);
    } else {
        const T km = L.m.quantize(shifted(w, L.sumToState));
        state = shifted(divide(P, L, km), L.productToState);
    }
    T v = 0;
    for (int32_t j = L.nb - 1; j >= 1; --j) {
        v = sumWithProduct(L, v, multiply(L, L.bRe[j], z[j - 1]), false);
    }
    for (int32_t k = L.nStates - 1; k >= 1; --k) {
        z[k] = z[k - 1];
    }
    z[0] = state;
    v = sumWithProduct(L, v, multiply(L, L.bRe[0], state), false);
    writeOutput(L, y, v);
}

// ---- AllReal, order 2 at most: the low-order loop (low_order_loop.h) ----

// The low-order kernel chosen for a call, run on the call's lane: each run
// hands the kernel a view of the lane's roles, constants and totals (the
// kernels live in a library of their own and know no lane). Equal to
// nullptr when the call is not the low-order loop's.
class lowOrderLoop {
  public:
    lowOrderLoop(std::nullptr_t = nullptr) {}
    explicit lowOrderLoop(lowOrderKernel kernel) : kernel_(kernel) {}
    bool operator!=(std::nullptr_t) const { return kernel_ != nullptr; }

    int32_t operator()(lane<int64_t>& L, int64_t* z, const double* x, double* y, int32_t count,
                       const traceBlock& trace) const {
        lowOrderLane view{L.m,
                          L.p,
                          L.s,
                          L.input,
                          L.wideProduct,
                          {},
                          {},
                          L.na,
                          L.nb,
                          L.nStates,
                          L.unit,
                          realDivision{L.leadNegative, L.divisor, L.divisionShift},
                          L.productToSum,
                          L.sumToSum,
                          L.sumToState,
                          L.productToState,
                          L.outputScale,
                          L.smallestDividend,
                          L.largestDividend,
                          L.servedSamples};
        for (int32_t k = 0; k < L.na; ++k) {
            view.a[k] = {L.aRe[k].value, L.aRe[k].wide, L.aRe[k].negative};
        }
        for (int32_t k = 0; k < L.nb; ++k) {
            view.b[k] = {L.bRe[k].value, L.bRe[k].wide, L.bRe[k].negative};
        }
        return kernel_(view, z, x, y, count, trace);
    }

  private:
    lowOrderKernel kernel_ = nullptr;
};

// Null when the plan gives the call to the general block loops.
lowOrderLoop chooseLowOrderLoop(const datapathPlan& P) {
    return lowOrderLoop(chooseLowOrderKernel(P));
}

// ---- the four complex cases ------------------------------------------------

// (c.re + i c.im) × state: two multiplicands, four products, two sums.
template <typename T>
inline complexValue<T> complexMultiply(lane<T>& L, const coefficient<T>& cRe,
                                       const coefficient<T>& cIm, const complexValue<T>& state) {
    const T sr = L.m.quantize(state.re);
    const T si = L.m.quantize(state.im);
    const T p1 = productOf(L, cRe, sr);
    const T p2 = productOf(L, cIm, si);
    complexValue<T> result;
    result.re = L.s.quantize(shifted(p1 - p2, L.productToSum));
    const T p3 = productOf(L, cRe, si);
    const T p4 = productOf(L, cIm, sr);
    result.im = L.s.quantize(shifted(p3 + p4, L.productToSum));
    return result;
}

template <typename T>
inline complexValue<T> term(lane<T>& L, const coefficient<T>* re, const coefficient<T>* im,
                            int32_t k, const complexValue<T>& state) {
    // A real coefficient is promoted with a +0 imaginary part.
    const coefficient<T> zero{};
    return complexMultiply(L, re[k], im == nullptr ? zero : im[k], state);
}

// The normalisation of the complex cases, on numbers through the engine's
// own operations: the reciprocal of a[0] holds more bits than the datapath.
template <typename T>
__attribute__((noinline)) complexValue<T> normalise(datapathPlan& P, T re, T im) {
    prepareGeneral(P);
    cnumber u{numberOf(static_cast<int128>(re), P.eS), numberOf(static_cast<int128>(im), P.eS)};
    if (P.in.complexCoefficients) {
        divideByComplex(*P.roles, u, P.aComplex[0]);
    } else {
        divideByReal(*P.roles, u, P.aReal[0]);
    }
    return {stateInteger<T>(P, u.re), stateInteger<T>(P, u.im)};
}

template <typename T>
__attribute__((always_inline)) inline void complexSample(datapathPlan& P, lane<T>& L,
                                                         complexValue<T>* z, double xRe, double xIm,
                                                         outputSlot yRe, outputSlot yIm) {
    const bool complexInput = P.in.complexInput;
    int128 inputRe;
    int128 inputIm = 0;
    if (!inputOnGrid(L, xRe, inputRe) || (complexInput && !inputOnGrid(L, xIm, inputIm))) {
        L = merged(P, L);
        generalStep(P, z, xRe, xIm, yRe, yIm);
        return;
    }
    ++L.servedSamples;
    complexValue<T> w;
    for (int32_t k = L.na - 1; k >= 1; --k) {
        const complexValue<T> p = term(L, L.aRe, L.aIm, k, z[k - 1]);
        w.re = sumWithSum(L, w.re, p.re, true);
        w.im = sumWithSum(L, w.im, p.im, true);
    }
    w.re = sumWithInput(L, w.re, inputRe);
    if (complexInput) {
        w.im = sumWithInput(L, w.im, inputIm);
    }
    complexValue<T> state;
    if (L.unit) {
        state.re = shifted(w.re, L.sumToState);
        state.im = shifted(w.im, L.sumToState);
    } else {
        L = merged(P, L);
        state = normalise(P, w.re, w.im);
    }
    complexValue<T> v;
    for (int32_t k = L.nb - 1; k >= 1; --k) {
        const complexValue<T> p = term(L, L.bRe, L.bIm, k, z[k - 1]);
        v.re = sumWithSum(L, v.re, p.re, false);
        v.im = sumWithSum(L, v.im, p.im, false);
    }
    for (int32_t k = L.nStates - 1; k >= 1; --k) {
        z[k] = z[k - 1];
    }
    z[0] = state;
    const complexValue<T> p = term(L, L.bRe, L.bIm, 0, state);
    writeOutput(L, yRe, sumWithSum(L, v.re, p.re, false));
    writeOutput(L, yIm, sumWithSum(L, v.im, p.im, false));
}

// ---- AllReal on int128 values: one block in locals -------------------------

// static_cast<double>(v) for |v| < 2^126 (sums hold at most 124 bits),
// inline in place of a library call: a value of 64 bits converts as int64;
// a wider magnitude is cut to 63 bits, the bits cut off kept as a sticky low
// bit (which rounds to nearest-even as they would, 63 bits being more than
// 54), converted, signed, and scaled back by a power of two, exactly.
__attribute__((always_inline)) inline double doubleOf(int128 v) {
    if (static_cast<int64_t>(v) == v) {
        return static_cast<double>(static_cast<int64_t>(v));
    }
    const bool negative = v < 0;
    const uint128 a = negative ? -static_cast<uint128>(v) : static_cast<uint128>(v);
    const uint64_t high = static_cast<uint64_t>(a >> 64);
    const int cut = (high == 0 ? 0 : 64 - __builtin_clzll(high)) + 1;
    const uint64_t sticky = (static_cast<uint64_t>(a) & ((uint64_t{1} << cut) - 1)) != 0 ? 1 : 0;
    const double d =
        static_cast<double>(static_cast<int64_t>(static_cast<uint64_t>(a >> cut) | sticky));
    const double scale = doubleFromBits(static_cast<uint64_t>(1023 + cut) << 52);
    return (negative ? -d : d) * scale;
}

// realSample's recursion for real calls on int128 values in normal mode
// whose lead is one or divided on integers, any order: the roles' constants
// and counts are copied into locals for a block (blockRole: the round mode
// compiled in when the roles share one, the overflow modes read from each
// role), so that they stay in registers. A state's multiplicand that both
// sums use is quantized once and counted twice, as in lowOrderBlock.
// Aligned: products, sums and inputs all on the sum format's grid, so that
// no sum shifts its operands. Runs samples until the first whose input is
// off the grid and returns how many it ran; that one is left to realSample.
template <int Mode, bool Aligned>
int32_t wideRealBlock(lane<int128>& L, int128* z, const double* x, outputSlot y, int32_t count) {
    using T = int128;
    using role = blockRole<T, Mode, anyOverflow, 0>;
    role m(L.m);
    role p(L.p);
    role s(L.s);
    role input(L.input);
    const int32_t na = L.na;
    const int32_t nb = L.nb;
    const int32_t nStates = L.nStates;
    const int32_t shared = std::min(na, nb);
    const bool unit = L.unit;
    const bool leadNegative = L.leadNegative;
    const roundMode productRounding = L.p.rounding;
    const int64_t productToSum = Aligned ? 0 : L.productToSum;
    const int64_t sumToSum = Aligned ? 0 : L.sumToSum;
    const int64_t sumToState = L.sumToState;
    const int64_t productToState = L.productToState;
    const int64_t sumToInput = Aligned ? 0 : L.sumToInput;
    const double inputScale = L.inputScale;
    const int64_t inputGrid = L.input.gridExponent;
    const double outputScale = L.outputScale;
    const coefficient<T>* a = L.aRe;
    const coefficient<T>* b = L.bRe;
    uint64_t divisions = 0;
    T smallestDividend = L.smallestDividend;
    T largestDividend = L.largestDividend;
    // The multiplicands of the states both sums use.
    T k[16];
    T* multiplicands = shared <= 16 ? k : nullptr;
    std::vector<T> many;
    if (multiplicands == nullptr) {
        many.resize(static_cast<size_t>(shared));
        multiplicands = many.data();
    }
    const auto product = [&p](const coefficient<T>& c, T multiplicand) {
        return p.quantizeEither(c.value * multiplicand, c.negative != (multiplicand < 0));
    };
    int32_t t = 0;
    for (; t < count; ++t) {
        int128 in;
        if (!inputOnGrid(inputScale, inputGrid, x[t], in)) {
            break;
        }
        T w = 0;
        for (int32_t i = na - 1; i >= 1; --i) {
            T km;
            if (i < shared) {
                km = m.quantizeEither(z[i - 1], false, 2);
                multiplicands[i] = km;
            } else {
                km = m.quantizeEither(z[i - 1]);
            }
            w = s.quantizeEither(shifted(w, sumToSum) - shifted(product(a[i], km), productToSum));
        }
        w = input.quantizeEither(shifted(w, sumToInput) + in);
        T next;
        if (unit) {
            next = shifted(w, sumToState);
        } else {
            const T km = m.quantizeEither(shifted(w, sumToState));
            ++divisions;
            T q;
            if (km == 0) {
                q = p.quantizeEither(0, leadNegative);
            } else {
                smallestDividend = km < smallestDividend ? km : smallestDividend;
                largestDividend = km > largestDividend ? km : largestDividend;
                q = p.inRange(quotientInSteps(L, productRounding, km));
            }
            next = shifted(q, productToState);
        }
        T v = 0;
        for (int32_t j = nb - 1; j >= 1; --j) {
            const T km = j < shared ? multiplicands[j] : m.quantizeEither(z[j - 1]);
            v = s.quantizeEither(shifted(v, sumToSum) + shifted(product(b[j], km), productToSum));
        }
        for (int32_t i = nStates - 1; i >= 1; --i) {
            z[i] = z[i - 1];
        }
        z[0] = next;
        v = s.quantizeEither(shifted(v, sumToSum) +
                             shifted(product(b[0], m.quantizeEither(next)), productToSum));
        if (y.code != nullptr) {
            y.code[t] = v;
        } else {
            y.value[t] = doubleOf(v) * outputScale;
        }
    }
    m.writeBack(L.m);
    p.writeBack(L.p);
    s.writeBack(L.s);
    input.writeBack(L.input);
    L.p.operations += divisions;
    L.smallestDividend = smallestDividend;
    L.largestDividend = largestDividend;
    L.servedSamples += static_cast<uint64_t>(t);
    return t;
}

using wideRealLoop = int32_t (*)(lane<int128>&, int128*, const double*, outputSlot, int32_t);

// wideRealBlock for a call it serves, chosen once per call; null for the
// others (trace mode, a lead divided on numbers), which realSample serves.
template <bool Aligned> wideRealLoop wideRealLoopOf(roundMode mode) {
    switch (mode) {
    case roundMode::ceil:
        return wideRealBlock<static_cast<int>(roundMode::ceil), Aligned>;
    case roundMode::convergent:
        return wideRealBlock<static_cast<int>(roundMode::convergent), Aligned>;
    case roundMode::fix:
        return wideRealBlock<static_cast<int>(roundMode::fix), Aligned>;
    case roundMode::floor:
        return wideRealBlock<static_cast<int>(roundMode::floor), Aligned>;
    case roundMode::nearest:
        return wideRealBlock<static_cast<int>(roundMode::nearest), Aligned>;
    case roundMode::round:
        return wideRealBlock<static_cast<int>(roundMode::round), Aligned>;
    }
    return wideRealBlock<anyMode, Aligned>;
}

// wideRealBlock for a call it serves, chosen once per call: the round mode
// compiled in when the three roles share it. Null for the other calls
// (trace mode, a lead divided on numbers), which realSample serves.
wideRealLoop chooseWideRealLoop(const datapathPlan& P) {
    if (P.narrow || P.in.complexStates || P.in.trace || !(P.unit || P.divideByIntegers)) {
        return nullptr;
    }
    const bool aligned = P.eP == P.Ls && P.eS == P.Ls && P.Lx == P.Ls;
    const roundMode mode = P.multiplicand->settings().rounding;
    if (mode != P.product->settings().rounding || mode != P.sum->settings().rounding) {
        return aligned ? wideRealBlock<anyMode, true> : wideRealBlock<anyMode, false>;
    }
    return aligned ? wideRealLoopOf<true>(mode) : wideRealLoopOf<false>(mode);
}

// ---- drivers ---------------------------------------------------------------

// The initial state k on the states' grid, from a double or from a code
// (whose lowest set bit planning has seen to lie on or above the grid).
template <typename T>
T stateOnGrid(const datapathPlan& P, const double* values, const int128* codes, int64_t k) {
    int128 v = 0;
    if (codes != nullptr) {
        const int64_t e = P.in.ziCodeExponent;
        v = e >= P.Lm ? shifted(codes[k], e - P.Lm) : codes[k] >> (P.Lm - e);
    } else if (values != nullptr) {
        onGrid(partsOf(values[k]), P.Lm, 126, v);
    }
    return static_cast<T>(v);
}

template <typename T> void loadStates(const datapathPlan& P, int64_t first, T* z) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        z[k] = stateOnGrid<T>(P, P.in.ziRe, P.in.ziCodesRe, first + k);
    }
}
template <typename T> void loadStates(const datapathPlan& P, int64_t first, complexValue<T>* z) {
    const bool codes = P.in.ziCodesRe != nullptr;
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        z[k].re = stateOnGrid<T>(P, P.in.ziRe, P.in.ziCodesRe, first + k);
        z[k].im = codes && P.in.ziCodesIm == nullptr
                      ? 0
                      : stateOnGrid<T>(P, P.in.ziIm, P.in.ziCodesIm, first + k);
    }
}

// The states as doubles, rounded to nearest as the general kernels' are,
// or as codes on the states' grid.
template <typename T>
void storeStates(const datapathPlan& P, const T* z, const datapathOutputs& out, int64_t first) {
    if (out.stateCodesRe != nullptr) {
        std::copy(z, z + P.in.nStates, out.stateCodesRe + first);
        return;
    }
    // Exact scaling: the states' grid keeps every nonzero state normal.
    const double scale = std::ldexp(1.0, static_cast<int>(P.Lm));
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        out.statesRe[first + k] = static_cast<double>(z[k]) * scale;
    }
}
template <typename T>
void storeStates(const datapathPlan& P, const complexValue<T>* z, const datapathOutputs& out,
                 int64_t first) {
    if (out.stateCodesRe != nullptr) {
        for (int32_t k = 0; k < P.in.nStates; ++k) {
            out.stateCodesRe[first + k] = z[k].re;
            out.stateCodesIm[first + k] = z[k].im;
        }
        return;
    }
    const double scale = std::ldexp(1.0, static_cast<int>(P.Lm));
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        out.statesRe[first + k] = static_cast<double>(z[k].re) * scale;
        out.statesIm[first + k] = static_cast<double>(z[k].im) * scale;
    }
}

inline outputSlot slotOf(double* values, int128* codes, int64_t n) {
    return codes != nullptr ? outputSlot{nullptr, codes + n} : outputSlot{values + n, nullptr};
}

template <typename T>
inline void sample(datapathPlan& P, lane<T>& L, T* z, int64_t n, const datapathOutputs& out) {
    realSample(P, L, z, P.in.xRe[n], slotOf(out.yRe, out.yCodesRe, n));
}
template <typename T>
inline void sample(datapathPlan& P, lane<T>& L, complexValue<T>* z, int64_t n,
                   const datapathOutputs& out) {
    const int64_t i = n * P.in.inputStride;
    const int64_t o = n * out.outputStride;
    const double xIm = P.in.complexInput ? P.in.xIm[i] : 0.0;
    // Codes are never interleaved (their calls keep outputStride 1).
    complexSample(P, L, z, P.in.xRe[i], xIm, slotOf(out.yRe, out.yCodesRe, o),
                  slotOf(out.yIm, out.yCodesIm, o));
}

inline blockLane blockLaneOf(lane<int64_t>& L) {
    return blockLane{L.m,
                     L.p,
                     L.s,
                     L.wideProduct,
                     L.input,
                     L.smallestDividend,
                     L.largestDividend,
                     L.servedSamples};
}

template <typename T, typename State>
void filterEveryColumn(datapathPlan& P, lane<T>& L, const datapathOutputs& out,
                       interruptCheck check) {
    const datapathInputs& in = P.in;
    [[maybe_unused]] lowOrderLoop loop = nullptr;
    [[maybe_unused]] orderNLoop orderN = nullptr;
    [[maybe_unused]] complexLoop complexN = nullptr;
    if constexpr (std::is_same_v<State, int64_t>) {
        loop = chooseLowOrderLoop(P);
        orderN = chooseOrderNLoop(P);
    }
    if constexpr (std::is_same_v<State, complexValue<int64_t>>) {
        complexN = chooseComplexLoop(P);
    }
    [[maybe_unused]] wideRealLoop wide = nullptr;
    if constexpr (std::is_same_v<State, int128>) {
        wide = chooseWideRealLoop(P);
    }
    std::vector<State> z(static_cast<size_t>(in.nStates));
    for (int32_t c = 0; c < in.nColumns; ++c) {
        const int64_t samples = static_cast<int64_t>(c) * in.nSamples;
        const int64_t states = static_cast<int64_t>(c) * in.nStates;
        loadStates(P, states, z.data());
        for (int32_t start = 0; start < in.nSamples; start += blockLength) {
            check();
            const int32_t end = std::min(in.nSamples, start + blockLength);
            lane<T> local = L;
            int32_t t = start;
            if constexpr (std::is_same_v<State, int64_t>) {
                while (loop != nullptr && t < end) {
                    t += loop(local, z.data(), in.xRe + samples + t, out.yRe + samples + t, end - t,
                              traceBlock{});
                    if (t < end) {
                        sample(P, local, z.data(), samples + t, out);
                        ++t;
                    }
                }
                while (orderN != nullptr && t < end) {
                    t += orderN(P, blockLaneOf(local), z.data(), in.xRe + samples + t,
                                out.yRe + samples + t, end - t);
                    if (t < end) {
                        sample(P, local, z.data(), samples + t, out);
                        ++t;
                    }
                }
            }
            if constexpr (std::is_same_v<State, complexValue<int64_t>>) {
                while (complexN != nullptr && t < end) {
                    const int64_t i = (samples + t) * in.inputStride;
                    const int64_t o = (samples + t) * out.outputStride;
                    t += complexN(P, blockLaneOf(local), z.data(), in.xRe + i,
                                  in.complexInput ? in.xIm + i : nullptr, in.inputStride,
                                  out.yRe + o, out.yIm + o, out.outputStride, end - t);
                    if (t < end) {
                        sample(P, local, z.data(), samples + t, out);
                        ++t;
                    }
                }
            }
            if constexpr (std::is_same_v<State, int128>) {
                while (wide != nullptr && t < end) {
                    t += wide(local, z.data(), in.xRe + samples + t,
                              slotOf(out.yRe, out.yCodesRe, samples + t), end - t);
                    if (t < end) {
                        sample(P, local, z.data(), samples + t, out);
                        ++t;
                    }
                }
            }
            for (; t < end; ++t) {
                sample(P, local, z.data(), samples + t, out);
            }
            L = local;
        }
        if (out.statesRe != nullptr || out.stateCodesRe != nullptr) {
            storeStates(P, z.data(), out, states);
        }
    }
}

template <typename T, typename State>
void traceFirstColumn(datapathPlan& P, lane<T>& L, const datapathOutputs& out,
                      interruptCheck check) {
    const datapathInputs& in = P.in;
    std::vector<State> z(static_cast<size_t>(in.nStates));
    loadStates(P, 0, z.data());
    storeStates(P, z.data(), out, 0);
    [[maybe_unused]] lowOrderLoop loop = nullptr;
    if constexpr (std::is_same_v<State, int64_t>) {
        loop = chooseLowOrderLoop(P);
    }
    const double stateScale = std::ldexp(1.0, static_cast<int>(P.Lm));
    lane<T> local = L;
    for (int32_t t = 0; t < in.nSamples;) {
        if (t % blockLength == 0) {
            L = local;
            check();
        }
        if constexpr (std::is_same_v<State, int64_t>) {
            if (loop != nullptr) {
                // Up to the block's end, or to the sample it leaves.
                const int32_t end = std::min(in.nSamples, (t / blockLength + 1) * blockLength);
                const traceBlock trace{
                    out.counts + t,  out.statesRe + static_cast<int64_t>(t + 1) * in.nStates,
                    stateScale,      P.multiplicandWeight,
                    P.productWeight, P.sumWeight};
                t += loop(local, z.data(), in.xRe + t, out.yRe + t, end - t, trace);
                if (t == end) {
                    continue;
                }
            }
        }
        // The objects' counts plus what the lane holds unmerged, so that
        // the lane need not be merged around every sample.
        const uint32_t before = pendingEvents(P, local);
        sample(P, local, z.data(), t, out);
        const uint32_t after = pendingEvents(P, local);
        out.counts[t] = static_cast<int32_t>(after - before);
        storeStates(P, z.data(), out, static_cast<int64_t>(t + 1) * in.nStates);
        ++t;
    }
    L = local;
}

template <typename T, typename State>
void runCall(datapathPlan& P, const datapathOutputs& out, interruptCheck check) {
    const coefficients<T> parts[4] = {narrowed<T>(P.bRe), narrowed<T>(P.bIm), narrowed<T>(P.aRe),
                                      narrowed<T>(P.aIm)};
    lane<T> L(P, parts);
    try {
        if (P.in.trace) {
            if (P.in.nColumns > 0) {
                traceFirstColumn<T, State>(P, L, out, check);
            }
        } else {
            filterEveryColumn<T, State>(P, L, out, check);
        }
    } catch (...) {
        mergeAll(P, L);
        throw;
    }
    mergeAll(P, L);
}

} // namespace

void runFixedDatapath(datapathPlan& P, const datapathOutputs& out, interruptCheck check) {
    if (P.in.complexStates) {
        if (P.narrow) {
            runCall<int64_t, complexValue<int64_t>>(P, out, check);
        } else {
            runCall<int128, complexValue<int128>>(P, out, check);
        }
    } else if (P.narrow) {
        runCall<int64_t, int64_t>(P, out, check);
    } else {
        runCall<int128, int128>(P, out, check);
    }
}

#include "order_n_loop.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "block_role.h"
#include "input_sum.h"
#include "product_bounds.h"
#include "quotient_in_steps.h"
#include "state_history.h"

namespace {

constexpr int32_t mostSamples = 4096; // the block loops' longest block

template <typename T> inline T shiftedLeft(T v, int64_t n) {
    using unsignedT = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<unsignedT>(v) << n);
}

// realSample's quantize calls, the products' and sums' in its order; each
// state's multiplicand is made once, when the state is (state_history.h).
// Where that order could show (the multiplicand object's first zero not yet
// seen and shared with the products or sums), it runs no sample.
//
// The multiplicand role is read at run time (it quantizes once or twice a
// sample). Quiet: the product and sum objects have seen their first zeros
// (checked here) and zeros may take the range test (stepsWithinReach), so
// that no value needs a zero test; where no product can overflow
// (productsStayInRange), a product is a multiply and a shift. The loop that
// is not quiet reads every setting at run time.
template <bool ProductRounds, bool SumRounds, bool WideProducts, bool Quiet>
int32_t orderNBlock(const datapathPlan& P, const blockLane& L, int64_t* z, const double* x,
                    double* y, int32_t count) {
    using T = int64_t;
    using C = std::conditional_t<WideProducts, int128, T>;
    if constexpr (Quiet) {
        if (!L.p.zero->seen || !L.s.zero->seen) {
            return orderNBlock<false, false, WideProducts, false>(P, L, z, x, y, count);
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
    using WideProductRole =
        std::conditional_t<Quiet, blockRole<int128, anyMode, anyOverflow, ProductRounds>,
                           gridQuantizer<int128>>;
    using SumRole =
        std::conditional_t<Quiet, blockRole<T, anyMode, anyOverflow, SumRounds>, gridQuantizer<T>>;
    ProductRole p(L.p);
    WideProductRole wideP(L.wideProduct);
    SumRole s(L.s);
    inputSum<anyMode, anyOverflow> input(L.input);
    const int32_t na = P.in.na;
    const int32_t nb = P.in.nb;
    const int32_t nStates = P.in.nStates;
    const bool unit = P.unit;
    const bool leadNegative = P.leadNegative;
    const int64_t divisionShift = P.divisionShift;
    const int64_t divisor = P.divisor;
    const roundMode productRounding = L.p.rounding;
    const int64_t productToSum = P.eP - P.Ls;
    const int64_t sumToSum = P.eS - P.Ls;
    const int64_t sumToState = P.eS - P.Lm;
    const int64_t productToState = P.eP - P.Lm;
    const double outputScale = std::ldexp(1.0, static_cast<int>(P.eS));
    uint64_t divisions = 0;
    T smallestDividend = L.smallestDividend;
    T largestDividend = L.largestDividend;
    C a[orderNLoopMostStates] = {}, b[orderNLoopMostStates] = {};
    bool aNegative[orderNLoopMostStates] = {}, bNegative[orderNLoopMostStates] = {};
    for (int32_t k = 1; k < na; ++k) {
        a[k] = static_cast<C>(P.aRe[k].value);
        aNegative[k] = P.aRe[k].negative;
    }
    for (int32_t k = 0; k < nb; ++k) {
        b[k] = static_cast<C>(P.bRe[k].value);
        bNegative[k] = P.bRe[k].negative;
    }
    T history[mostSamples + orderNLoopMostStates];
    T multiplicands[mostSamples + orderNLoopMostStates];
    uint8_t flags[mostSamples + orderNLoopMostStates];
    uint8_t flagsSeen = 0;
    const auto multiplicandOf =
        [&m, &flags, &flagsSeen ](T state, int32_t index) __attribute__((always_inline)) {
        return flaggedMultiplicand(m, state, flags[index], flagsSeen);
    };
    {
        // The states on entry, counted and logged at their positions only.
        const uncountedMultiplicands<T> uncounted(m);
        for (int32_t k = 0; k < nStates; ++k) {
            const int32_t index = nStates - 1 - k;
            history[index] = z[k];
            multiplicands[index] = index == 0 ? 0 : multiplicandOf(z[k], index);
        }
    }
    const bool productsInRange = productsStayInRange(P);
    const auto product = [&](C c, bool negative, T multiplicand) __attribute__((always_inline)) {
        if constexpr (WideProducts) {
            const int128 v = c * static_cast<int128>(multiplicand);
            if constexpr (Quiet) {
                return static_cast<T>(productsInRange ? wideP.quantizeInRange(v)
                                                      : wideP.quantizeSeen(v));
            } else {
                return static_cast<T>(wideP.quantize(v, negative != (multiplicand < 0)));
            }
        } else {
            const T v = c * multiplicand;
            if constexpr (Quiet) {
                return productsInRange ? p.quantizeInRange(v) : p.quantizeSeen(v);
            } else {
                return p.quantize(v, negative != (multiplicand < 0));
            }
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
    const auto plus = [&](T w, T q) __attribute__((always_inline)) {
        return sum(shiftedLeft(w, sumToSum) + shiftedLeft(q, productToSum));
    };
    const auto minus = [&](T w, T q) __attribute__((always_inline)) {
        return sum(shiftedLeft(w, sumToSum) - shiftedLeft(q, productToSum));
    };
    int32_t t = 0;
    for (; t < count && t < mostSamples; ++t) {
        int64_t f;
        int64_t c;
        if (!input.split(x[t], f, c)) {
            break;
        }
        const T* k = multiplicands + nStates - 1 + t; // state j's multiplicand is k[-j]
        T w = 0;
        for (int32_t i = na - 1; i >= 1; --i) {
            w = minus(w, product(a[i], aNegative[i], k[1 - i]));
        }
        w = input.quantize(w, f, c, x[t]);
        T next;
        if (unit) {
            next = shiftedLeft(w, sumToState);
        } else {
            const T km = m.quantize(shiftedLeft(w, sumToState));
            ++divisions;
            T q;
            if (km == 0) {
                q = p.quantize(0, leadNegative);
            } else {
                smallestDividend = km < smallestDividend ? km : smallestDividend;
                largestDividend = km > largestDividend ? km : largestDividend;
                q = p.inRange(quotientInSteps(realDivision{leadNegative, divisor, divisionShift},
                                              productRounding, km));
            }
            next = shiftedLeft(q, productToState);
        }
        T v = 0;
        for (int32_t j = nb - 1; j >= 1; --j) {
            v = plus(v, product(b[j], bNegative[j], k[1 - j]));
        }
        history[nStates + t] = next;
        const T kNext = multiplicandOf(next, nStates + t);
        multiplicands[nStates + t] = kNext;
        v = plus(v, product(b[0], bNegative[0], kNext));
        y[t] = static_cast<double>(v) * outputScale;
    }
    for (int32_t k = 0; k < nStates; ++k) {
        z[k] = history[nStates - 1 + t - k];
    }
    if (t > 0) {
        // The multiplicands' log and counts, and the products' log.
        const valueRange<T> states = rangeOf<T>(history, nullptr, 1, nStates - 1 + t);
        m.smallest = std::min(m.smallest, states.smallest);
        m.largest = std::max(m.largest, states.largest);
        if (flagsSeen != 0) {
            addMultiplicandCounts(flags, nStates, na, nb, t, m.overflows, m.underflows);
        }
        valueRange<T> ranges[orderNLoopMostStates + 1];
        positionRanges<T>(multiplicands, nullptr, nStates, t, ranges);
        auto& products = [&]() -> auto& {
            if constexpr (WideProducts) {
                return wideP;
            } else {
                return p;
            }
        }
        ();
        for (int32_t i = 1; i < na; ++i) {
            logProducts(products, a[i], ranges[i]);
        }
        for (int32_t j = 0; j < nb; ++j) {
            logProducts(products, b[j], ranges[j]);
        }
    }
    L.m = m;
    if constexpr (Quiet) {
        p.writeBack(L.p);
        wideP.writeBack(L.wideProduct);
        s.writeBack(L.s);
    } else {
        L.p = p;
        L.wideProduct = wideP;
        L.s = s;
    }
    input.writeBack();
    L.p.operations += divisions;
    L.smallestDividend = smallestDividend;
    L.largestDividend = largestDividend;
    L.servedSamples += static_cast<uint64_t>(t);
    return t;
}

template <bool Wide, bool Quiet> orderNLoop orderNLoopOf(bool p, bool s) {
    static constexpr orderNLoop loops[4] = {
        orderNBlock<false, false, Wide, Quiet>, orderNBlock<false, true, Wide, Quiet>,
        orderNBlock<true, false, Wide, Quiet>, orderNBlock<true, true, Wide, Quiet>};
    return loops[(p ? 2 : 0) + (s ? 1 : 0)];
}

} // namespace

// As the low-order loop's conditions, for any order the locals hold and in
// normal mode.
bool orderNLoopServes(const datapathPlan& P) {
    const datapathInputs& in = P.in;
    return !in.complexStates && !in.trace && !in.outputCodes && (P.unit || P.divideByIntegers) &&
           P.narrow && in.nStates <= orderNLoopMostStates && in.na >= 1 && in.nb >= 1 &&
           P.eS >= P.Lx && P.inputsOnGrid && P.sum->settings().wordLength <= 59;
}

orderNLoop chooseOrderNLoop(const datapathPlan& P) {
    if (P.path != servingPath::orderNLoop) {
        return nullptr;
    }
    const bool p = P.eP > P.Lp;
    const bool s = P.eS > P.Ls;
    if (stepsWithinReach(P)) {
        return P.wideProducts ? orderNLoopOf<true, true>(p, s) : orderNLoopOf<false, true>(p, s);
    }
    return P.wideProducts ? orderNBlock<false, false, true, false>
                          : orderNBlock<false, false, false, false>;
}

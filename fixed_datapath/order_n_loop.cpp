#include "order_n_loop.h"

#include <cmath>
#include <type_traits>

#include "block_role.h"
#include "input_sum.h"
#include "lead_division.h"

namespace {

constexpr int32_t mostSamples = 4096; // the block loops' longest block

template <typename T> inline T shiftedLeft(T v, int64_t n) {
    using unsignedT = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<unsignedT>(v) << n);
}

// realSample's quantize calls, in its order, each state's multiplicand made
// where realSample first quantizes it and counted once for each sum that
// uses it (as the low-order loop does). The states of the block are kept in
// one array in the order they arise, so that a sample shifts nothing:
// before sample t, state k is history[nStates - 1 + t - k].
template <bool MultiplicandRounds, bool ProductRounds, bool SumRounds, bool WideProducts>
int32_t orderNBlock(const datapathPlan& P, const blockLane& L, int64_t* z, const double* x,
                    double* y, int32_t count) {
    using T = int64_t;
    using C = std::conditional_t<WideProducts, int128, T>;
    blockRole<T, anyMode, anyOverflow, MultiplicandRounds> m(L.m);
    blockRole<T, anyMode, anyOverflow, ProductRounds> p(L.p);
    blockRole<int128, anyMode, anyOverflow, ProductRounds> wideP(L.wideProduct);
    blockRole<T, anyMode, anyOverflow, SumRounds> s(L.s);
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
    for (int32_t k = 0; k < nStates; ++k) {
        history[nStates - 1 - k] = z[k];
    }
    const auto product = [&p, &wideP](C c, bool negative, T multiplicand) {
        if constexpr (WideProducts) {
            return static_cast<T>(wideP.quantize(c * static_cast<int128>(multiplicand),
                                                 negative != (multiplicand < 0)));
        } else {
            return p.quantize(c * multiplicand, negative != (multiplicand < 0));
        }
    };
    const auto plus = [&](T sum, T q) {
        return s.quantize(shiftedLeft(sum, sumToSum) + shiftedLeft(q, productToSum));
    };
    const auto minus = [&](T sum, T q) {
        return s.quantize(shiftedLeft(sum, sumToSum) - shiftedLeft(q, productToSum));
    };
    // States below this index are used by both sums.
    const int32_t usedTwice = (na < nb ? na : nb) - 1;
    int32_t t = 0;
    for (; t < count && t < mostSamples; ++t) {
        int64_t f;
        int64_t c;
        if (!input.split(x[t], f, c)) {
            break;
        }
        const T* state = history + nStates - 1 + t; // state k is state[-k]
        T multiplicands[orderNLoopMostStates];
        T w = 0;
        for (int32_t i = na - 1; i >= 1; --i) {
            const T k = m.quantize(state[1 - i], false, i - 1 < usedTwice ? 2 : 1);
            multiplicands[i - 1] = k;
            w = minus(w, product(a[i], aNegative[i], k));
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
                q = p.inRange(
                    quotientInSteps(leadNegative, divisionShift, divisor, productRounding, km));
            }
            next = shiftedLeft(q, productToState);
        }
        T v = 0;
        for (int32_t j = nb - 1; j >= 1; --j) {
            const T k = j - 1 < na - 1 ? multiplicands[j - 1] : m.quantize(state[1 - j]);
            v = plus(v, product(b[j], bNegative[j], k));
        }
        history[nStates + t] = next;
        v = plus(v, product(b[0], bNegative[0], m.quantize(next)));
        y[t] = static_cast<double>(v) * outputScale;
    }
    for (int32_t k = 0; k < nStates; ++k) {
        z[k] = history[nStates - 1 + t - k];
    }
    m.writeBack(L.m);
    p.writeBack(L.p);
    wideP.writeBack(L.wideProduct);
    s.writeBack(L.s);
    input.writeBack();
    L.p.operations += divisions;
    L.smallestDividend = smallestDividend;
    L.largestDividend = largestDividend;
    L.servedSamples += static_cast<uint64_t>(t);
    return t;
}

template <bool Wide> orderNLoop orderNLoopOf(bool m, bool p, bool s) {
    static constexpr orderNLoop loops[8] = {
        orderNBlock<false, false, false, Wide>, orderNBlock<false, false, true, Wide>,
        orderNBlock<false, true, false, Wide>,  orderNBlock<false, true, true, Wide>,
        orderNBlock<true, false, false, Wide>,  orderNBlock<true, false, true, Wide>,
        orderNBlock<true, true, false, Wide>,   orderNBlock<true, true, true, Wide>};
    return loops[(m ? 4 : 0) + (p ? 2 : 0) + (s ? 1 : 0)];
}

} // namespace

// As the low-order loop's conditions, for any order the locals hold and in
// normal mode.
bool orderNLoopServes(const datapathPlan& P) {
    const datapathInputs& in = P.in;
    return !in.complexStates && !in.trace && (P.unit || P.divideByIntegers) && P.narrow &&
           in.nStates <= orderNLoopMostStates && in.na >= 1 && in.nb >= 1 && P.eS >= P.Lx &&
           P.inputsOnGrid && P.sum->settings().wordLength <= 59;
}

orderNLoop chooseOrderNLoop(const datapathPlan& P) {
    if (P.path != servingPath::orderNLoop) {
        return nullptr;
    }
    const bool m = P.eM > P.Lm;
    const bool p = P.eP > P.Lp;
    const bool s = P.eS > P.Ls;
    return P.wideProducts ? orderNLoopOf<true>(m, p, s) : orderNLoopOf<false>(m, p, s);
}

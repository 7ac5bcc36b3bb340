// lowOrderBlock: the low-order loop's kernel (low_order_loop.h), a template
// whose parameters fix at compile time what changes its cost: the round
// mode and overflow mode shared by the three roles (blockRole's anyMode and
// anyOverflow read them from each role), whether each role rounds
// (anyRounding: read from the role), whether trace mode writes the samples,
// and whether products are formed in 128 bits. Included by the files that compile its variants.
#pragma once

#include <type_traits>

#include "block_role.h"
#include "input_sum.h"
#include "low_order_loop.h"

// realSample's recursion for na, nb <= 3. A state's multiplicand is quantized
// once for both sums that use it and counted twice, which is what two calls
// on the same value do (the second one can reach no zero the first has not).
template <int Mode, int Wrap, int MultiplicandRounds, int ProductRounds, int SumRounds, bool Trace,
          bool WideProducts>
int32_t lowOrderBlock(lowOrderLane& L, int64_t* z, const double* x, double* y, int32_t count,
                      const traceBlock& trace) {
    using T = int64_t;
    blockRole<T, Mode, Wrap, MultiplicandRounds> m(L.m);
    blockRole<T, Mode, Wrap, ProductRounds> p(L.p);
    // Products of coefficients wider than the lane (unquantized doubles) are
    // formed and rounded in 128 bits, as productOf does; the quantized
    // product fits the lane again.
    blockRole<int128, Mode, Wrap, ProductRounds> wideP(L.wideProduct);
    blockRole<T, Mode, Wrap, SumRounds> s(L.s);
    inputSum<Mode, Wrap> input(L.input);
    const int32_t na = L.na;
    const int32_t nb = L.nb;
    const int32_t nStates = L.nStates;
    const bool unit = L.unit;
    const realDivision division = L.division;
    const roundMode productRounding = L.p.rounding;
    const int64_t productToState = L.productToState;
    uint64_t divisions = 0;
    T smallestDividend = L.smallestDividend;
    T largestDividend = L.largestDividend;
    const int64_t productToSum = L.productToSum;
    const int64_t sumToSum = L.sumToSum;
    const int64_t sumToState = L.sumToState;
    const double outputScale = L.outputScale;
    using C = std::conditional_t<WideProducts, int128, T>;
    C a[3] = {}, b[3] = {};
    bool aNegative[3] = {}, bNegative[3] = {};
    for (int32_t k = 0; k < 3; ++k) {
        a[k] = WideProducts ? L.a[k].wide : L.a[k].value;
        aNegative[k] = L.a[k].negative;
        b[k] = WideProducts ? L.b[k].wide : L.b[k].value;
        bNegative[k] = L.b[k].negative;
    }
    T z0 = z[0];
    T z1 = nStates > 1 ? z[1] : 0;
    T z2 = nStates > 2 ? z[2] : 0;
    // The multiplicand's range log is kept per block, not per value: the
    // states shown as z1 and z0 after the block's first sample are new states
    // of earlier samples, which are shown too, so the log takes the first
    // sample's z1 and z0, each new state and each dividend. A product is
    // c·k, k a quantized multiplicand: for a fixed c its extremes are c
    // times those of k. Products formed in 128 bits are logged so: the block
    // keeps the extremes of the multiplicands of z1, z0 and the new state and
    // multiplies them by their coefficients at its end, a few percent
    // faster than logging each value. Products in 64 bits are logged per
    // value, which measured faster than keeping the three multiplicands'
    // extremes.
    constexpr bool productsFromMultiplicands = WideProducts;
    const T firstZ1 = z1;
    const T firstZ0 = z0;
    const bool usesZ1 = na == 3 || nb == 3;
    const bool usesZ0 = na >= 2 || nb >= 2;
    struct extremes {
        T low = largestOf<T>();
        T high = -largestOf<T>();
        void add(T k) {
            low = k < low ? k : low;
            high = k > high ? k : high;
        }
    };
    extremes k1s, k0s, nextKs;
    const auto product = [&p, &wideP](C c, bool negative, T multiplicand) {
        if constexpr (WideProducts) {
            return static_cast<T>(wideP.quantizeUnlogged(c * static_cast<int128>(multiplicand),
                                                         negative != (multiplicand < 0)));
        } else {
            return p.quantize(c * multiplicand, negative != (multiplicand < 0));
        }
    };
    const auto logProducts = [&p, &wideP](C c, const extremes& k) {
        const C low = c * static_cast<C>(k.low);
        const C high = c * static_cast<C>(k.high);
        if constexpr (WideProducts) {
            wideP.log(low < high ? low : high, low < high ? high : low);
        } else {
            p.log(low < high ? low : high, low < high ? high : low);
        }
    };
    const auto shifted = [](T v, int64_t n) {
        return static_cast<T>(static_cast<uint64_t>(v) << n);
    };
    // Q_s(sum ± product), as sumWithProduct.
    const auto plus = [&](T sum, T q) {
        return s.quantize(shifted(sum, sumToSum) + shifted(q, productToSum));
    };
    const auto minus = [&](T sum, T q) {
        return s.quantize(shifted(sum, sumToSum) - shifted(q, productToSum));
    };
    [[maybe_unused]] const traceBlock traced = trace;
    [[maybe_unused]] const auto events = [&] {
        return traced.multiplicandWeight * m.overflows +
               traced.productWeight * (p.overflows + wideP.overflows) +
               traced.sumWeight * (s.overflows + input.proxy.overflows);
    };
    int32_t t = 0;
    for (; t < count; ++t) {
        [[maybe_unused]] uint32_t before = 0;
        if constexpr (Trace) {
            before = events();
        }
        int64_t h;
        int64_t c;
        if (!input.split(x[t], h, c)) {
            break;
        }
        // The multiplicands of z1 and z0, made where realSample first
        // quantizes them and counted once for each sum that uses them.
        T k1 = 0;
        T k0 = 0;
        T w = 0;
        if (na == 3) {
            k1 = m.quantizeUnlogged(z1, false, nb == 3 ? 2 : 1);
            w = minus(w, product(a[2], aNegative[2], k1));
        }
        if (na >= 2) {
            k0 = m.quantizeUnlogged(z0, false, nb >= 2 ? 2 : 1);
            w = minus(w, product(a[1], aNegative[1], k0));
        }
        w = input.quantize(w, h, c, x[t]);
        T next;
        if (unit) {
            next = shifted(w, sumToState);
        } else {
            // divide's integer division, on the block's roles.
            const T km = m.quantize(shifted(w, sumToState));
            ++divisions;
            T q;
            if (km == 0) {
                q = p.quantize(0, division.leadNegative);
            } else {
                smallestDividend = km < smallestDividend ? km : smallestDividend;
                largestDividend = km > largestDividend ? km : largestDividend;
                q = p.inRange(quotientInSteps(division, productRounding, km));
            }
            next = shifted(q, productToState);
        }
        T v = 0;
        if (nb == 3) {
            if (na != 3) {
                k1 = m.quantizeUnlogged(z1);
            }
            v = plus(v, product(b[2], bNegative[2], k1));
        }
        if (nb >= 2) {
            if (na < 2) {
                k0 = m.quantizeUnlogged(z0);
            }
            v = plus(v, product(b[1], bNegative[1], k0));
        }
        z2 = z1;
        z1 = z0;
        z0 = next;
        const T nextK = m.quantize(next);
        v = plus(v, product(b[0], bNegative[0], nextK));
        if constexpr (productsFromMultiplicands) {
            if (usesZ1) {
                k1s.add(k1);
            }
            if (usesZ0) {
                k0s.add(k0);
            }
            nextKs.add(nextK);
        }
        y[t] = static_cast<double>(v) * outputScale;
        if constexpr (Trace) {
            traced.counts[t] = static_cast<int32_t>(events() - before);
            double* h = traced.history + static_cast<int64_t>(t) * nStates;
            h[0] = static_cast<double>(z0) * traced.stateScale;
            if (nStates > 1) {
                h[1] = static_cast<double>(z1) * traced.stateScale;
            }
            if (nStates > 2) {
                h[2] = static_cast<double>(z2) * traced.stateScale;
            }
        }
    }
    if (t > 0) {
        if (usesZ1) {
            m.log(firstZ1, firstZ1);
        }
        if (usesZ0) {
            m.log(firstZ0, firstZ0);
        }
        if constexpr (productsFromMultiplicands) {
            if (na == 3) {
                logProducts(a[2], k1s);
            }
            if (nb == 3) {
                logProducts(b[2], k1s);
            }
            if (na >= 2) {
                logProducts(a[1], k0s);
            }
            if (nb >= 2) {
                logProducts(b[1], k0s);
            }
            logProducts(b[0], nextKs);
        }
    }
    z[0] = z0;
    if (nStates > 1) {
        z[1] = z1;
    }
    if (nStates > 2) {
        z[2] = z2;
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

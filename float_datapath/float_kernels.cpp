// The sample loops of the float loop: the general kernels' recursion,
// quantize call for quantize call and in their order, on doubles. A lane
// holds the call's three roles with their counts and range logs; the end of
// the call, or an interrupt, merges them into the quantizer objects.
#include <algorithm>
#include <cmath>
#include <vector>

#include "float_plan.h"
#include "quantized_nan.h"

namespace {

constexpr int32_t blockLength = 4096;

struct complexDouble {
    double re = 0;
    double im = 0;
};

struct floatLane {
    floatRole m, p, s;
    uint64_t servedSamples = 0;

    explicit floatLane(const floatPlan& P) {
        m.configure(P.multiplicand, P.multiplicandZeros);
        p.configure(P.product, P.productZeros);
        s.configure(P.sum, P.sumZeros);
    }
};

void mergeAll(const floatPlan& P, floatLane& L) {
    L.m.merge(L.servedSamples * P.multiplicandCalls);
    L.p.merge(L.servedSamples * P.productCalls);
    L.s.merge(L.servedSamples * P.sumCalls);
    L.servedSamples = 0;
}

// The overflows of the lane as trace mode counts them: each as often as its
// role's object is counted among the three roles.
uint32_t pendingEvents(const floatPlan& P, const floatLane& L) {
    return P.multiplicandWeight * L.m.overflows + P.productWeight * L.p.overflows +
           P.sumWeight * L.s.overflows;
}

// Every NaN reaches Octave as its own NaN.
double hostValue(double value) {
    return std::isnan(value) ? defaultNaN() : value;
}

// ---- one sample --------------------------------------------------------------

// A state and what the multiplicand quantizer makes of it, formed when it
// is first presented. Every later presentation shows the quantizer the same
// value, which its log holds already, and counts the same events again.
struct stateValue {
    enum : uint8_t { fresh, quantized, quantizedWithEvents };
    double value = 0;
    double multiplicand = 0;
    uint8_t overflows = 0;
    uint8_t underflows = 0;
    uint8_t kind = fresh;
};

struct complexState {
    stateValue re;
    stateValue im;
};

inline stateValue stateOf(double value) {
    stateValue s;
    s.value = value;
    return s;
}

// A state presented for the first time. MayBeFull (here and below) is false
// when no role has 52 fraction bits (floatRole).
template <bool MayBeFull>
__attribute__((always_inline)) inline double presentedNow(floatLane& L, stateValue& s) {
    const uint32_t overflows = L.m.overflows;
    const uint64_t underflows = L.m.underflows;
    s.multiplicand = L.m.quantize<MayBeFull>(s.value);
    s.overflows = static_cast<uint8_t>(L.m.overflows - overflows);
    s.underflows = static_cast<uint8_t>(L.m.underflows - underflows);
    s.kind = s.overflows != 0 || s.underflows != 0 ? stateValue::quantizedWithEvents
                                                   : stateValue::quantized;
    return s.multiplicand;
}

template <bool MayBeFull>
__attribute__((noinline)) double presentedFirst(floatLane& L, stateValue& s) {
    return presentedNow<MayBeFull>(L, s);
}

// Q_m(state), as each presentation of it counts.
template <bool MayBeFull>
__attribute__((always_inline)) inline double multiplicandOf(floatLane& L, stateValue& s) {
    if (__builtin_expect(s.kind == stateValue::fresh, 0)) {
        return presentedFirst<MayBeFull>(L, s);
    }
    if (s.kind == stateValue::quantizedWithEvents) {
        L.m.overflows += s.overflows;
        L.m.underflows += s.underflows;
    }
    return s.multiplicand;
}

// Q_p(c × Q_m(state)).
template <bool MayBeFull>
__attribute__((always_inline)) inline double realTerm(floatLane& L, const coefficientValue& c,
                                                      stateValue& state) {
    return L.p.quantizeProduct<MayBeFull>(c, multiplicandOf<MayBeFull>(L, state));
}

// The same for a state made in this sample, presented here first.
template <bool MayBeFull>
__attribute__((always_inline)) inline double newStateTerm(floatLane& L, const coefficientValue& c,
                                                          stateValue& state) {
    return L.p.quantizeProduct<MayBeFull>(c, presentedNow<MayBeFull>(L, state));
}

// Biquad: na and nb are 3 when true, the call's otherwise.
template <bool Biquad, bool MayBeFull>
double realSample(const floatPlan& P, floatLane& L, stateValue* z, double x) {
    constexpr bool F = MayBeFull;
    const datapathInputs& in = P.in;
    const int32_t na = Biquad ? 3 : in.na;
    const int32_t nb = Biquad ? 3 : in.nb;
    const int32_t nStates = Biquad ? 3 : in.nStates;
    // Feedback, highest order first, each difference quantized; the input
    // enters last.
    double w;
    if (na >= 2) {
        w = L.s.quantizeFirstTerm<F>(-realTerm<F>(L, P.aRe[na - 1], z[na - 2]));
        for (int32_t i = na - 2; i >= 1; --i) {
            w = L.s.quantizeSum<F>(w, -realTerm<F>(L, P.aRe[i], z[i - 1]));
        }
        w = L.s.quantizeSum<F>(w, x);
    } else {
        w = L.s.quantizeFirstTerm<F>(x);
    }
    if (!P.unit) {
        w = L.p.quantizeQuotient<F>(L.m.quantize<F>(w), P.lead);
    }
    // Feed-forward on the states before the shift.
    double v = 0.0;
    if (nb >= 2) {
        v = L.s.quantizeFirstTerm<F>(realTerm<F>(L, P.bRe[nb - 1], z[nb - 2]));
        for (int32_t j = nb - 2; j >= 1; --j) {
            v = L.s.quantizeSum<F>(v, realTerm<F>(L, P.bRe[j], z[j - 1]));
        }
    }
    for (int32_t k = nStates - 1; k >= 1; --k) {
        z[k] = z[k - 1];
    }
    z[0] = stateOf(w);
    const double p = newStateTerm<F>(L, P.bRe[0], z[0]);
    return nb >= 2 ? L.s.quantizeSum<F>(v, p) : L.s.quantizeFirstTerm<F>(p);
}

// f × s as complexMultiply forms it, from the state's parts multiplicand-
// quantized: the four products product-quantized and combined in pairs,
// real part first.
template <bool F>
__attribute__((always_inline)) inline complexDouble
complexProduct(floatLane& L, const coefficientValue& fRe, const coefficientValue& fIm, double sr,
               double si) {
    const double p1 = L.p.quantizeProduct<F>(fRe, sr);
    const double p2 = L.p.quantizeProduct<F>(fIm, si);
    const double re = L.s.quantizeSum<F>(p1, -p2);
    const double p3 = L.p.quantizeProduct<F>(fRe, si);
    const double p4 = L.p.quantizeProduct<F>(fIm, sr);
    return {re, L.s.quantizeSum<F>(p3, p4)};
}

template <bool F>
__attribute__((always_inline)) inline complexDouble
complexTerm(floatLane& L, const coefficientValue& fRe, const coefficientValue& fIm,
            complexState& state) {
    const double sr = multiplicandOf<F>(L, state.re);
    const double si = multiplicandOf<F>(L, state.im);
    return complexProduct<F>(L, fRe, fIm, sr, si);
}

// The complex cases, whose lead is one: a real input enters the real part
// alone. Biquad: na and nb are 3 when true, the call's otherwise.
template <bool Biquad, bool F>
__attribute__((always_inline)) inline complexDouble
complexSample(const floatPlan& P, floatLane& L, complexState* z, const complexDouble& x) {
    const datapathInputs& in = P.in;
    const int32_t na = Biquad ? 3 : in.na;
    const int32_t nb = Biquad ? 3 : in.nb;
    const int32_t nStates = Biquad ? 3 : in.nStates;
    complexDouble w;
    for (int32_t k = na - 1; k >= 1; --k) {
        const complexDouble t = complexTerm<F>(L, P.aRe[k], P.aIm[k], z[k - 1]);
        w.re = L.s.quantizeSum<F>(w.re, -t.re);
        w.im = L.s.quantizeSum<F>(w.im, -t.im);
    }
    w.re = L.s.quantizeSum<F>(w.re, x.re);
    if (in.complexInput) {
        w.im = L.s.quantizeSum<F>(w.im, x.im);
    }
    complexDouble v;
    for (int32_t k = nb - 1; k >= 1; --k) {
        const complexDouble t = complexTerm<F>(L, P.bRe[k], P.bIm[k], z[k - 1]);
        v.re = L.s.quantizeSum<F>(v.re, t.re);
        v.im = L.s.quantizeSum<F>(v.im, t.im);
    }
    for (int32_t k = nStates - 1; k >= 1; --k) {
        z[k] = z[k - 1];
    }
    z[0] = complexState{stateOf(w.re), stateOf(w.im)};
    // The new state, presented here first.
    const double sr = presentedNow<F>(L, z[0].re);
    const double si = presentedNow<F>(L, z[0].im);
    const complexDouble t = complexProduct<F>(L, P.bRe[0], P.bIm[0], sr, si);
    v.re = L.s.quantizeSum<F>(v.re, t.re);
    v.im = L.s.quantizeSum<F>(v.im, t.im);
    return v;
}

// ---- the host's arrays -------------------------------------------------------

void loadStates(const floatPlan& P, int64_t first, stateValue* z) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        z[k] = stateOf(P.in.ziRe[first + k]);
    }
}
void loadStates(const floatPlan& P, int64_t first, complexState* z) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        z[k].re = stateOf(P.in.ziRe[first + k]);
        z[k].im = stateOf(P.in.ziIm != nullptr ? P.in.ziIm[first + k] : 0.0);
    }
}

void storeStates(const floatPlan& P, const stateValue* z, const datapathOutputs& out,
                 int64_t first) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        out.statesRe[first + k] = hostValue(z[k].value);
    }
}
void storeStates(const floatPlan& P, const complexState* z, const datapathOutputs& out,
                 int64_t first) {
    for (int32_t k = 0; k < P.in.nStates; ++k) {
        out.statesRe[first + k] = hostValue(z[k].re.value);
        out.statesIm[first + k] = hostValue(z[k].im.value);
    }
}

// Samples [first, last): each input read before its output is written.
template <bool Biquad, bool MayBeFull>
void realSamples(const floatPlan& P, floatLane& L, stateValue* z, int64_t first, int64_t last,
                 const datapathOutputs& out) {
    if (Biquad) {
        // The biquad's states in locals for the block.
        stateValue local[3] = {z[0], z[1], z[2]};
        for (int64_t n = first; n < last; ++n) {
            out.yRe[n] = hostValue(realSample<true, MayBeFull>(P, L, local, P.in.xRe[n]));
        }
        std::copy(local, local + 3, z);
        return;
    }
    for (int64_t n = first; n < last; ++n) {
        out.yRe[n] = hostValue(realSample<false, MayBeFull>(P, L, z, P.in.xRe[n]));
    }
}

void samples(const floatPlan& P, floatLane& L, stateValue* z, int64_t first, int64_t last,
             const datapathOutputs& out) {
    const bool biquad = P.in.na == 3 && P.in.nb == 3;
    if (P.anyFull) {
        biquad ? realSamples<true, true>(P, L, z, first, last, out)
               : realSamples<false, true>(P, L, z, first, last, out);
    } else {
        biquad ? realSamples<true, false>(P, L, z, first, last, out)
               : realSamples<false, false>(P, L, z, first, last, out);
    }
}

template <bool Biquad, bool MayBeFull>
void complexSamples(const floatPlan& P, floatLane& L, complexState* z, int64_t first, int64_t last,
                    const datapathOutputs& out) {
    complexState local[3];
    complexState* states = z;
    if (Biquad) {
        std::copy(z, z + 3, local);
        states = local;
    }
    for (int64_t n = first; n < last; ++n) {
        const complexDouble x{P.in.xRe[n], P.in.complexInput ? P.in.xIm[n] : 0.0};
        const complexDouble y = complexSample<Biquad, MayBeFull>(P, L, states, x);
        out.yRe[n] = hostValue(y.re);
        out.yIm[n] = hostValue(y.im);
    }
    if (Biquad) {
        std::copy(local, local + 3, z);
    }
}

void samples(const floatPlan& P, floatLane& L, complexState* z, int64_t first, int64_t last,
             const datapathOutputs& out) {
    const bool biquad = P.in.na == 3 && P.in.nb == 3;
    if (P.anyFull) {
        biquad ? complexSamples<true, true>(P, L, z, first, last, out)
               : complexSamples<false, true>(P, L, z, first, last, out);
    } else {
        biquad ? complexSamples<true, false>(P, L, z, first, last, out)
               : complexSamples<false, false>(P, L, z, first, last, out);
    }
}

// ---- drivers -----------------------------------------------------------------

template <typename State>
void filterEveryColumn(const floatPlan& P, floatLane& L, const datapathOutputs& out,
                       interruptCheck check) {
    const datapathInputs& in = P.in;
    std::vector<State> z(static_cast<size_t>(in.nStates));
    for (int32_t c = 0; c < in.nColumns; ++c) {
        const int64_t first = static_cast<int64_t>(c) * in.nSamples;
        const int64_t states = static_cast<int64_t>(c) * in.nStates;
        loadStates(P, states, z.data());
        for (int32_t start = 0; start < in.nSamples; start += blockLength) {
            check();
            const int32_t end = std::min(in.nSamples, start + blockLength);
            samples(P, L, z.data(), first + start, first + end, out);
            L.servedSamples += static_cast<uint64_t>(end - start);
        }
        if (out.statesRe != nullptr) {
            storeStates(P, z.data(), out, states);
        }
    }
}

template <typename State>
void traceFirstColumn(const floatPlan& P, floatLane& L, const datapathOutputs& out,
                      interruptCheck check) {
    const datapathInputs& in = P.in;
    std::vector<State> z(static_cast<size_t>(in.nStates));
    loadStates(P, 0, z.data());
    storeStates(P, z.data(), out, 0);
    for (int32_t t = 0; t < in.nSamples; ++t) {
        if (t % blockLength == 0) {
            check();
        }
        const uint32_t before = pendingEvents(P, L);
        samples(P, L, z.data(), t, t + 1, out);
        ++L.servedSamples;
        out.counts[t] = static_cast<int32_t>(pendingEvents(P, L) - before);
        storeStates(P, z.data(), out, static_cast<int64_t>(t + 1) * in.nStates);
    }
}

template <typename State>
void runCall(const floatPlan& P, const datapathOutputs& out, interruptCheck check) {
    floatLane L(P);
    try {
        if (P.in.trace) {
            if (P.in.nColumns > 0) {
                traceFirstColumn<State>(P, L, out, check);
            }
        } else {
            filterEveryColumn<State>(P, L, out, check);
        }
    } catch (...) {
        mergeAll(P, L);
        throw;
    }
    mergeAll(P, L);
}

} // namespace

void runFloatDatapath(floatPlan& P, const datapathOutputs& out, interruptCheck check) {
    if (P.in.complexStates) {
        runCall<complexState>(P, out, check);
    } else {
        runCall<stateValue>(P, out, check);
    }
}

/*
 * Runs the four df2 overloads that keep complex states through the same columns and checks
 * outputs, final states and quantize calls. A column always holds complex values; run converts
 * them to the element types of the chosen overload, dropping imaginary parts where that type is
 * real, and runAll wraps it for a whole column from a copy of the states. Expected values come
 * from exactFilter, a plain complex double recursion, or are written out by hand. Tests that loop
 * over overloads and read the log must clear it first, as it keeps growing within a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "bound_quantizers.h"
#include "complex_values.h"
#include "df2.h"
#include "filter_error.h"

namespace {

using complexKernels = boundQuantizers;
using value = std::complex<double>;
using values = std::vector<value>;

// The names tell which of the coefficients and the input are complex. The states and the output
// are complex in all four, so ComplexStates means real coefficients with real input.
enum class overload { AllComplex, ComplexCoefficients, ComplexInput, ComplexStates };
const overload allOverloads[] = {overload::AllComplex, overload::ComplexCoefficients,
                                 overload::ComplexInput, overload::ComplexStates};

const char* name(overload o) {
    switch (o) {
    case overload::AllComplex:
        return "AllComplex";
    case overload::ComplexCoefficients:
        return "ComplexCoefficients";
    case overload::ComplexInput:
        return "ComplexInput";
    default:
        return "ComplexStates";
    }
}
bool complexCoefficients(overload o) {
    return o == overload::AllComplex || o == overload::ComplexCoefficients;
}
bool complexInput(overload o) {
    return o == overload::AllComplex || o == overload::ComplexInput;
}

// What the overload sees of a value: its real part alone where its element
// type is real.
value seen(value v, bool isComplex) {
    return isComplex ? v : value(v.real(), 0.0);
}

// Keeps the real parts only, which must match what seen passes to the exact filter.
std::vector<number> numbers(const values& vs) {
    std::vector<number> out;
    for (value v : vs)
        out.push_back(num(v.real()));
    return out;
}
std::vector<cnumber> cnumbers(const values& vs) {
    std::vector<cnumber> out;
    for (value v : vs)
        out.push_back(cnum(v));
    return out;
}
values todouble(const std::vector<cnumber>& cs) {
    values out;
    for (const cnumber& c : cs)
        out.push_back(::todouble(c));
    return out;
}

// One column: coefficients, input and states as the test describes them.
struct column {
    // The tests fill these by position: numerator b, denominator a with its lead a[0], input x,
    // then the states zi with the most recent first.
    values b, a, x, zi;
};

// Runs the overload over samples [first, first + count) of x, updating zi
// and writing y there; nStates defaults to zi's length.
void run(const quantizerRoles& roles, overload o, const column& c, std::vector<cnumber>& y,
         std::vector<cnumber>& zi, int32_t first, int32_t count, int32_t nStates = -1) {
    const int32_t nb = static_cast<int32_t>(c.b.size());
    const int32_t na = static_cast<int32_t>(c.a.size());
    // A negative count means the true length of zi; the rejection tests pass their count
    // explicitly.
    if (nStates < 0)
        nStates = static_cast<int32_t>(zi.size());
    // Output and input are offset by first, but the states are not: they carry over from one call
    // to the next, which is what lets a column be filtered in pieces.
    cnumber* yAt = y.data() + first;
    // Both the complex and the real versions are built for every overload and stay alive until df2
    // returns, since it receives bare pointers into them.
    const auto cb = cnumbers(c.b), ca = cnumbers(c.a), cx = cnumbers(c.x);
    const auto rb = numbers(c.b), ra = numbers(c.a), rx = numbers(c.x);
    // The pointer types of the coefficients and the input select the df2 overload, so each case
    // differs only in the c or r vectors it passes.
    switch (o) {
    case overload::AllComplex:
        df2(roles, yAt, zi.data(), cb.data(), ca.data(), cx.data() + first, nb, na, count, nStates);
        break;
    case overload::ComplexCoefficients:
        df2(roles, yAt, zi.data(), cb.data(), ca.data(), rx.data() + first, nb, na, count, nStates);
        break;
    case overload::ComplexInput:
        df2(roles, yAt, zi.data(), rb.data(), ra.data(), cx.data() + first, nb, na, count, nStates);
        break;
    case overload::ComplexStates:
        df2(roles, yAt, zi.data(), rb.data(), ra.data(), rx.data() + first, nb, na, count, nStates);
        break;
    }
}

struct result {
    values y, zi;
};

// Starts y at zeros and works on a copy of c.zi, so the same column can be reused for the next
// overload or compared with the final states.
result runAll(const quantizerRoles& roles, overload o, const column& c) {
    std::vector<cnumber> y = cnumbers(values(c.x.size()));
    std::vector<cnumber> zi = cnumbers(c.zi);
    run(roles, o, c, y, zi, 0, static_cast<int32_t>(c.x.size()));
    return {todouble(y), todouble(zi)};
}

// The unquantized recursion in complex doubles, exact for the dyadic values
// of these tests; the leading coefficient's reciprocal is conj(a0) / |a0|².
result exactFilter(overload o, const column& c) {
    // For each sample, w = (x - sum of a[k]·zi[k-1]) / a[0] and y = b[0]·w + sum of b[k]·zi[k-1];
    // then w enters the states at the front. It needs at least one state and one coefficient in
    // each list.
    values b, a, zi = c.zi;
    for (value v : c.b)
        b.push_back(seen(v, complexCoefficients(o)));
    for (value v : c.a)
        a.push_back(seen(v, complexCoefficients(o)));
    // A lead of 2 + 2i gives (2 - 2i) / 8 = 0.25 - 0.25i, still dyadic, so the results can be
    // compared for equality.
    const value reciprocal = std::conj(a[0]) / std::norm(a[0]);
    values y;
    for (value xt : c.x) {
        value w = seen(xt, complexInput(o));
        for (size_t k = 1; k < a.size(); ++k)
            w -= a[k] * zi[k - 1];
        w *= reciprocal;
        value v = b[0] * w;
        for (size_t k = 1; k < b.size(); ++k)
            v += b[k] * zi[k - 1];
        // Shifting from the end down copies each state before it is overwritten; the other
        // direction would spread zi[0] over all of them.
        for (size_t j = zi.size() - 1; j >= 1; --j)
            zi[j] = zi[j - 1];
        zi[0] = w;
        y.push_back(v);
    }
    return {y, zi};
}

TEST_F(complexKernels, unquantizedRecursionMatchesTheExactFilter) {
    // nb = na = 3: the last state is shifted along but never read.
    column c{{{1, 0.5}, {0.25, -1}, {0.5, 0}},
             {{1, 0}, {-0.5, 0.25}, {0, 0.25}},
             {{1, -0.5}, {0, 0.5}, {-1, 0}, {0.25, 0.25}},
             {{0.5, 1}, {0, -0.5}, {2, 3}}};
    for (overload o : allOverloads) {
        // The lead 1 takes the path without division, 2 and 2 + 2i the ones with it.
        for (value lead : {value(1, 0), value(2, 0), value(2, 2)}) {
            // Overloads with real coefficients would see 2 + 2i as 2, which the previous lead
            // already covers.
            if (!complexCoefficients(o) && lead.imag() != 0)
                continue;
            c.a[0] = lead;
            const result got = runAll(roles, o, c);
            const result want = exactFilter(o, c);
            EXPECT_EQ(got.y, want.y) << name(o) << ", a0 " << lead;
            EXPECT_EQ(got.zi, want.zi) << name(o) << ", a0 " << lead;
        }
    }
}

TEST_F(complexKernels, termsRunHighestOrderFirstOnTheStatesBeforeTheShift) {
    // The real parts are chosen so that order and timing show in the log: after the shift, b[2]
    // would meet 1 instead of 3 and give 4 instead of 12, and b[1] would meet w. The third state,
    // 5 + 6i, must not appear at all.
    const column c{{{1, 0}, {2, 0}, {4, 0}},
                   {{1, 0}, {0.5, 0}, {0.25, 0}},
                   {{0, 0}},
                   {{1, 2}, {3, 4}, {5, 6}}};
    runAll(roles, overload::AllComplex, c);
    // w = -(0.25·(3 + 4i)) - 0.5·(1 + 2i) = -1.25 - 2i.
    std::vector<double> multiplicands, firstProducts;
    for (const quantizeCall& call : log) {
        if (call.role == 'm')
            multiplicands.push_back(call.value);
    }
    // A complex product logs four 'p' calls, the first being real part times real part, so every
    // fourth one identifies its term. The counter advances only on 'p' entries because the role is
    // tested first.
    for (size_t i = 0, products = 0; i < log.size(); ++i) {
        if (log[i].role == 'p' && products++ % 4 == 0)
            firstProducts.push_back(log[i].value);
    }
    EXPECT_EQ(multiplicands, (std::vector<double>{3, 4, 1, 2, 3, 4, 1, 2, -1.25, -2}));
    // a[2]·zi[1], a[1]·zi[0], b[2]·zi[1], b[1]·zi[0], b[0]·w (real parts).
    EXPECT_EQ(firstProducts, (std::vector<double>{0.75, 0.5, 12, 2, -1.25}));
}

// With b[0] = 1 the output shows the rounded w and the state the unrounded one. Storing the
// rounded value would feed the rounding error back into later samples.
TEST_F(complexKernels, storedStateIsNotMultiplicandQuantized) {
    multiplicand.roundTo(1, rounding::floor);
    for (overload o : allOverloads) {
        log.clear();
        const column c{{{1, 0}}, {{1, 0}}, {{0.75, 0.25}}, {{0, 0}}};
        const result r = runAll(roles, o, c);
        const value w = complexInput(o) ? value(0.75, 0.25) : value(0.75, 0);
        EXPECT_EQ(r.zi, values{w}) << name(o);
        // Only the product sees the multiplicand-quantized (0.5, 0).
        EXPECT_EQ(r.y, values{value(0.5, 0)}) << name(o);
    }
}

// Each coefficient-state product costs 2 'm', 4 'p' and 4 's' calls: two sums inside the
// multiplication and two to accumulate it. The table holds what the input step adds: one sum per
// real part of the input, then 2 'm' and 2 'p' for a real lead, or 2 'm', 4 'p' and 2 's' for a
// complex one.
TEST_F(complexKernels, quantizeCallsPerSampleFollowTheOverloadAndTheLead) {
    struct countCase {
        overload o;
        bool unit;
        size_t inputM, inputP, inputS; // the input step's calls
    };
    const countCase cases[] = {
        {overload::AllComplex, true, 0, 0, 2},
        {overload::AllComplex, false, 2, 4, 4},
        {overload::ComplexCoefficients, true, 0, 0, 1},
        {overload::ComplexCoefficients, false, 2, 4, 3},
        {overload::ComplexInput, true, 0, 0, 2},
        {overload::ComplexInput, false, 2, 2, 2},
        {overload::ComplexStates, true, 0, 0, 1},
        {overload::ComplexStates, false, 2, 2, 1},
    };
    // eps = 1/16: 1 + 0i and 1 + eps are unit; 1 + 2^-40 i and 1 + 2·eps are not.
    const double eps = 0.0625;
    struct shape {
        size_t nb, na;
    };
    for (const countCase& k : cases) {
        for (shape s : {shape{2, 3}, shape{3, 1}, shape{1, 1}}) {
            column c;
            c.b = values(s.nb, value(0.5, 0.25));
            c.a = values(s.na, value(-0.25, 0.5));
            // The non-unit lead has to be one the overload can see: a tiny imaginary part for
            // complex coefficients, but a real part on the band's edge for real ones, which drop
            // the imaginary part.
            if (complexCoefficients(k.o)) {
                c.a[0] = k.unit ? value(1, 0) : value(1, std::ldexp(1.0, -40));
            } else {
                c.a[0] = k.unit ? value(1 + eps, 0) : value(1 + 2 * eps, 0);
            }
            c.x = values(2, value(0.5, -0.25));
            c.zi = values(std::max(s.nb, s.na), value(0.25, 0.75));
            log.clear();
            runAll(roles, k.o, c);
            // na - 1 feedback terms plus nb output terms. For nb 2 and na 3 that is 4, so the
            // non-unit AllComplex case expects 2·(4·2 + 2) = 20 'm' calls; the outer 2 is the
            // number of samples.
            const size_t products = s.na + s.nb - 1;
            const std::string label = std::string(name(k.o)) + (k.unit ? " unit" : " non-unit") +
                                      ", nb " + std::to_string(s.nb) + ", na " +
                                      std::to_string(s.na);
            EXPECT_EQ(countCalls(log, 'm'), 2 * (products * 2 + k.inputM)) << label;
            EXPECT_EQ(countCalls(log, 'p'), 2 * (products * 4 + k.inputP)) << label;
            EXPECT_EQ(countCalls(log, 's'), 2 * (products * 4 + k.inputS)) << label;
        }
    }
}

// All three roles round, at different widths and directions, so a step done in another order or a
// state rounded between calls would change the values.
TEST_F(complexKernels, oneCallEqualsSuccessiveOneSampleCalls) {
    multiplicand.roundTo(3, rounding::floor);
    product.roundTo(4, rounding::ceil);
    sum.roundTo(5, rounding::floor);
    const column c{{{0.625, 0.375}, {-0.5, 0.25}, {0.125, 0}},
                   {{1.5, -0.25}, {-0.75, 0.5}},
                   {{1, -0.5}, {0.375, 0.5}, {-1, 0.25}, {0.75, -0.75}},
                   {{0.5, 1}, {0.25, -0.5}, {1, 1}}};
    for (overload o : allOverloads) {
        log.clear();
        const result whole = runAll(roles, o, c);
        // Copied because the fixture's log is cleared and refilled by the stepwise run.
        const std::vector<quantizeCall> wholeLog = log;

        log.clear();
        std::vector<cnumber> y = cnumbers(values(c.x.size()));
        std::vector<cnumber> zi = cnumbers(c.zi);
        // The same zi goes through all the calls, each reading x[t] and writing y[t].
        for (int32_t t = 0; t < static_cast<int32_t>(c.x.size()); ++t)
            run(roles, o, c, y, zi, t, 1);
        EXPECT_EQ(todouble(y), whole.y) << name(o);
        EXPECT_EQ(todouble(zi), whole.zi) << name(o);
        EXPECT_EQ(log, wholeLog) << name(o);
    }
}

// Runs the overload expecting filterError with the message; y and zi must be
// left as they were and no quantizer called.
void expectRejected(const quantizerRoles& roles, overload o, const column& c, int32_t nStates,
                    const std::string& message, const std::vector<quantizeCall>& log) {
    // The outputs start at 7 + 7i so that any write before the refusal shows. The log must be
    // empty on entry.
    std::vector<cnumber> y = cnumbers(values(c.x.size(), value(7, 7)));
    std::vector<cnumber> zi = cnumbers(c.zi);
    try {
        run(roles, o, c, y, zi, 0, static_cast<int32_t>(c.x.size()), nStates);
        // Records a failure without leaving the function, so the checks after the catch still run.
        // An exception of another type is not caught here.
        ADD_FAILURE() << name(o) << ": no error";
    } catch (const filterError& e) {
        EXPECT_EQ(std::string(e.what()), message) << name(o);
    }
    EXPECT_EQ(todouble(y), values(c.x.size(), value(7, 7))) << name(o);
    EXPECT_EQ(todouble(zi), c.zi) << name(o);
    EXPECT_TRUE(log.empty()) << name(o);
}

// The lists have 2 and 3 coefficients, so 3 states are required and 2 are given. Running with 0
// samples as well shows that the check does not wait for the first sample.
TEST_F(complexKernels, rejectsAStateCountOtherThanTheLongerCoefficientList) {
    const column c{{{1, 0}, {0.5, 0}}, {{1, 0}, {0.5, 0}, {0.25, 0}}, {{1, 0}}, {{0, 0}, {0, 0}}};
    for (overload o : allOverloads) {
        for (int32_t samples : {1, 0}) {
            column shorter = c;
            shorter.x.resize(samples);
            expectRejected(roles, o, shorter, 2,
                           "df2: length(zi) must be equal to max(length(b),length(a)).", log);
        }
    }
}

TEST_F(complexKernels, rejectsAZeroLeadOutsideTheUnitBandOnly) {
    const column c{{{1, 0}}, {{0, 0}, {0.5, 0.5}}, {{1, 0}}, {{0.25, 0}, {0, 0}}};
    for (overload o : allOverloads) {
        for (int32_t samples : {1, 0}) {
            column shorter = c;
            shorter.x.resize(samples);
            expectRejected(roles, o, shorter, 2,
                           "The leading denominator coefficient must not be zero.", log);
        }
    }
    // A band of ±2 around one holds zero: it counts as one and nothing is divided.
    setEps(1.0);
    for (overload o : allOverloads) {
        const result r = runAll(roles, o, c);
        const value w = value(1, 0) - seen(c.a[1], complexCoefficients(o)) * value(0.25, 0);
        EXPECT_EQ(r.y, values{w}) << name(o);
    }
}

// The lead 2 needs division, yet nothing may be quantized ahead of the first sample: the divisor
// is prepared without a quantize call.
TEST_F(complexKernels, noSamplesLeavesTheStatesAndCallsNoQuantizer) {
    const column c{{{1, 0}, {0.5, 0.5}}, {{2, 0}}, {}, {{0.25, 1}, {3, -1}}};
    for (overload o : allOverloads) {
        const result r = runAll(roles, o, c);
        EXPECT_EQ(r.zi, c.zi) << name(o);
        EXPECT_TRUE(log.empty()) << name(o);
    }
}

} // namespace

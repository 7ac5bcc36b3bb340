// The real kernel's quantize calls, in order and with the values they see,
// and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bound_quantizers.h"
#include "df2.h"
#include "filter_error.h"
#include "format_quantizer.h"
#include "quantizer_roles.h"
#include "real_steps.h"
#include "recording_quantizer.h"

namespace {

// Each value goes through num, so it takes the default precision in force at the call. The
// fixture's SetUp sets 64 bits, which is why the tests build their numbers inside the test body.
std::vector<number> numbers(const std::vector<double>& values) {
    std::vector<number> result;
    for (double value : values) {
        result.push_back(num(value));
    }
    return result;
}

// Reads numbers back so that vectors can be compared with plain double literals; the comparisons
// therefore hold at double precision, not at the 64 bits the numbers carry.
std::vector<double> doubles(const std::vector<number>& values) {
    std::vector<double> result;
    for (const number& value : values) {
        result.push_back(value.todouble());
    }
    return result;
}

// The fixture's coefficient eps of 1/16 makes the unit band (7/8, 9/8).
class realKernel : public boundQuantizers {
  protected:
    // Filters x from states zi; returns y and leaves the final states in zi.
    std::vector<double> filter(const std::vector<double>& b, const std::vector<double>& a,
                               const std::vector<double>& x, std::vector<number>& zi) {
        const std::vector<number> bn = numbers(b), an = numbers(a), xn = numbers(x);
        // df2 writes through a bare pointer, so y must already have one element per sample.
        std::vector<number> y = numbers(std::vector<double>(x.size(), 0.0));
        // The pointers carry no lengths; the four counts follow in the order b, a, x, zi. When df2
        // throws, y is lost with this frame, while zi belongs to the caller and can still be
        // inspected.
        df2(roles, y.data(), zi.data(), bn.data(), an.data(), xn.data(), int32_t(b.size()),
            int32_t(a.size()), int32_t(x.size()), int32_t(zi.size()));
        return doubles(y);
    }
};

// One call of the filter with all it must produce: calls lists the role and the value handed to it
// before any rounding, in call order, and finalStates is what zi holds afterwards.
struct sampleCase {
    std::string name;
    std::vector<double> b, a, x, zi;
    std::vector<quantizeCall> calls;
    std::vector<double> y, finalStates;
};

// The recorders round nothing here, so the expected values are exact arithmetic. In the first case
// the state 4 gives 4 * 0.5 = 2, the feedback sum is -2, and adding the input 1 gives the new
// state -1. Feed-forward gives 4 * 0.25 = 1, then -1 * 2 = -2, so y is -1. The old 4 moves to the
// second place and the 8 drops out.
TEST_F(realKernel, oneSampleMakesTheQuantizeCallsInOrder) {
    const std::vector<sampleCase> cases = {
        {"unit lead: the input joins the feedback sum, nothing is divided",
         {2, 0.25},
         {1, 0.5},
         {1},
         {4, 8},
         {{'m', 4},
          {'p', 2},
          {'s', -2},
          {'s', -1}, // feedback, input
          {'m', 4},
          {'p', 1},
          {'s', 1}, // feed-forward
          {'m', -1},
          {'p', -2},
          {'s', -1}}, // output
         {-1},
         {-1, 4}},
        {"non-unit lead: Q_p(Q_m(Q_s(w + x)) / a0) becomes the state",
         {2, 0.25},
         {2, 0.5},
         {1},
         {4, 8},
         {{'m', 4},
          {'p', 2},
          {'s', -2},
          {'s', -1},
          {'m', -1},
          {'p', -0.5},
          {'m', 4},
          {'p', 1},
          {'s', 1},
          {'m', -0.5},
          {'p', -1},
          {'s', 0}},
         {0},
         {-0.5, 4}},
        {"highest order first; the last state is shifted, never read",
         {1, 4, 8},
         {1, 0.5, 0.25},
         {3},
         {1, 2, 16},
         {{'m', 2},
          {'p', 0.5},
          {'s', -0.5},
          {'m', 1},
          {'p', 0.5},
          {'s', -1},
          {'s', 2},
          {'m', 2},
          {'p', 16},
          {'s', 16},
          {'m', 1},
          {'p', 4},
          {'s', 20},
          {'m', 2},
          {'p', 2},
          {'s', 22}},
         {22},
         {2, 1, 2}},
        {"no feedback or feed-forward terms: input and output still sum-quantized",
         {3},
         {1},
         {0.5},
         {7},
         {{'s', 0.5}, {'m', 0.5}, {'p', 1.5}, {'s', 1.5}},
         {1.5},
         {0.5}},
        {"lead exactly 1 + 2 eps divides",
         {1},
         {1.125},
         {2.25},
         {0},
         {{'s', 2.25}, {'m', 2.25}, {'p', 2}, {'m', 2}, {'p', 2}, {'s', 2}},
         {2},
         {2}},
    };
    for (const sampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log outlives a case, so it must be emptied or the calls of earlier cases
        // would be compared too.
        log.clear();
        std::vector<number> zi = numbers(c.zi);
        EXPECT_EQ(filter(c.b, c.a, c.x, zi), c.y);
        EXPECT_EQ(doubles(zi), c.finalStates);
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(realKernel, multiplicandQuantizationWorksOnCopiesOnly) {
    // Floored to whole numbers, the state 4.5 meets each coefficient as 4,
    // but is stored, shifted and delivered as 4.5; w is stored unfloored too.
    multiplicand.roundTo(0, rounding::floor);
    std::vector<number> zi = numbers({4.5, 0});
    // The multiplicand 4.5 becomes 4, so feedback is 4 * 0.5 = 2 and w is -2 + 0.75 = -1.25. The
    // output is 4 * 1 plus floor(-1.25) * 1, that is 4 - 2 = 2.
    EXPECT_EQ(filter({1, 1}, {1, 0.5}, {0.75}, zi), std::vector<double>{2.0});
    EXPECT_EQ(doubles(zi), (std::vector<double>{-1.25, 4.5}));
    // 4.5 appears twice under 'm' because the state is quantized afresh for each coefficient it
    // meets; reusing one floored copy would change the operation count.
    const std::vector<quantizeCall> calls = {{'m', 4.5}, {'p', 2}, {'s', -2}, {'s', -1.25},
                                             {'m', 4.5}, {'p', 4}, {'s', 4},  {'m', -1.25},
                                             {'p', -2},  {'s', 2}};
    EXPECT_EQ(log, calls);
}

// The lead 1.5 lies outside the unit band, so the division path runs, and rounding in all three
// roles makes a state carried over differently visible in later samples.
TEST_F(realKernel, oneCallEqualsSuccessiveOneSampleCalls) {
    // Trace mode filters one sample at a time over the same states.
    multiplicand.roundTo(3, rounding::floor);
    product.roundTo(4, rounding::floor);
    sum.roundTo(2, rounding::floor);
    const std::vector<double> b = {0.3, -0.7, 0.2}, a = {1.5, -0.4, 0.1};
    const std::vector<double> x = {1, -0.6, 0.35, 2.2, -1.1};
    std::vector<number> whole = numbers({0.5, -0.25, 0.125});
    const std::vector<double> y = filter(b, a, x, whole);
    // A copy is needed, because the stepwise run below logs into the same vector.
    const std::vector<quantizeCall> wholeLog = log;

    log.clear();
    std::vector<number> stepwise = numbers({0.5, -0.25, 0.125});
    std::vector<double> ySteps;
    for (double sample : x) {
        // A call with one sample gives one output, and stepwise keeps the states from one call to
        // the next.
        ySteps.push_back(filter(b, a, {sample}, stepwise).front());
    }
    EXPECT_EQ(ySteps, y);
    EXPECT_EQ(doubles(stepwise), doubles(whole));
    // Equal logs also show that starting a call costs no quantize call of its own.
    EXPECT_EQ(log, wholeLog);
}

// Two states match max(2, 1) and the lead 2 is not zero, so neither refusal applies and the states
// must come back unshifted.
TEST_F(realKernel, noSamplesCallsNoQuantizer) {
    std::vector<number> zi = numbers({1, 2});
    EXPECT_TRUE(filter({1, 2}, {2}, {}, zi).empty());
    EXPECT_EQ(doubles(zi), (std::vector<double>{1, 2}));
    EXPECT_TRUE(log.empty());
}

// Compared as a whole, so rewording the message in df2 breaks the tests that use it.
const std::string stateCountMessage = "df2: length(zi) must be equal to max(length(b),length(a)).";

// The message of the filterError that f throws, or "" when it throws none.
template <typename F> std::string filterErrorOf(F&& f) {
    // Only filterError is caught; an exception of another type leaves the helper and fails the
    // test.
    try {
        f();
    } catch (const filterError& error) {
        return error.what();
    }
    return "";
}

// With two feed-forward coefficients and one feedback coefficient two states are required, so 1 is
// too few and 3 too many.
TEST_F(realKernel, refusesAStateCountOtherThanTheLongerCoefficientList) {
    for (size_t states : {1, 3}) {
        std::vector<number> zi = numbers(std::vector<double>(states, 0.0));
        EXPECT_EQ(filterErrorOf([&] {
                      filter({1, 2}, {1}, {1}, zi);
                  }),
                  stateCountMessage)
            << states << " states";
    }
    // Checked before anything else: also with no samples, and before a zero lead.
    std::vector<number> zi = numbers({0});
    // Both refusals could apply here, one state where two are needed and a lead of zero, so the
    // message shows which test comes first.
    EXPECT_EQ(filterErrorOf([&] { filter({1, 2}, {0}, {}, zi); }), stateCountMessage);
    EXPECT_TRUE(log.empty());
}

TEST_F(realKernel, refusesAZeroLeadOutsideTheUnitBandOnly) {
    std::vector<number> zi = numbers({5});
    EXPECT_EQ(filterErrorOf([&] { filter({1}, {0}, {1}, zi); }),
              "The leading denominator coefficient must not be zero.");
    // Also with no samples: the test follows the unit-lead test, before any sample.
    EXPECT_EQ(filterErrorOf([&] { filter({1}, {0}, {}, zi); }),
              "The leading denominator coefficient must not be zero.");
    // After two refusals the state is still 5: the lead is tested before a state is written.
    EXPECT_EQ(doubles(zi), std::vector<double>{5});
    EXPECT_TRUE(log.empty());

    // With eps 1 the band is (-1, 3): zero counts as one and is never divided by.
    setEps(1);
    // With no feedback term the state becomes the input 1, and 1 * 1 is delivered.
    EXPECT_EQ(filter({1}, {0}, {1}, zi), std::vector<double>{1});
}

// The roles quantize through a formatQuantizer directly, and through the
// vtable any other quantizer.
TEST(bindRoles, formatCastsOfFormatQuantizersOnly) {
    std::vector<quantizeCall> log;
    recordingQuantizer other{'o', log};
    formatQuantizer format(makeQuantizerSettings("fixed", "nearest", "saturate", {16, 14}));
    // The arguments are three coefficient and auxiliary roles, then multiplicand, product and sum,
    // so the fifth place makes format the product quantizer.
    const quantizerRoles roles = bindRoles(other, other, other, other, format, other);
    EXPECT_EQ(roles.multiplicandFormat, nullptr);
    EXPECT_EQ(roles.productFormat, &format);
    EXPECT_EQ(roles.sumFormat, nullptr);
}

TEST(unitLead, holdsStrictlyInsideTwiceEpsOfOne) {
    std::vector<quantizeCall> log;
    recordingQuantizer coefficient{'c', log};
    const quantizerRoles roles =
        bindRoles(coefficient, coefficient, coefficient, coefficient, coefficient, coefficient);
    // There is no fixture behind this test, so it sets the precision itself.
    number::setDefaultPrecision(64, false);
    // 2^-30 is exact in both double and 64-bit numbers, so 1 + 1/8 - tiny really lies just inside
    // the band and is not rounded onto its edge.
    const double tiny = 1.0 / (1 << 30);
    struct unitCase {
        double eps, a0;
        bool unit;
    };
    // The lead is compared with its sign, so -1 is not a unit, and an eps of 0 leaves an empty
    // band that excludes even 1.
    const std::vector<unitCase> cases = {
        {1.0 / 16, 1, true},
        {1.0 / 16, 1 + 1.0 / 16, true},
        {1.0 / 16, 1 + 1.0 / 8 - tiny, true},
        {1.0 / 16, 1 + 1.0 / 8, false},
        {1.0 / 16, 1 - 1.0 / 8 + tiny, true},
        {1.0 / 16, 1 - 1.0 / 8, false},
        {1.0 / 16, -1, false},
        {0, 1, false},
    };
    for (const unitCase& c : cases) {
        coefficient.eps = number(c.eps, 64, false);
        EXPECT_EQ(isUnitLead(roles, number(c.a0, 64, false)), c.unit)
            << "eps " << c.eps << ", a0 " << c.a0;
    }
    // The test reads the coefficient quantizer's eps but must not quantize with it, which would
    // disturb its counts.
    EXPECT_TRUE(log.empty());
}

} // namespace

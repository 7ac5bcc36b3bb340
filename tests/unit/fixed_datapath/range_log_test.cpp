// The fixed-point datapath against the general kernels, driven directly
// with formatQuantizer objects: the range log (the smallest and largest
// value presented to each quantizer), the counts and the outputs must agree
// exactly. The Octave differential test covers the outputs and counts at
// large; the range log is checked here.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "cnumber.h"
#include "df2.h"
#include "fixed_datapath.h"
#include "format_quantizer.h"
#include "quantizer_roles.h"

namespace {

// The cases below fill this by position, so the order of the fields is part of their meaning. An
// imaginary vector is either empty or as long as its real one, because both are read with the same
// index.
struct logCase {
    const char* name;
    std::vector<double> b, a, x, zi;
    std::vector<double> bIm, aIm, xIm; // empty where real
    // Must be true when a coefficient or the input is complex: with false, runGeneral takes the
    // real kernel and drops the imaginary parts. It may also be true with all inputs real, which
    // gives real data on complex states.
    bool complexStates;
    quantizerSettings m, p, s;
};

// GoogleTest finds this by name and prints the case's name with a failure, rather than the bytes
// of the struct.
void PrintTo(const logCase& t, std::ostream* out) {
    *out << t.name;
}

quantizerSettings fixed(uint32_t w, int64_t f, roundMode r = roundMode::nearest,
                        overflowMode o = overflowMode::saturate) {
    quantizerSettings settings;
    settings.mode = quantizerMode::fixedPoint;
    settings.rounding = r;
    settings.overflow = o;
    settings.wordLength = w;
    settings.fractionLength = f;
    return settings;
}

// The roles point at the quantizers, which live on the heap, so the pointers stay good if a
// roleObjects is moved. The unique pointers rule out a copy. The coefficient format is 16 bits
// with 14 of fraction in each case, so the cases vary the other three.
struct roleObjects {
    std::unique_ptr<formatQuantizer> c, m, p, s;
    quantizerRoles roles;
    explicit roleObjects(const logCase& t)
        : c(std::make_unique<formatQuantizer>(fixed(16, 14))),
          m(std::make_unique<formatQuantizer>(t.m)), p(std::make_unique<formatQuantizer>(t.p)),
          s(std::make_unique<formatQuantizer>(t.s)), roles(bindRoles(*c, *c, *c, *m, *p, *s)) {}
};

// The precision is that of the thread at the time of the call, so it has to be set before values
// are converted.
number num(double v) {
    return number(v, number::getDefaultPrecision(), false);
}

// The data pointer of an empty vector need not be null, so an absent imaginary part is turned into
// null explicitly.
const double* orNull(const std::vector<double>& v) {
    return v.empty() ? nullptr : v.data();
}

// The outputs as doubles: y then the final states, real parts then imaginary.
std::vector<double> runFast(const quantizerRoles& roles, const logCase& t) {
    // The structure holds bare pointers into the vectors of the case, which outlives the run.
    datapathInputs in{};
    in.bRe = t.b.data();
    in.aRe = t.a.data();
    in.xRe = t.x.data();
    in.ziRe = t.zi.data();
    in.bIm = orNull(t.bIm);
    in.aIm = orNull(t.aIm);
    in.xIm = orNull(t.xIm);
    // Whether the coefficients are complex is read from b alone, here and in runGeneral. A case
    // with a complex a therefore needs an imaginary b too, if only of zeros.
    in.complexCoefficients = !t.bIm.empty();
    in.complexInput = !t.xIm.empty();
    in.complexStates = t.complexStates;
    in.nb = static_cast<int32_t>(t.b.size());
    in.na = static_cast<int32_t>(t.a.size());
    in.nSamples = static_cast<int32_t>(t.x.size());
    in.nStates = static_cast<int32_t>(t.zi.size());
    in.nColumns = 1;
    // Set before planning, so that the plan is made under the working precision of these roles, as
    // for a real call.
    number::setDefaultPrecision(roles.workingPrecision, false);
    datapathPlanPointer plan = planFixedDatapath(in, roles, nullptr).plan;
    // An ASSERT cannot be used in a function that returns a value. The failure is recorded and the
    // empty result then stops the test at its comparison of sizes.
    EXPECT_TRUE(plan) << "not served";
    if (!plan) {
        return {};
    }
    const size_t n = t.x.size(), k = t.zi.size();
    // The imaginary buffers are handed over for real cases too, but are read back only when the
    // states are complex.
    std::vector<double> yRe(n), yIm(n), zRe(k), zIm(k);
    runFixedDatapath(*plan, {yRe.data(), yIm.data(), zRe.data(), zIm.data(), nullptr}, [] {});
    std::vector<double> result = yRe;
    result.insert(result.end(), zRe.begin(), zRe.end());
    if (t.complexStates) {
        result.insert(result.end(), yIm.begin(), yIm.end());
        result.insert(result.end(), zIm.begin(), zIm.end());
    }
    return result;
}

// Left undefined on purpose of the two specializations below: an element type other than number or
// cnumber fails to link.
template <typename T>
T element(const std::vector<double>& re, const std::vector<double>& im, size_t k);
template <>
number element<number>(const std::vector<double>& re, const std::vector<double>&, size_t k) {
    return num(re[k]);
}
// A missing imaginary part reads as zero, so one function serves complex data and real data placed
// in complex elements, such as the initial states.
template <>
cnumber element<cnumber>(const std::vector<double>& re, const std::vector<double>& im, size_t k) {
    return {num(re[k]), num(im.empty() ? 0.0 : im[k])};
}
template <typename T>
std::vector<T> elements(const std::vector<double>& re, const std::vector<double>& im) {
    std::vector<T> result;
    for (size_t k = 0; k < re.size(); ++k) {
        result.push_back(element<T>(re, im, k));
    }
    return result;
}
// The imaginary vector is left alone, so for real states it stays empty and adds nothing to the
// end of the outputs.
void append(std::vector<double>& re, std::vector<double>&, const number& v) {
    re.push_back(v.todouble());
}
void append(std::vector<double>& re, std::vector<double>& im, const cnumber& v) {
    re.push_back(v.re.todouble());
    im.push_back(v.im.todouble());
}

// The three types choose the kernel: those of b and a, of x, and of the states and outputs. The
// result has the layout of runFast, so the two vectors can be compared index by index.
template <typename Coefficient, typename Sample, typename State>
std::vector<double> runGeneralAs(const quantizerRoles& roles, const logCase& t) {
    // This comes before the vectors are built because num takes its precision from here. At 64
    // bits each double, with its 53 significant bits, is held exactly.
    number::setDefaultPrecision(64, false);
    // Stands for an absent imaginary part: initial states are real in each case, even where the
    // states are complex.
    const std::vector<double> none;
    auto b = elements<Coefficient>(t.b, t.bIm);
    auto a = elements<Coefficient>(t.a, t.aIm);
    auto x = elements<Sample>(t.x, t.xIm);
    auto zi = elements<State>(t.zi, none);
    std::vector<State> y = elements<State>(std::vector<double>(t.x.size(), 0.0), none);
    // The final states replace the initial ones in zi, which is why zi is read again after the
    // call.
    df2(roles, y.data(), zi.data(), b.data(), a.data(), x.data(), static_cast<int32_t>(b.size()),
        static_cast<int32_t>(a.size()), static_cast<int32_t>(x.size()),
        static_cast<int32_t>(zi.size()));
    std::vector<double> re, im;
    for (const State& v : y) {
        append(re, im, v);
    }
    for (const State& v : zi) {
        append(re, im, v);
    }
    // Real parts of y and of the states come first, then the imaginary parts in the same order.
    // With 8 samples and 2 complex states that makes 8 + 2 + 8 + 2 = 20 values.
    re.insert(re.end(), im.begin(), im.end());
    return re;
}

// Turns the run-time shape of a case into template types. Complex coefficients or input need
// complex states, so the real kernel is settled first and the other four combinations all use
// cnumber for the state.
std::vector<double> runGeneral(const quantizerRoles& roles, const logCase& t) {
    const bool cc = !t.bIm.empty(), cx = !t.xIm.empty();
    if (!t.complexStates) {
        return runGeneralAs<number, number, number>(roles, t);
    }
    if (cc) {
        return cx ? runGeneralAs<cnumber, cnumber, cnumber>(roles, t)
                  : runGeneralAs<cnumber, number, cnumber>(roles, t);
    }
    return cx ? runGeneralAs<number, cnumber, cnumber>(roles, t)
              : runGeneralAs<number, number, cnumber>(roles, t);
}

// What one quantizer has kept after a run. The extremes are of the values presented to it, before
// rounding, so they can show a difference that the rounded outputs hide.
struct logged {
    double smallest, largest;
    uint64_t overflows, underflows, operations;
};

// The order multiplicand, product, sum must match the names listed in the test, which label a
// failure by index.
std::vector<logged> logsOf(const roleObjects& q) {
    std::vector<logged> result;
    for (const formatQuantizer* r : {q.m.get(), q.p.get(), q.s.get()}) {
        result.push_back({r->smallestLogged().todouble(), r->largestLogged().todouble(),
                          r->overflowCount(), r->underflowCount(), r->operationCount()});
    }
    return result;
}

// Bit for bit, so that the sign of a zero counts.
void expectSameBits(double general, double fast, const char* what) {
    EXPECT_EQ(std::signbit(general), std::signbit(fast)) << what;
    EXPECT_TRUE(general == fast || (std::isnan(general) && std::isnan(fast)))
        << what << ": " << general << " vs " << fast;
}

class rangeLog : public ::testing::TestWithParam<logCase> {};

// Both paths run the same case on quantizers of their own, so each log starts fresh and holds one
// run.
TEST_P(rangeLog, fastPathLogsWhatTheGeneralKernelsPresent) {
    const logCase& t = GetParam();
    roleObjects general(t);
    const std::vector<double> generalOutputs = runGeneral(general.roles, t);
    const std::vector<logged> generalLogs = logsOf(general);
    roleObjects fast(t);
    const std::vector<double> fastOutputs = runFast(fast.roles, t);
    const std::vector<logged> fastLogs = logsOf(fast);

    // Has to stop the test, because the loop below indexes both vectors by the size of the first.
    ASSERT_EQ(generalOutputs.size(), fastOutputs.size());
    for (size_t k = 0; k < generalOutputs.size(); ++k) {
        expectSameBits(generalOutputs[k], fastOutputs[k], "output");
    }
    const char* roles[] = {"multiplicand", "product", "sum"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(roles[r]);
        expectSameBits(generalLogs[r].smallest, fastLogs[r].smallest, "smallest logged");
        expectSameBits(generalLogs[r].largest, fastLogs[r].largest, "largest logged");
        EXPECT_EQ(generalLogs[r].overflows, fastLogs[r].overflows);
        EXPECT_EQ(generalLogs[r].underflows, fastLogs[r].underflows);
        EXPECT_EQ(generalLogs[r].operations, fastLogs[r].operations);
    }
}

// Both signs, an exact zero, and values such as 0.3 and -0.6 that no binary format holds exactly.
// The first complex case uses it for the imaginary parts of x as well.
const std::vector<double> biquadX = {0.5, -0.25, 0.75, 0.125, -0.875, 0.3, 0.0, -0.6};

// The fields run name, b, a, x, zi, then the imaginary b, a and x, complexStates, and the
// multiplicand, product and sum settings. The cases vary the lead a[0], since dividing by it
// changes the extremes. A negative lead swaps them: over -3, the values -0.25 and 0.5 become about
// 0.083 and -0.167, so the larger dividend gives the smaller quotient.
INSTANTIATE_TEST_SUITE_P(
    fixedDatapath, rangeLog,
    ::testing::Values(logCase{"unit lead",
                              {0.0625, 0.125, 0.0625},
                              {1, -1.25, 0.5},
                              biquadX,
                              {0, 0, 0},
                              {},
                              {},
                              {},
                              false,
                              fixed(16, 15),
                              fixed(32, 30),
                              fixed(40, 30)},
                      // Quotients: their extremes come from the extremes divided.
                      logCase{"positive lead",
                              {0.5, 0.25},
                              {1.5, -0.5},
                              biquadX,
                              {0.1, 0},
                              {},
                              {},
                              {},
                              false,
                              fixed(12, 10, roundMode::convergent),
                              fixed(14, 12, roundMode::round, overflowMode::wrap),
                              fixed(16, 12, roundMode::floor)},
                      logCase{"negative lead, zero quotients",
                              {0.5, 0.25},
                              {-3, 0.5},
                              {0, 0, 0.5, 0, -0.25},
                              {0, 0},
                              {},
                              {},
                              {},
                              false,
                              fixed(12, 10),
                              fixed(14, 12, roundMode::ceil),
                              fixed(16, 12)},
                      // Only zeros and positive products reach the product quantizer, the
                      // first zero a -0 (a negative coefficient times a zero state).
                      logCase{"zero extreme signed",
                              {-0.5, -0.25},
                              {1, -0.5},
                              {0, -0.5, -0.25},
                              {0, 0},
                              {},
                              {},
                              {},
                              false,
                              fixed(12, 10),
                              fixed(14, 12),
                              fixed(16, 12)},
                      logCase{"states off the grid, unquantized coefficients",
                              {0.1, 0.2, 0.1},
                              {1, -0.3, 0.05},
                              biquadX,
                              {0.3, -0.7, 0.11},
                              {},
                              {},
                              {},
                              false,
                              fixed(16, 14, roundMode::fix),
                              fixed(24, 20, roundMode::nearest, overflowMode::wrap),
                              fixed(20, 14)},
                      logCase{"complex, unit lead",
                              {0.25, 0.5},
                              {1, -0.5},
                              biquadX,
                              {0, 0.1},
                              {0.125, 0},
                              {0, 0.25},
                              biquadX,
                              true,
                              fixed(16, 14),
                              fixed(20, 16),
                              fixed(24, 16)},
                      logCase{"complex states, real lead",
                              {0.25, 0.5},
                              {2, -0.5},
                              biquadX,
                              {0, 0.1},
                              {},
                              {},
                              {},
                              true,
                              fixed(16, 14),
                              fixed(20, 16),
                              fixed(24, 16)},
                      logCase{"complex lead",
                              {0.25, 0.5},
                              {1, -0.5},
                              biquadX,
                              {0, 0.1},
                              {0, 0.25},
                              {0.5, 0.25},
                              {},
                              true,
                              fixed(16, 14, roundMode::convergent),
                              fixed(20, 16),
                              fixed(24, 16)}),
    [](const ::testing::TestParamInfo<logCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "complex, unit lead"
        // becomes "complex__unit_lead". Names must still differ after the replacement, as
        // duplicates are rejected.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

} // namespace

namespace {

// At file scope because the check is a plain function with no state of its own. It must be set to
// zero before each run that uses the check.
int checksMade = 0;
// A type used for nothing else, so catching it shows that the exception came from the check.
struct interrupted {};
// The first check passes and lets one block through, and the second throws before the next block
// is filtered.
void interruptOnSecondCheck() {
    if (++checksMade == 2) {
        throw interrupted{};
    }
}

// An interrupt between blocks leaves the counts and the log as far as the
// samples filtered before it took them: those of the first 4096 samples.
TEST(fixedDatapathInterrupt, leavesTheCountsOfTheSamplesFiltered) {
    // The lead is 1 and x is filled in below. The settings are narrow enough to tell the roles'
    // logs apart from those of a longer run only through the samples presented, so the input
    // length decides the expected counts.
    logCase t{"interrupted",
              {0.0625, 0.125, 0.0625},
              {1, -1.25, 0.5},
              {},
              {0, 0, 0},
              {},
              {},
              {},
              false,
              fixed(12, 11),
              fixed(20, 18),
              fixed(24, 18, roundMode::floor, overflowMode::wrap)};
    // 10000 samples are more than two blocks of 4096, so filtering is still unfinished when the
    // second check comes.
    for (int n = 0; n < 10000; ++n) {
        t.x.push_back(0.9 * std::sin(0.05 * n) + 0.3 * std::sin(1.7 * n));
    }
    // Copied after x is filled, so its 4096 samples are exactly the first ones of the long run.
    logCase firstBlock = t;
    firstBlock.x.resize(4096);
    // The expected counts and extremes come from the general kernel run over that one block to its
    // end.
    roleObjects general(firstBlock);
    runGeneral(general.roles, firstBlock);
    const std::vector<logged> expected = logsOf(general);

    roleObjects fast(t);
    // Set up here rather than through runFast, which passes a check that never throws.
    datapathInputs in{};
    in.bRe = t.b.data();
    in.aRe = t.a.data();
    in.xRe = t.x.data();
    in.ziRe = t.zi.data();
    in.nb = in.na = in.nStates = 3;
    in.nSamples = static_cast<int32_t>(t.x.size());
    in.nColumns = 1;
    number::setDefaultPrecision(fast.roles.workingPrecision, false);
    datapathPlanPointer plan = planFixedDatapath(in, fast.roles, nullptr).plan;
    ASSERT_TRUE(plan);
    std::vector<double> y(t.x.size()), z(3);
    checksMade = 0;
    // The exception must pass through the datapath to the caller. The partly filled y and z are
    // not examined, only what the quantizers kept.
    EXPECT_THROW(runFixedDatapath(*plan, {y.data(), nullptr, z.data(), nullptr, nullptr},
                                  interruptOnSecondCheck),
                 interrupted);
    const std::vector<logged> actual = logsOf(fast);
    for (int r = 0; r < 3; ++r) {
        // Guards against an empty comparison: if nothing had been counted on either side, the
        // checks below would agree without proving anything.
        EXPECT_GT(expected[r].operations, 0u);
        EXPECT_EQ(expected[r].overflows, actual[r].overflows);
        EXPECT_EQ(expected[r].underflows, actual[r].underflows);
        EXPECT_EQ(expected[r].operations, actual[r].operations);
        expectSameBits(expected[r].smallest, actual[r].smallest, "smallest logged");
        expectSameBits(expected[r].largest, actual[r].largest, "largest logged");
    }
}

} // namespace

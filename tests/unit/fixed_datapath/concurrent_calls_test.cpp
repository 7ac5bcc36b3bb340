// Two calls at once on two threads, each with its own roles and working
// precision, on the general kernel and on the fixed-point datapath: each must
// give what it gives alone, so nothing of a call may be shared.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "df2.h"
#include "fixed_datapath.h"
#include "format_quantizer.h"
#include "quantizer_roles.h"

namespace {

// Settings left out here, such as the exponent length, keep the defaults of quantizerSettings.
quantizerSettings fixed(uint32_t w, int64_t f, roundMode r, overflowMode o) {
    quantizerSettings settings;
    settings.mode = quantizerMode::fixedPoint;
    settings.rounding = r;
    settings.overflow = o;
    settings.wordLength = w;
    settings.fractionLength = f;
    return settings;
}

// Settings of the multiplicand, product and sum roles, in that order. The coefficient quantizer is
// not part of a setup: roleObjects gives it the same format in both calls.
struct callSetup {
    quantizerSettings m, p, s;
};

// The outputs of both paths, the three roles' counts after each, and the
// default precision the thread saw.
struct callResult {
    // Each holds the 3000 samples of y followed by the three final states. An empty fast means
    // that no plan was made for the call.
    std::vector<double> general, fast;
    // Nine numbers each, in the order of roleObjects::counts.
    std::vector<uint64_t> generalCounts, fastCounts;
    unsigned long precision = 0;
    bool operator==(const callResult& other) const {
        return general == other.general && fast == other.fast &&
               generalCounts == other.generalCounts && fastCounts == other.fastCounts &&
               precision == other.precision;
    }
};

// Dividing by the lead 1.5 gives values such as -1.25 / 1.5 = -0.8333..., which no binary
// precision holds exactly, so the quotient depends on the precision in force on the thread.
const std::vector<double> b = {0.0625, 0.125, 0.0625};
const std::vector<double> a = {1.5, -1.25, 0.5}; // divided: the precision enters the quotients

std::vector<double> input() {
    std::vector<double> x;
    for (int n = 0; n < 3000; ++n) {
        x.push_back(0.9 * std::sin(0.05 * n) + 0.3 * std::sin(1.7 * n));
    }
    return x;
}

// The roles hold the addresses of the quantizers beside them, so a copy of this struct would still
// point into the original. They are declared last because members are initialized in declaration
// order and bindRoles needs the four objects.
struct roleObjects {
    formatQuantizer c, m, p, s;
    quantizerRoles roles;
    explicit roleObjects(const callSetup& setup)
        : c(fixed(16, 14, roundMode::nearest, overflowMode::saturate)), m(setup.m), p(setup.p),
          s(setup.s), roles(bindRoles(c, c, c, m, p, s)) {}
    // Overflows, underflows and operations of m, then of p, then of s. The coefficient quantizer's
    // counts are left out.
    std::vector<uint64_t> counts() const {
        std::vector<uint64_t> result;
        for (const formatQuantizer* q : {&m, &p, &s}) {
            result.insert(result.end(),
                          {q->overflowCount(), q->underflowCount(), q->operationCount()});
        }
        return result;
    }
};

// The numbers take the thread's default precision as they are built, so the caller must set it
// first.
std::vector<double> runGeneral(const quantizerRoles& roles, const std::vector<double>& x) {
    const auto numbers = [](const std::vector<double>& values) {
        std::vector<number> result;
        for (double v : values) {
            result.emplace_back(v, number::getDefaultPrecision(), false);
        }
        return result;
    };
    const std::vector<number> bn = numbers(b), an = numbers(a), xn = numbers(x);
    // Not const, unlike the other inputs: df2 works on the states in place, and the final ones are
    // read from here below.
    std::vector<number> zi = numbers({0, 0, 0});
    std::vector<number> y = numbers(std::vector<double>(x.size(), 0.0));
    df2(roles, y.data(), zi.data(), bn.data(), an.data(), xn.data(), 3, 3,
        static_cast<int32_t>(x.size()), 3);
    std::vector<double> result;
    for (const std::vector<number>* values : {&y, &zi}) {
        for (const number& v : *values) {
            result.push_back(v.todouble());
        }
    }
    return result;
}

// Returns y and then the final states, the same layout as runGeneral, or an empty vector when the
// planner gives no plan.
std::vector<double> runFast(const quantizerRoles& roles, const std::vector<double>& x) {
    const std::vector<double> zi(3, 0.0);
    datapathInputs in{};
    in.bRe = b.data();
    in.aRe = a.data();
    in.xRe = x.data();
    in.ziRe = zi.data();
    in.nb = in.na = in.nStates = 3;
    in.nSamples = static_cast<int32_t>(x.size());
    in.nColumns = 1;
    datapathPlanPointer plan = planFixedDatapath(in, roles, nullptr).plan;
    if (!plan) {
        return {};
    }
    std::vector<double> y(x.size()), z(3);
    // A real call has no imaginary outputs, hence the null pointers. The empty lambda is the
    // interrupt check, which here never interrupts.
    runFixedDatapath(*plan, {y.data(), nullptr, z.data(), nullptr, nullptr}, [] {});
    y.insert(y.end(), z.begin(), z.end());
    return y;
}

// Each path gets quantizers of its own, so its counts start from zero and the general run adds
// nothing to the fast one's. The default precision can be set only after the roles are bound,
// since it is read from them.
callResult filterOnce(const callSetup& setup, const std::vector<double>& x) {
    callResult result;
    {
        roleObjects general(setup);
        number::setDefaultPrecision(general.roles.workingPrecision, false);
        result.general = runGeneral(general.roles, x);
        result.generalCounts = general.counts();
    }
    roleObjects fast(setup);
    number::setDefaultPrecision(fast.roles.workingPrecision, false);
    result.fast = runFast(fast.roles, x);
    result.fastCounts = fast.counts();
    // Read after the filtering: had the other thread's setting leaked into this one, 64 could
    // stand here instead of 16, or the reverse.
    result.precision = number::getDefaultPrecision();
    return result;
}

TEST(concurrentCalls, twoThreadsEachGiveTheirSingleThreadedResult) {
    const std::vector<double> x = input();
    const callSetup setups[2] = {{fixed(12, 10, roundMode::convergent, overflowMode::saturate),
                                  fixed(14, 12, roundMode::round, overflowMode::wrap),
                                  fixed(16, 12, roundMode::floor, overflowMode::saturate)},
                                 {fixed(40, 36, roundMode::nearest, overflowMode::wrap),
                                  fixed(60, 50, roundMode::fix, overflowMode::saturate),
                                  fixed(64, 52, roundMode::ceil, overflowMode::wrap)}};
    // The reference runs are made one after the other, before either thread starts. The two
    // results must differ, or a mix-up between the calls would go unnoticed, and fast must not be
    // empty, or two missing plans would compare equal.
    const callResult alone[2] = {filterOnce(setups[0], x), filterOnce(setups[1], x)};
    ASSERT_FALSE(alone[0].fast.empty());
    ASSERT_FALSE(alone[1].fast.empty());
    ASSERT_NE(alone[0].general, alone[1].general);
    EXPECT_EQ(alone[0].precision, 16u);
    EXPECT_EQ(alone[1].precision, 64u);

    constexpr int repeats = 20;
    std::vector<callResult> together[2];
    std::atomic<int> ready{0};
    // Both threads spin until the other has arrived, so that one cannot finish its repeats before
    // the other begins. Each appends to its own element of together, which therefore needs no
    // lock, and the results are compared after both joins.
    const auto work = [&](int k) {
        ++ready;
        while (ready < 2) {
        }
        for (int r = 0; r < repeats; ++r) {
            together[k].push_back(filterOnce(setups[k], x));
        }
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    for (int k = 0; k < 2; ++k) {
        for (const callResult& result : together[k]) {
            EXPECT_TRUE(result == alone[k]) << "call " << k;
        }
    }
}

} // namespace

// A call's columns on several threads, each with workerRoles: the copies
// must leave the call's objects exactly as one thread quantizing every
// value in order leaves them, once merged in order, whatever the split.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "double_fields.h"
#include "format_quantizer.h"
#include "worker_roles.h"

namespace {

formatQuantizer make(const char* mode, const char* overflow, std::vector<double> format,
                     bool unit = false) {
    return formatQuantizer(makeQuantizerSettings(mode, "nearest", overflow, format), unit);
}

number value(double v) {
    return number(v, 64, false);
}

// Which role quantizes a value.
enum class role { multiplicand, product, sum };

void quantizeAs(const quantizerRoles& roles, role r, number& v) {
    switch (r) {
    case role::multiplicand:
        roles.multiplicandQuantize(v);
        break;
    case role::product:
        roles.productQuantize(v);
        break;
    case role::sum:
        roles.sumQuantize(v);
        break;
    }
}

// Everything a quantizer keeps, the logged extremes by their bits (which
// keeps the sign of a zero).
std::vector<std::uint64_t> stateOf(const formatQuantizer& q) {
    return {q.overflowCount(), q.underflowCount(), q.operationCount(),
            doubleBits(q.smallestLogged().todouble()), doubleBits(q.largestLogged().todouble())};
}

struct step {
    role r;
    double v;
};

// Zeros of both signs first met in different parts, values out of range
// (overflows) and rounded to zero (underflows), NaN and Inf.
const double inf = std::numeric_limits<double>::infinity();
const std::vector<step> steps = {
    {role::multiplicand, 0.0},    {role::product, -0.0},   {role::sum, 0.25},
    {role::multiplicand, -0.0},   {role::product, 0.0},    {role::sum, 7.5},
    {role::multiplicand, 1e-9},   {role::product, NAN},    {role::sum, -0.0},
    {role::multiplicand, -3.0},   {role::product, 0.125},  {role::sum, -inf},
    {role::multiplicand, 0.5},    {role::product, -1e-9},  {role::sum, 0.0},
    {role::multiplicand, 0.0},    {role::product, 100.0},  {role::sum, -7.75},
    {role::multiplicand, -0.375}, {role::product, -0.0},   {role::sum, 0.0},
    {role::multiplicand, 2.0},    {role::product, -100.0}, {role::sum, 1e-12},
};

// One thread over every step, then the same steps in parts, each part on a
// workerRoles of its own, merged in order: the objects must agree, and so
// must every quantized value.
void expectSameAsOneThread(const std::vector<std::size_t>& partEnds) {
    formatQuantizer c1 = make("fixed", "saturate", {16, 14});
    formatQuantizer m1 = make("fixed", "saturate", {8, 6});
    formatQuantizer p1 = make("fixed", "wrap", {12, 8});
    formatQuantizer c2 = make("fixed", "saturate", {16, 14});
    formatQuantizer m2 = make("fixed", "saturate", {8, 6});
    formatQuantizer p2 = make("fixed", "wrap", {12, 8});
    // The product object also fills the sum role.
    const quantizerRoles one = bindRoles(c1, c1, c1, m1, p1, p1);
    const quantizerRoles call = bindRoles(c2, c2, c2, m2, p2, p2);
    std::vector<std::uint64_t> serialValues;
    for (const step& s : steps) {
        number v = value(s.v);
        quantizeAs(one, s.r, v);
        serialValues.push_back(doubleBits(v.todouble()));
    }
    std::vector<std::uint64_t> splitValues;
    std::size_t begin = 0;
    std::vector<std::unique_ptr<workerRoles>> workers;
    for (std::size_t end : partEnds) {
        workers.push_back(std::make_unique<workerRoles>(call));
        for (std::size_t k = begin; k < end; ++k) {
            number v = value(steps[k].v);
            quantizeAs(workers.back()->roles(), steps[k].r, v);
            splitValues.push_back(doubleBits(v.todouble()));
        }
        begin = end;
    }
    // The objects are untouched until the merge.
    EXPECT_EQ(m2.operationCount(), 0u);
    for (const auto& worker : workers) {
        worker->mergeIntoObjects();
    }
    EXPECT_EQ(splitValues, serialValues);
    EXPECT_EQ(stateOf(m2), stateOf(m1));
    EXPECT_EQ(stateOf(p2), stateOf(p1));
    EXPECT_EQ(stateOf(c2), stateOf(c1));
}

TEST(workerRoles, mergedInOrderTheyLeaveWhatOneThreadLeaves) {
    const std::size_t n = steps.size();
    for (const std::vector<std::size_t>& parts :
         std::vector<std::vector<std::size_t>>{{n}, {1, n}, {4, 5, n}, {3, 9, 16, n}, {0, n}}) {
        SCOPED_TRACE(parts.size());
        expectSameAsOneThread(parts);
    }
}

// A merge keeps the first of equal values, so the part that met a zero
// first gives the log's zero its sign.
TEST(workerRoles, theFirstPartsZeroSignsTheLog) {
    formatQuantizer c = make("fixed", "saturate", {16, 14});
    formatQuantizer m = make("fixed", "saturate", {8, 6});
    const quantizerRoles call = bindRoles(c, c, c, m, m, m);
    workerRoles first(call);
    workerRoles second(call);
    number negativeZero = value(-0.0);
    number positiveZero = value(0.0);
    first.roles().multiplicandQuantize(negativeZero);
    second.roles().multiplicandQuantize(positiveZero);
    first.mergeIntoObjects();
    second.mergeIntoObjects();
    EXPECT_TRUE(std::signbit(m.smallestLogged().todouble()));
    EXPECT_TRUE(std::signbit(m.largestLogged().todouble()));
    EXPECT_EQ(m.operationCount(), 2u);
}

// Roles bound to one object take one copy; the coefficient and auxiliary
// roles keep their objects unless a quantizing role shares them; the unit
// variant and the working precision carry over.
TEST(workerRoles, copiesFollowTheRolesObjects) {
    formatQuantizer c = make("fixed", "saturate", {16, 14}, true);
    formatQuantizer m = make("fixed", "saturate", {24, 20});
    formatQuantizer p = make("fixed", "saturate", {40, 30});
    const quantizerRoles call = bindRoles(c, c, m, m, p, p);
    const workerRoles worker(call);
    const quantizerRoles& roles = worker.roles();
    EXPECT_EQ(roles.coefficientQuantizer, &c);
    EXPECT_EQ(roles.auxQuantizer1, &c);
    EXPECT_NE(roles.multiplicandQuantizer, &m);
    EXPECT_EQ(roles.auxQuantizer2, roles.multiplicandQuantizer);
    EXPECT_EQ(roles.productQuantizer, roles.sumQuantizer);
    EXPECT_NE(roles.productQuantizer, &p);
    EXPECT_EQ(roles.productFormat->settings().wordLength, 40u);
    EXPECT_EQ(roles.workingPrecision, call.workingPrecision);

    formatQuantizer unit = make("fixed", "saturate", {16, 14}, true);
    const workerRoles unitWorker(bindRoles(c, c, c, unit, unit, unit));
    EXPECT_TRUE(unitWorker.roles().multiplicandFormat->isUnitVariant());
    EXPECT_TRUE(workerRoles::copiable(call));
}

} // namespace

// The integer fast paths of the arithmetic and of the double conversions,
// at the limits where they hand over to the general path: results must be
// the exact values, stored at their significant bits, on both sides.
#include "dyadic.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

const mpz_class full63 = powerOfTwo(63) - 1;
const mpz_class full64 = powerOfTwo(64) - 1;
const long fastLimit = 1L << 28; // the largest exponent the fast write takes

const std::vector<operands> limits = {
    {"63-bit significands: sum of 64 bits, product of two limbs", {full63, 0}, {full63, 0}},
    {"negative 63-bit significands", {-full63, -10}, {-full63, -73}},
    {"64-bit significand, general path", {full64, 0}, {1, 0}},
    {"exponent span of 63 bits", {1, 63}, {-full63, 0}},
    {"exponent span of 64 bits, general path", {powerOfTwo(62) + 1, 64}, {3, 0}},
    {"cancellation of 63-bit values", {full63, 5}, {full63, 5}},
    {"exponents at the fast limit", {1, fastLimit}, {-1, fastLimit - 10}},
    {"exponents beyond the fast limit", {3, -fastLimit - 5}, {-5, -fastLimit - 7}},
    {"small and zero", {-5, -3}, {0, 0}},
    {"zero and small", {0, 0}, {7, 40}},
};

TEST(fastPaths, sumsDifferencesAndProductsAtTheLimits) {
    for (const operands& c : limits) {
        SCOPED_TRACE(c.name);
        const number a = fromDyadic(c.a);
        const number b = fromDyadic(c.b);
        const dyadic sum = exactSum(c.a, c.b);
        const dyadic difference = exactSum(c.a, negated(c.b));
        const dyadic product = exactProduct(c.a, c.b);
        // A one-limb destination that must grow, and one that keeps a wide
        // allocation from an earlier value.
        number narrow = a;
        number wide = fromDyadic({powerOfTwo(300) + 1, 0});
        wide = a;
        number s = a, d = narrow, p = wide;
        s += b;
        d -= b;
        p *= b;
        const number results[] = {a + b, a - b, a * b, s, d, p};
        const dyadic expected[] = {sum, difference, product, sum, difference, product};
        for (int k = 0; k < 6; ++k) {
            EXPECT_TRUE(holds(results[k], expected[k])) << "result " << k;
            EXPECT_TRUE(storedCompactly(results[k])) << "result " << k;
            const bool isSum = k % 3 != 2;
            EXPECT_FALSE(isSum && mpfr_zero_p(results[k].mpfr()) && mpfr_signbit(results[k].mpfr()))
                << "a sum that cancels is +0";
        }
    }
}

TEST(fastPaths, doublesConvertExactlyBothWays) {
    const double values[] = {1.0,
                             -1.5,
                             0.1,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             -DBL_MIN,
                             0x1p-1074,
                             -0x1p-1074,
                             DBL_MIN - 0x1p-1074,
                             0x1.fffffffffffffp-1};
    for (double v : values) {
        SCOPED_TRACE(testing::Message() << v);
        number constructed(v, 53, false);
        number assigned(0.0, 53, false);
        assigned = v;
        for (const number* n : {&constructed, &assigned}) {
            mpfr_t expected;
            mpfr_init2(expected, 53);
            mpfr_set_d(expected, v, MPFR_RNDN);
            EXPECT_TRUE(mpfr_equal_p(n->mpfr(), expected));
            mpfr_clear(expected);
            EXPECT_TRUE(storedCompactly(*n));
            EXPECT_EQ(bitsOf(n->todouble()), bitsOf(v));
        }
    }
}

// Values the exact conversion hands to MPFR's rounding: too wide, or outside
// the normal range of doubles. The expectations are the doubles' own
// arithmetic: a ± one ulp / 2 ties to even, 2^-1075 * 3 rounds to 2^-1073.
TEST(fastPaths, todoubleRoundsWhatItCannotConvertExactly) {
    struct conversion {
        const char* name;
        dyadic value;
        double expected;
    };
    const conversion cases[] = {
        {"54 bits, a tie to even", {(powerOfTwo(53) + 1) * 1, -53}, 1.0},
        {"54 bits, rounded up", {(powerOfTwo(53) + 3), -53}, 1.0 + 0x1p-51},
        {"subnormal, exact", {3, -1074}, 0x3p-1074},
        {"below the subnormals' step", {3, -1075}, 0x1p-1073},
        {"largest finite", {powerOfTwo(53) - 1, 971}, DBL_MAX},
        {"overflow", {1, 1024}, HUGE_VAL},
        {"negative overflow", {-1, 1024}, -HUGE_VAL},
    };
    for (const conversion& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bitsOf(fromDyadic(c.value).todouble()), bitsOf(c.expected));
    }
}

TEST(fastPaths, swapExchangesValuesAndRecordedPrecisions) {
    number a(1.5, 20, false);
    number b = fromDyadic({powerOfTwo(200) + 1, -7});
    const unsigned long bPrecision = b.precision();
    a.swap(b);
    EXPECT_TRUE(holds(a, {powerOfTwo(200) + 1, -7}));
    EXPECT_TRUE(holds(b, {3, -1}));
    EXPECT_EQ(a.precision(), bPrecision);
    EXPECT_EQ(b.precision(), 20u);
}

} // namespace
